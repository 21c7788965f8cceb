#pragma once
// A hover pad: pushes the car up from the ground below it with a spring and damper
// without touching it, holds it against sliding sideways and pushes it along. Cars with
// hover pads float; a pad can be knocked off like a wheel.
#include <limits>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/vehicle/Wheel.h"

namespace cc {

class Rigidbody;
class VehicleController;

class HoverWheel : public Component {
 public:
  /// Height the pad holds above the ground, metres; beyond twice this it is airborne.
  float hoverDistance = 0.6f;
  /// Newtons per metre below the hover height.
  float hoverForce = 30000;
  float hoverDamping = 3000;
  /// Share of the sideways sliding removed per step (0..1).
  float sideFriction = 0.3f;
  /// Newtons of push at full throttle.
  float driveForce = 3000;
  /// Share of the steering angle the push turns by.
  float steerFactor = 0;
  /// Newtons of braking at full brake.
  float brakeForce = 4000;
  /// Damage above which the pad comes off.
  float detachForce = std::numeric_limits<float>::infinity();

  // State of the last physics step.
  bool grounded = false;
  float height = 0;

  bool connected() const { return mount.attached(); }
  void Detach();
  void Reattach();

  void Awake() override;
  /// One physics step; called by the car's controller.
  void Simulate(VehicleController& vehicle, Rigidbody& body, float dt);

 private:
  vehicle_detail::WheelMount mount;
  float lastHeight = -1;
};

}  // namespace cc
