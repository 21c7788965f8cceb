/*
 * Runs the motor in two rhythms. The physics step burns boost, moves the revs towards what the
 * wheels or the throttle ask for, and derives the crank torque and the eased sound pitch from
 * them. The frame update then only mirrors that state in the sounds and the exhaust flame. A
 * subclass supplies the full-throttle torque, here by interpolating a curve.
 */
#include "platform/vehicle/Motor.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace cc {

void Motor::AddBoost(float amount) { boost = Clamp(boost + amount, 0.0f, maxBoost); }

void Motor::Simulate(VehicleController& vehicle, float wheelRPM, bool engaged, float dt) {
  const float throttle = health > 0 ? vehicle.throttle : 0.0f;
  const float span = std::max(maxRPM - idleRPM, 1.0f);

  // Decided before burning, so the step that empties the reservoir still counts as boosted.
  boosting = vehicle.boostButton && boost > 0 && health > 0;
  if (boosting) boost = std::max(0.0f, boost - boostBurnRate * dt);

  // The clutch slips at low road speed, so the motor can rev for a launch.
  const float launch = idleRPM + throttle * span * 0.4f;
  float wanted;
  if (engaged && vehicle.groundedWheels > 0) {
    // With 900 idle, 7000 maximum and full throttle, a standing car aims for 900 + 6100 × 0.4 =
    // 3340 revs; faster wheels take over from there.
    wanted = std::max(std::fabs(wheelRPM), launch);
    rpm = MoveTowards(rpm, wanted, span * 6 * dt);
  } else {
    wanted = idleRPM + throttle * span;
    rpm = MoveTowards(rpm, wanted, span * (wanted > rpm ? 2.5f : 1.5f) * dt);
  }
  // The margin above maxRPM lets fast wheels push the revs past the limiter, where the drive
  // torque below is cut to zero.
  rpm = Clamp(rpm, idleRPM * 0.5f, maxRPM * 1.05f);

  float torque = 0;
  if (engaged) {
    if (rpm < maxRPM) torque = throttle * TorqueAt(rpm) * health;
    // Multiplies the throttle's torque, so boosting with the throttle closed adds no torque here.
    if (boosting) torque *= 1 + boostTorque;
    // Closed throttle: the motor holds the car back a little.
    if (throttle < 0.05f && std::fabs(wheelRPM) > idleRPM)
      torque -= engineBraking * TorqueAt(rpm) * Clamp01((rpm - idleRPM) / span);
  }
  outputTorque = torque;
  targetPitch = Clamp01((rpm - idleRPM) / span);
  pitch = MoveTowards(pitch, targetPitch, 3 * dt);
}

void Motor::Update() {
  if (AudioSource* source = engineAudio.Get()) {
    source->pitch = Lerp(minSoundPitch, maxSoundPitch, pitch);
    source->volume = 0.5f + 0.5f * pitch;
  }
  if (AudioSource* source = boostAudio.Get()) {
    // Play and Stop are called only when the source disagrees with the boost state; otherwise the
    // sound would restart every frame.
    if (boosting && !source->isPlaying()) source->Play();
    else if (!boosting && source->isPlaying()) source->Stop();
  }
  if (ParticleSystem* flame = boostEffect.Get()) {
    if (boosting && !flame->isEmitting()) flame->Play();
    else if (!boosting && flame->isEmitting()) flame->Stop();
  }
}

float CombustionMotor::TorqueAt(float revs) const {
  if (torqueCurve.empty()) return maxTorque;
  const float x = Clamp01((revs - idleRPM) / std::max(maxRPM - idleRPM, 1.0f));
  if (x <= torqueCurve.front().x) return torqueCurve.front().y * maxTorque;
  for (size_t i = 1; i < torqueCurve.size(); ++i) {
    const Vec2& a = torqueCurve[i - 1];
    const Vec2& b = torqueCurve[i];
    // With the default curve, 3950 revs give x = 0.5, two thirds of the way from 0.85 to 1.0, so
    // 0.95 × 300 = 285 Nm. Two points at the same x take the later value instead of dividing by
    // zero.
    if (x <= b.x) return Lerp(a.y, b.y, b.x > a.x ? (x - a.x) / (b.x - a.x) : 1.0f) * maxTorque;
  }
  return torqueCurve.back().y * maxTorque;
}

}  // namespace cc
