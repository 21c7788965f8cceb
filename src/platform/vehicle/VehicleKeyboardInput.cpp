/*
 * Polls keys and axes every frame and hands them to the VehicleController on the same object. Each
 * input is sent only when it differs from what this component last sent, so values set by other
 * code stay in force until the player moves that control. Gear keys act only while the
 * transmission is not automatic.
 */
#include "platform/vehicle/VehicleKeyboardInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/vehicle/SteeringPresetSwitch.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleController.h"

namespace cc {

void VehicleKeyboardInput::Awake() { vehicle = gameObject().GetComponent<VehicleController>(); }

void VehicleKeyboardInput::Write(float value, float& last, void (VehicleController::*setter)(float),
                                 VehicleController& vc) {
  // Since `last` changes only on a write, slow drift adds up until it passes the threshold and is
  // sent.
  if (std::fabs(value - last) < 1e-4f) return;
  last = value;
  (vc.*setter)(value);
}

void VehicleKeyboardInput::Update() {
  VehicleController* vc = vehicle.Get();
  if (!vc) return;
  const float vertical = Input::GetAxis("Vertical");
  const float horizontal = Input::GetAxis("Horizontal");
  // The accelerator carries braking as negative values (the controller splits them).
  const float accel = Clamp(vertical + Input::GetAxis("Right Trigger") - Input::GetAxis("Left Trigger"), -1.0f, 1.0f);
  Write(accel, lastAccel, &VehicleController::SetAccel, *vc);
  Write(horizontal, lastSteer, &VehicleController::SetSteer, *vc);
  const bool handbrake = Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::JoystickButton0);
  Write(handbrake ? 1.0f : 0.0f, lastEbrake, &VehicleController::SetEbrake, *vc);
  Write(Clamp(vertical - Input::GetAxis("Right Stick Y"), -1.0f, 1.0f), lastPitch, &VehicleController::SetPitch, *vc);
  // Steering and air yaw share one axis, just as the accelerator and air pitch share the vertical
  // one.
  Write(horizontal, lastYaw, &VehicleController::SetYaw, *vc);
  // Q and E held together cancel out.
  const float roll = (Input::GetKey(KeyCode::Q) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::E) ? 1.0f : 0.0f) -
                     Input::GetAxis("Right Stick X");
  Write(Clamp(roll, -1.0f, 1.0f), lastRoll, &VehicleController::SetRoll, *vc);

  const bool boost = Input::GetKey(KeyCode::B) || Input::GetKey(KeyCode::LeftShift) ||
                     Input::GetKey(KeyCode::JoystickButton1);
  if (boost != lastBoost) {
    lastBoost = boost;
    vc->boostButton = boost;
  }

  if (Input::GetKeyDown(KeyCode::C))
    if (auto* presets = gameObject().GetComponent<SteeringPresetSwitch>()) presets->NextPreset();
  Transmission* tr = vc->transmission.Get();
  if (tr && !tr->automatic) {
    const bool up = Input::GetKeyDown(KeyCode::X), down = Input::GetKeyDown(KeyCode::Z);
    if (auto* box = dynamic_cast<GearboxTransmission*>(tr)) {
      if (up) box->ShiftUp();
      if (down) box->ShiftDown();
    } else if (auto* cvt = dynamic_cast<ContinuousTransmission*>(tr)) {
      // Shifting up means a smaller ratio, as in a gearbox: from 2.0 one press goes to 1.75.
      if (up) cvt->ShiftRatio(-0.25f);
      if (down) cvt->ShiftRatio(0.25f);
    }
  }
}

void VehicleKeyboardInput::OnDisable() {
  // With the memory cleared, a control still held when the component is enabled again counts as
  // changed and is sent anew.
  lastAccel = lastSteer = lastEbrake = lastPitch = lastYaw = lastRoll = 0;
  lastBoost = false;
}

}  // namespace cc
