#pragma once
// Fan blades turning about their own −z axis (the way the fan blows along +z) at `speed`
// degrees per second.
#include "platform/core/Component.h"

class FanRotation : public cc::Component {
 public:
  float speed = 0;
  void FixedUpdate() override;
};
