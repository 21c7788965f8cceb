#pragma once
// Keyboard and controller driving for the player's car. Keys: W/S or the arrows drive and
// brake (and pitch in the air), A/D steer (and yaw), Q/E roll, Space handbrake, B or Left
// Shift boost, C the steering preset, X/Z shift up/down with a manual transmission. A
// controller: triggers, left stick, A handbrake, B boost, right stick pitch and roll.
//
// It writes an input to the car only when its own value for it changes, so touch buttons
// and scripted drivers that set the same inputs are not overwritten every frame.
#include "platform/core/Component.h"

namespace cc {

class VehicleController;

class VehicleKeyboardInput : public Component {
 public:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Write(float value, float& last, void (VehicleController::*setter)(float), VehicleController& vc);
  Ref<VehicleController> vehicle;
  float lastAccel = 0, lastSteer = 0, lastEbrake = 0, lastPitch = 0, lastYaw = 0, lastRoll = 0;
  bool lastBoost = false;
};

}  // namespace cc
