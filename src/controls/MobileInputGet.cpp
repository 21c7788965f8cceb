/*
 * Forwards HUD input to the car controller on this object: Awake looks up both ends, and
 * FixedUpdate compares each input value with the copy last sent. Tilt bypasses that comparison and
 * is written every step.
 */
#include "controls/MobileInputGet.h"

#include "controls/MobileInput.h"
#include "flow/Tags.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleController.h"

using namespace cc;

void MobileInputGet::Awake() {
  if (GameObject* canvas = GameObject::FindWithTag(flow::tags::kCanves))
    if (auto* input = canvas->GetComponent<MobileInput>()) useAccelerometer = input->_Accelerometer;
  vp = gameObject().GetComponent<VehicleController>();
  setter = FindObjectOfType<MobileInput>();
}

void MobileInputGet::FixedUpdate() {
  MobileInput* input = setter.Get();
  VehicleController* car = vp.Get();
  if (!input || !car) return;
  const Vec3 a = Input::acceleration();
  // The change must be taken before the previous reading is overwritten, or it would be zero.
  accelerationDelta = a - accelerationPrev;
  accelerationPrev = a;

  if (!sentAny || input->accel != sentAccel) car->SetAccel(sentAccel = input->accel);
  if (!sentAny || input->brake != sentBrake) car->SetBrake(sentBrake = input->brake);
  if (!sentAny || input->ebrake != sentEbrake) car->SetEbrake(sentEbrake = input->ebrake);
  if (!sentAny || input->boost != sentBoost) car->boostButton = sentBoost = input->boost;
  sentAny = true;

  if (useAccelerometer) {
    // With the default gains, a tilt going from 0.1 to 0.15 in one step steers 0.15 + 10 × 0.05 =
    // 0.65.
    car->SetSteer(steerFactor * (a.x + deltaFactor * accelerationDelta.x));
    car->SetYaw(a.x * flipFactor);
    car->SetPitch(-(a.z * flipFactor));
  }
}
