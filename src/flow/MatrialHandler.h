#pragma once
// The active-ring look: the level controller calls MaterialChanger() on the ring that is due
// next, which swaps the ring's renderers to the highlighted materials.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

class MatrialHandler : public cc::Component {
 public:
  /// Materials of the active look; element i goes to the renderer of `ringsObjects`[i].
  std::vector<std::shared_ptr<cc::Material>> ringmaterials;
  /// The ring's drawn parts, at least as many as `ringmaterials`.
  std::vector<cc::Ref<cc::GameObject>> ringsObjects;

  /// Gives each listed part its active-look material as its shared material.
  void MaterialChanger();
};
