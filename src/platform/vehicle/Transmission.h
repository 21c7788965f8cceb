#pragma once
// Between the motor and the driven wheels: a ratio (the gear, or a continuous one) and the
// split of the torque over the driven corners. A gearbox shifts up and down by the revs
// when automatic; a continuously variable transmission keeps the motor near its best revs.
#include <vector>

#include "platform/core/Component.h"

namespace cc {

class Motor;
class VehicleController;

class Transmission : public Component {
 public:
  /// Shifts (or chooses the ratio) by itself.
  bool automatic = true;
  /// 0..1 of full strength; scales the torque passed on. Repair sets it back to 1.
  float health = 1;
  /// Ratio of the differential, applied on top of the gear.
  float finalDrive = 3.6f;

  /// Ratio from motor to wheels without the final drive; negative drives backwards, 0 is
  /// neutral.
  virtual float Ratio() const = 0;
  /// False while the drive is disconnected (neutral, shifting).
  virtual bool Engaged() const { return Ratio() != 0; }
  /// Chooses the gear or ratio for this step.
  virtual void UpdateRatio(VehicleController& vehicle, const Motor* motor, float dt) = 0;

  /// Motor-side revs read from the driven wheels.
  float WheelRPM(const VehicleController& vehicle) const;
  /// Passes `crankTorque` to the driven suspensions.
  void Distribute(VehicleController& vehicle, float crankTorque) const;
};

/// Fixed gears: index 0 reverse, 1 neutral, 2 and up the forward gears.
class GearboxTransmission : public Transmission {
 public:
  std::vector<float> gears{-3.3f, 0.0f, 3.4f, 2.2f, 1.6f, 1.25f, 1.0f, 0.82f};
  /// 0 reverse, 1 neutral, 2 and up forward gears 1 and up.
  int currentGear = 2;
  /// The drive is disconnected during a shift.
  bool shifting = false;
  /// Seconds a shift takes.
  float shiftDelay = 0.18f;
  /// Revs share (0 idle .. 1 limiter) at which the automatic shifts up, and down.
  float shiftUpRPM = 0.9f;
  float shiftDownRPM = 0.4f;

  float Ratio() const override;
  bool Engaged() const override;
  void UpdateRatio(VehicleController& vehicle, const Motor* motor, float dt) override;

  /// Manual shifting (also usable with the automatic, which may shift again).
  void ShiftUp();
  void ShiftDown();
  /// Starts a shift to `gear` (clamped to the box).
  void SetGear(int gear);

 private:
  float shiftTimeLeft = 0;
  int pendingGear = -1;
  float sinceShift = 10;
};

/// A continuously variable ratio between `minRatio` and `maxRatio`.
class ContinuousTransmission : public Transmission {
 public:
  /// The ratio used now; negative while reversing.
  float currentRatio = 3.2f;
  float minRatio = 0.7f;
  float maxRatio = 3.2f;
  float reverseRatio = -3.0f;
  /// Revs share the automatic ratio holds the motor at under throttle.
  float targetRPM = 0.75f;
  /// Ratio change per second.
  float ratioRate = 3.0f;
  /// Ratio the manual mode holds (the driver moves it up and down).
  float manualRatio = 2.0f;

  float Ratio() const override { return currentRatio; }
  void UpdateRatio(VehicleController& vehicle, const Motor* motor, float dt) override;
  /// Manual mode: moves the held ratio by `step`.
  void ShiftRatio(float step);
};

}  // namespace cc
