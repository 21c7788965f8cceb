#pragma once
// The player car's ways back onto its wheels: a repair that restores the car and sets it
// upright where it stands (the HUD's repair button, the "Reset Rotation" input button;
// counted under "CarRepaired"), a flip that only sets it upright (the HUD's reset button),
// and a full reset to the spawn point, also done by itself when the car falls below
// `fallLimit` ("Reset Position" input button). Switched off, the car no longer reads the
// input buttons or the fall limit; the HUD's calls still work.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

class VehicleDebug : public cc::Component {
 public:
  /// Input buttons of the platform (keyboard R / T, gamepad Y / X).
  static constexpr const char* kResetRotationButton = "Reset Rotation";
  static constexpr const char* kResetPositionButton = "Reset Position";

  /// Where a full reset puts the car (world) and the direction it then faces.
  cc::Vec3 spawnPos{0, 0, 0};
  cc::Vec3 spawnRot{0, 0, 0};
  /// Height below which the car is reset to `spawnPos`, metres.
  float fallLimit = -10;

  /// Starts the repair sequence.
  void RepairCar();
  /// Starts the flip sequence.
  void FlipVehicle();
  /// Starts the reset sequence.
  void ResetCar();

  void Awake() override;
  void Update() override;

  cc::Sequence ResetRotation();
  cc::Sequence RotationVehicle();
  cc::Sequence ResetPosition();

 private:
  void Upright();
};
