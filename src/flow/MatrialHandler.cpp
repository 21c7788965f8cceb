#include "flow/MatrialHandler.h"

#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"

void MatrialHandler::MaterialChanger() {
  for (size_t i = 0; i < ringmaterials.size(); ++i) {
    cc::GameObject* part = i < ringsObjects.size() ? ringsObjects[i].Get() : nullptr;
    cc::MeshRenderer* renderer = part ? part->GetComponent<cc::MeshRenderer>() : nullptr;
    if (!renderer) {
      // A template with fewer drawn parts than materials: keep the rest of the ring as it is.
      cc::Log::Error("MatrialHandler on '{}': no renderer for material {}", gameObject().name, i);
      continue;
    }
    renderer->SetSharedMaterial(ringmaterials[i]);
  }
}
