#pragma once
// The minimap camera: stays above the player at its own height, looking straight down, with
// the top of the map pointing where the player is heading.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class Minimap : public cc::Component {
 public:
  cc::Ref<cc::Transform> player;

  void LateUpdate() override;
};
