/*
 * Carries torque from the motor to the driven wheels and wheel spin back to the motor, both
 * through Ratio() times finalDrive. In a physics step UpdateRatio runs first, WheelRPM then gives
 * the motor its revs, and Distribute adds the resulting torque to the suspensions. The gearbox
 * moves through timed shifts during which it is disengaged, while the continuous transmission
 * slides its ratio and stays engaged.
 */
#include "platform/vehicle/Transmission.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/Motor.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Wheel.h"

namespace cc {
namespace {

// Mean spin of the driven wheels still on the car, revolutions per minute.
float DrivenWheelRPM(const VehicleController& vehicle) {
  // Weighted by driveFactor: 300 rpm at factor 1 and 600 rpm at factor 0.5 give 600 / 1.5 = 400.
  float sum = 0, weight = 0;
  for (const Ref<Suspension>& ref : vehicle.suspensions) {
    const Suspension* s = ref.Get();
    if (!s || !s->Enabled() || s->driveFactor <= 0) continue;
    const Wheel* w = s->wheel.Get();
    if (!w || !w->connected()) continue;
    sum += w->rpm * s->driveFactor;
    weight += s->driveFactor;
  }
  return weight > 0 ? sum / weight : 0.0f;
}

}  // namespace

float Transmission::WheelRPM(const VehicleController& vehicle) const {
  return DrivenWheelRPM(vehicle) * Ratio() * finalDrive;
}

void Transmission::Distribute(VehicleController& vehicle, float crankTorque) const {
  if (!Engaged()) return;
  float weight = 0;
  for (const Ref<Suspension>& ref : vehicle.suspensions) {
    const Suspension* s = ref.Get();
    if (s && s->Enabled() && s->driveFactor > 0 && s->wheel && s->wheel->connected()) weight += s->driveFactor;
  }
  if (weight <= 0) return;
  // At full health 200 Nm in a 3.4 gear with a 3.6 final drive becomes 2448 Nm, or 1224 for each
  // of two equal wheels.
  const float axle = crankTorque * Ratio() * finalDrive * Clamp01(health);
  for (const Ref<Suspension>& ref : vehicle.suspensions) {
    Suspension* s = ref.Get();
    // The test must match the one that summed the weight, or the shares no longer add up to the
    // whole torque.
    if (s && s->Enabled() && s->driveFactor > 0 && s->wheel && s->wheel->connected())
      s->driveTorque += axle * s->driveFactor / weight;
  }
}

// --- Gearbox ---

float GearboxTransmission::Ratio() const {
  if (gears.empty()) return 0;
  return gears[static_cast<size_t>(std::clamp(currentGear, 0, static_cast<int>(gears.size()) - 1))];
}

bool GearboxTransmission::Engaged() const { return !shifting && Ratio() != 0; }

void GearboxTransmission::SetGear(int gear) {
  if (gears.empty()) return;
  gear = std::clamp(gear, 0, static_cast<int>(gears.size()) - 1);
  if (gear == currentGear && !shifting) return;
  // Asking again for the pending gear must not restart the timer; a different gear does.
  if (shifting && gear == pendingGear) return;
  shifting = true;
  pendingGear = gear;
  shiftTimeLeft = shiftDelay;
}

// Counts from the pending gear, so two quick presses move two gears.
void GearboxTransmission::ShiftUp() { SetGear((shifting ? pendingGear : currentGear) + 1); }
void GearboxTransmission::ShiftDown() { SetGear((shifting ? pendingGear : currentGear) - 1); }

void GearboxTransmission::UpdateRatio(VehicleController& vehicle, const Motor* motor, float dt) {
  sinceShift += dt;
  if (shifting) {
    shiftTimeLeft -= dt;
    if (shiftTimeLeft > 0) return;
    currentGear = pendingGear;
    shifting = false;
    sinceShift = 0;
  }
  if (vehicle.brakeIsReverse) {
    // Runs for a manual box too, since reversing is decided by the pedals here.
    if (vehicle.reversing && currentGear != 0) {
      SetGear(0);
      return;
    }
    if (!vehicle.reversing && currentGear == 0) {
      SetGear(2);
      return;
    }
  }
  if (!automatic || !motor || gears.size() < 3) return;
  if (currentGear == 1) {
    SetGear(2);
    return;
  }
  // Wheels spinning in the air say nothing about road speed, and the 0.6 s wait stops hunting
  // between gears.
  if (currentGear < 2 || vehicle.groundedWheels == 0 || sinceShift < 0.6f) return;
  const float span = std::max(motor->maxRPM - motor->idleRPM, 1.0f);
  const float wheelRevs = std::fabs(WheelRPM(vehicle));
  const float revs = (wheelRevs - motor->idleRPM) / span;
  if (revs > shiftUpRPM && currentGear + 1 < static_cast<int>(gears.size())) {
    SetGear(currentGear + 1);
  } else if (revs < shiftDownRPM && currentGear > 2) {
    // Predicts the revs after a downshift: 3300 in the 1.6 gear become 4537 in the 2.2 gear. The
    // 0.15 margin keeps the box from shifting straight up again.
    const float lower = wheelRevs * gears[static_cast<size_t>(currentGear - 1)] / gears[static_cast<size_t>(currentGear)];
    if ((lower - motor->idleRPM) / span < shiftUpRPM - 0.15f) SetGear(currentGear - 1);
  }
}

// --- Continuously variable ---

void ContinuousTransmission::ShiftRatio(float step) { manualRatio = Clamp(manualRatio + step, minRatio, maxRatio); }

void ContinuousTransmission::UpdateRatio(VehicleController& vehicle, const Motor* motor, float dt) {
  if (vehicle.reversing) {
    currentRatio = reverseRatio;
    return;
  }
  // Leaving reverse jumps to the highest ratio, as sliding up from a negative one would pass
  // through neutral.
  if (currentRatio < 0) currentRatio = maxRatio;
  float wanted = manualRatio;
  if (automatic && motor) {
    const float span = std::max(motor->maxRPM - motor->idleRPM, 1.0f);
    const float revs = motor->idleRPM + targetRPM * span * std::max(vehicle.throttle, 0.3f);
    const float wheel = std::fabs(DrivenWheelRPM(vehicle)) * finalDrive;
    // The ratio that would put the motor at the target revs; near standstill the division would
    // blow up, so the highest ratio is used.
    wanted = wheel > 1 ? revs / wheel : maxRatio;
  }
  currentRatio = MoveTowards(currentRatio, Clamp(wanted, minRatio, maxRatio), ratioRate * dt);
}

}  // namespace cc
