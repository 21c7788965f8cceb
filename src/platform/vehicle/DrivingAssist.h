#pragma once
// Helps the driver: keeps the car level in the air, catches a spin on the ground that the
// driver does not steer for, reports when it lies rolled over, and rights it after it has
// lain so for a moment. Switching the component off switches all of
// it off (the rolled-over report then reads false).
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {
class Rigidbody;
}

namespace cc {

class VehicleController;

class DrivingAssist : public Component {
 public:
  /// Pull towards level in the air, radians per second² per radian of tilt.
  float airStability = 2.5f;
  /// Damping of the spin in the air, per second.
  float airSpinDamping = 0.6f;
  /// How strongly a spin the steering does not ask for is taken out on the ground, per
  /// second (0 = off). Drifts on the handbrake are left alone.
  float spinControl = 2.5f;
  /// Rights a car that lies rolled over.
  bool autoFlip = true;
  /// Seconds a car lies rolled over before it is righted.
  float flipDelay = 1.5f;
  /// Rolling rate of the righting, radians per second.
  float flipSpeed = 3.5f;
  /// Up alignment (cosine of the tilt) below which the car counts as rolled over.
  float rolledOverDot = 0.35f;

  /// Lying on its roof or side, nearly still, without enough wheels on the ground.
  bool rolledOver = false;
  /// Seconds rolled over so far; the righting is running while `flipping`.
  float rolledOverTime = 0;
  bool flipping = false;

  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void ControlSpin(VehicleController& vc, Rigidbody& rb);
  Ref<VehicleController> vehicle;
  float flipTime = 0;
  float wheelBase = -1;
};

}  // namespace cc
