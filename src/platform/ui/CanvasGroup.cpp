/*
 * Folds the enabled groups from an object up through its parents into one effect.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace cc::ui {

CanvasGroup::Effect CanvasGroup::Combined(const GameObject& go) {
  Effect e;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (auto& c : t->gameObject().Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->Enabled() || g->IsDestroying()) continue;
      e.alpha *= Clamp01(g->alpha);
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // The walk ends only after this object's components are all folded in, whatever their order.
    if (stop) break;
  }
  return e;
}

}  // namespace cc::ui
