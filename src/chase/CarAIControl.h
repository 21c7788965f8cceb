#pragma once
// The police car's driver. Once given a target it steers, throttles and brakes the car's
// wheel-collider controller every physics step to run the target down: full speed far away,
// slowing as it closes in or spins, with a gentle sideways wander so a pack of cars spreads
// out, and a short swerve-and-slow when it touches another police car. Until it has a
// target it gives the car no input at all.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/physics/Collision.h"

namespace cc {
class CarController;
class Rigidbody;
}  // namespace cc

class CarAIControl : public cc::Component {
 public:
  enum class BrakeCondition { NeverBrake = 0, TargetDirectionDifference = 1, TargetDistance = 2 };

  float m_CautiousSpeedFactor = 0.05f;
  float m_CautiousMaxAngle = 50;
  float m_CautiousMaxDistance = 100;
  float m_CautiousAngularVelocityFactor = 30;
  float m_SteerSensitivity = 0.05f;
  float m_AccelSensitivity = 0.04f;
  float m_BrakeSensitivity = 1;
  float m_LateralWanderDistance = 3;
  float m_LateralWanderSpeed = 0.1f;
  float m_AccelWanderAmount = 0.1f;
  float m_AccelWanderSpeed = 0.1f;
  BrakeCondition m_BrakeCondition = BrakeCondition::TargetDistance;
  bool m_Driving = false;
  cc::Ref<cc::Transform> m_Target;
  bool m_StopWhenTargetReached = false;
  float m_ReachTargetThreshold = 2;

  void Awake() override;
  void OnDestroy() override;
  ~CarAIControl() override;
  /// Every police driver in the world, in the order they were made (kept as they come and
  /// go, so a per-frame look at the police scans no other objects).
  static const std::vector<CarAIControl*>& All();
  void FixedUpdate() override;
  void OnCollisionEnter(const cc::Collision& collision) override { OnCollisionStay(collision); }
  void OnCollisionStay(const cc::Collision& collision) override;

  /// Chase `target` from now on.
  void SetTarget(cc::Transform* target);
  void isDriving(bool value) { m_Driving = value; }

  bool foundPlayer() const { return foundPlayer_; }
  /// Seconds of physics steps since the driver was made (the clock its timings run on).
  float clock() const { return m_Clock; }
  /// Until when (on clock()) it swerves from another police car it touched.
  float avoidOtherCarTime() const { return m_AvoidOtherCarTime; }
  float avoidOtherCarSlowdown() const { return m_AvoidOtherCarSlowdown; }
  float avoidPathOffset() const { return m_AvoidPathOffset; }
  float randomPerlin() const { return m_RandomPerlin; }
  /// Where along the noise this car's wander starts (its maker may set it from its own generator).
  void SetRandomPerlin(float value) { m_RandomPerlin = value; }

  /// Wanted speed under `condition`, in the controller's unit: `distance` to the target,
  /// `spin` the body's angular speed (rad/s), `corner` the angle (degrees) between the
  /// target's heading and the car's.
  float WantedSpeed(float topSpeed, float distance, float spin, float corner) const;
  /// Steering for a bearing of `bearingDegrees` (positive: target to the right).
  float SteerFor(float bearingDegrees) const;
  /// Throttle (positive) or brake (negative) toward `wanted` at `speed`, before the wander.
  float AccelFor(float wanted, float speed) const;

 private:
  float m_RandomPerlin = 0;
  float m_Clock = 0;
  cc::Ref<cc::CarController> m_CarController;
  float m_AvoidOtherCarTime = 0;
  float m_AvoidOtherCarSlowdown = 0;
  float m_AvoidPathOffset = 0;
  cc::Ref<cc::Rigidbody> m_Rigidbody;
  bool foundPlayer_ = false;
};
