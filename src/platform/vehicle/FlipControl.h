#pragma once
// Turns the car in the air from the pitch, yaw and roll inputs, can pull it back towards
// level, and can stop a spin when the inputs are let go. The spawner sets it up from the
// player's settings: stunt cars flip hard, assisted cars are nudged level.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class VehicleController;

class FlipControl : public Component {
 public:
  /// Turning rate gain for the pitch, yaw and roll inputs, radians per second² at full
  /// input (x pitch, y yaw, z roll; a negative value turns the other way).
  Vec3 flipPower{0, 0, 0};
  /// Pull back towards level about the car's pitch (x) and roll (z) axes and towards the
  /// direction of flight (y), radians per second² per radian of error.
  Vec3 rotationCorrection{0, 0, 0};
  /// Stops the car's spin in the air while no flip input is given.
  bool stopFlip = false;
  /// How fast `stopFlip` takes the spin out, per second.
  float stopFlipRate = 4;
  /// Flip control works only while no more than this many wheels touch the ground.
  int maxGroundedWheels = 0;

  void Awake() override;
  void FixedUpdate() override;

 private:
  Ref<VehicleController> vehicle;
};

}  // namespace cc
