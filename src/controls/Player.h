#pragma once
// A stand-alone test mover: drives its own object with the "Vertical" axis and turns it with
// "Horizontal". Nothing in the game uses it; a test scene can.
#include "platform/core/Component.h"

class Player : public cc::Component {
 public:
  float moveSpeed = 20;
  /// Degrees per second at full input.
  float rotationSpeed = 30;
  void Update() override;
};
