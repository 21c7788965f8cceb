#pragma once
// What turns a car's wheels: revs, torque, the boost reservoir and the motor's sound. The
// controller runs it once per physics step with the revs the transmission feeds back from
// the wheels; it answers with the torque at the crank.
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/ParticleSystem.h"

namespace cc {

class VehicleController;

class Motor : public Component {
 public:
  /// 0..1 of full strength; scales the torque. Repair sets it back to 1.
  float health = 1;

  /// Revolutions per minute at idle and at the limiter.
  float idleRPM = 900;
  float maxRPM = 7000;
  /// Current revolutions per minute.
  float rpm = 900;
  /// Revs as 0..1 between idle and the limiter: the pitch the sound aims at and the RPM
  /// meter's value.
  float targetPitch = 0;
  /// The sound's pitch, eased towards the target.
  float pitch = 0;
  /// Playback pitch of the motor sound at idle and at the limiter.
  float minSoundPitch = 0.7f;
  float maxSoundPitch = 2.3f;
  /// Share of the maximum torque that holds the car back with the throttle closed.
  float engineBraking = 0.12f;

  // Boost.
  /// Boost left and its maximum (seconds of boosting at the burn rate of 1 per second).
  float boost = 1;
  float maxBoost = 1;
  /// Boost burnt per second while boosting.
  float boostBurnRate = 0.3f;
  /// Extra share of torque while boosting.
  float boostTorque = 0.5f;
  /// Forward push while boosting, metres per second² (mass independent).
  float boostThrust = 5;
  /// True in a step in which the boost fired.
  bool boosting = false;

  /// Crank torque of the last step, newton-metres.
  float outputTorque = 0;

  Ref<AudioSource> engineAudio;
  Ref<AudioSource> boostAudio;
  /// Exhaust flame shown while boosting.
  Ref<ParticleSystem> boostEffect;

  /// Torque at full throttle at `revs`, newton-metres.
  virtual float TorqueAt(float revs) const = 0;
  /// Adds to the boost reservoir (stunts reward it), up to the maximum.
  void AddBoost(float amount);

  /// One physics step. `wheelRPM` is the motor-side revs the transmission reads from the
  /// wheels; `engaged` is false in neutral, while shifting and with no transmission.
  void Simulate(VehicleController& vehicle, float wheelRPM, bool engaged, float dt);

  void Update() override;
};

/// A piston motor with a torque curve.
class CombustionMotor : public Motor {
 public:
  /// Peak torque, newton-metres.
  float maxTorque = 300;
  /// Torque share against revs share (0 = idle, 1 = limiter), linearly interpolated; sorted
  /// by revs.
  std::vector<Vec2> torqueCurve{{0.0f, 0.55f}, {0.3f, 0.85f}, {0.6f, 1.0f}, {0.85f, 0.92f}, {1.0f, 0.75f}};

  float TorqueAt(float revs) const override;
};

}  // namespace cc
