#pragma once
// The driving input of a level (on the HUD canvas, tag "Canves"): the on-screen buttons'
// values, the control scheme (buttons or tilt), pause, and the repair and reset buttons,
// which share the interstitial counter with the checkpoint respawn. The scene binds the
// public methods to the HUD's buttons and pointer events; each player car's MobileInputGet
// copies the values into the car once per physics step.
#include <string>

#include "flow/DrivingInput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"

namespace cc {
class VehicleController;
}

class MobileInput : public flow::DrivingInput {
 public:
  /// Shown by Pause and toggled by the back key.
  cc::Ref<cc::GameObject> pausePanel;
  /// The player's car, found by tag "Car" at the end of the first frame.
  cc::Ref<cc::GameObject> car;
  /// The steering buttons; hidden in tilt mode.
  cc::Ref<cc::GameObject> leftButton, rightButton;
  /// True for the tilt scheme; a new car's MobileInputGet copies it.
  bool _Accelerometer = false;
  float accel = 0;
  float brake = 0;
  /// Last value given to SetSteer / SetSteerWheel; kept, not forwarded to the car.
  float steer = 0;
  float ebrake = 0;
  bool boost = false;
  /// The two scheme buttons; the stored scheme's is shown opaque, the other at 60 %.
  cc::Ref<cc::ui::Button> tiltCtrl, buttonCtrl;

  void Awake() override;
  void Update() override;

  void SetAccel(float f);
  void SetBrake(float f);
  void SetEbrake(float f);
  void SetSteer(float f);
  void SetSteerWheel(float f);
  /// Boost also floors the accelerator; releasing boost releases it.
  void SetBoost(bool b);
  /// Steering straight into the car, at once (button mode's steering).
  void LR_Control(float v);
  /// Roll straight into the car, at once.
  void Air_LR_Control(float v);
  void Pause();
  void RepairCar();
  void ResetCarPos();
  void Resetpos();
  /// Passes the camera slider's value to the main camera's BasicCameraInput.
  void CamSlider();
  void SetControl(const std::string& mode);
  void PausePanelControl(const std::string& mode);
  void ControlsInit();

 private:
  cc::Sequence FindCar();
  void ShowSteeringButtons(bool shown);
  /// The car's vehicle controller, or null.
  cc::VehicleController* Vehicle() const;
};
