#pragma once
// A hammer that keeps swinging round about its own x axis at `speed` degrees per second
// (set the pivot above the track; the head on a child). A kinematic Rigidbody on the pivot
// makes the head knock cars.
#include "platform/core/Component.h"

class HammerRotation : public cc::Component {
 public:
  float speed = 0;
  void FixedUpdate() override;
};
