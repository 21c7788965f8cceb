#pragma once
// Makes an object pulse in size: each frame adds delta × sin(time × speed) to its local
// scale, so it swells and shrinks around its starting size (pickups, markers).
#include "platform/core/Component.h"

class OrbitalMovement : public cc::Component {
 public:
  /// Scale change per frame at the peak.
  float delta = 0.01f;
  /// Radians per second.
  float speed = 3;
  void LateUpdate() override;
};
