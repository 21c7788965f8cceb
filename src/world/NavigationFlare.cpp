#include "world/NavigationFlare.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace cc;

void NavigationFlare::Start() {
  if (navRow2.size() < navRow.size()) {
    // The pairs are addressed by one index: a short second row cannot be lit.
    Log::Error("NavigationFlare {}: the second row has {} markers for {} in the first", gameObject().name, navRow2.size(),
               navRow.size());
    return;
  }
  StartCoroutine(RunFlare());
}

Sequence NavigationFlare::RunFlare() {
  size_t i = 0;
  while (flareActive && !navRow.empty()) {
    if (i >= navRow.size()) i = 0;
    MeshRenderer* first = navRow[i].Get();
    MeshRenderer* second = navRow2[i].Get();
    const std::shared_ptr<Material> remembered = first ? first->sharedMaterial() : nullptr;
    if (first) first->SetSharedMaterial(transitionMat);
    if (second) second->SetSharedMaterial(transitionMat);
    lit = static_cast<int>(i);
    co_await WaitForSeconds(transitionDelay);
    // Re-read after the wait: a marker may have gone with its object.
    if (MeshRenderer* r = navRow[i].Get()) r->SetSharedMaterial(remembered);
    if (MeshRenderer* r = navRow2[i].Get()) r->SetSharedMaterial(remembered);
    lit = -1;
    ++i;
  }
}
