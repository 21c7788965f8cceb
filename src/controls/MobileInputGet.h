#pragma once
// On every player car: once per physics step it hands the HUD's button values to the car's
// vehicle controller and, in the tilt scheme, turns the device's tilt into steering, yaw
// and pitch. A button value is handed over when it changes, so the keyboard or a controller
// driving the same car is not overridden while the HUD's buttons are left alone: whichever
// the player touched last drives.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

class MobileInput;
namespace cc {
class VehicleController;
}

class MobileInputGet : public cc::Component {
 public:
  cc::Ref<cc::VehicleController> vp;
  cc::Ref<MobileInput> setter;
  /// Tilt steering gain.
  float steerFactor = 1;
  /// Tilt yaw / pitch gain.
  float flipFactor = 1;
  /// Tilt scheme on; taken from the HUD's input when the car is created.
  bool useAccelerometer = true;
  /// Weight of the one-step change of the sideways tilt (answers a quick turn at once).
  float deltaFactor = 10;
  cc::Vec3 accelerationPrev{0, 0, 0};
  cc::Vec3 accelerationDelta{0, 0, 0};

  void Awake() override;
  void FixedUpdate() override;

 private:
  // What this component last handed to the car (NaN: nothing yet).
  float sentAccel = -1, sentBrake = -1, sentEbrake = -1;
  bool sentBoost = false, sentAny = false;
};
