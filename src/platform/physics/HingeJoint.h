#pragma once
// A hinge: the two bodies share the pivot `anchor` and may only turn about `axis`. Panels
// of a wrecked car hang on these and tear off past their break force.
#include "platform/physics/Joint.h"

namespace cc {

/// Drives the hinge toward `targetVelocity` (degrees per second) with at most `force`
/// newton-metres. With `freeSpin` the motor only speeds the hinge up, never brakes it.
struct JointMotor {
  float targetVelocity = 0;
  float force = 0;
  bool freeSpin = false;
};

/// Angle range of the hinge in degrees, measured from its pose when the joint was made.
struct JointLimits {
  float min = 0;
  float max = 0;
  /// 0 = stops dead at a limit, 1 = bounces back fully.
  float bounciness = 0;
};

class HingeJoint : public Joint {
 public:
  /// Hinge axis in this object's own space (normalised when used).
  const Vec3& axis() const { return hingeAxis; }
  void SetAxis(const Vec3& local);
  bool useMotor() const { return motorOn; }
  void SetUseMotor(bool value);
  const JointMotor& motor() const { return jointMotor; }
  void SetMotor(const JointMotor& value);
  bool useLimits() const { return limitsOn; }
  void SetUseLimits(bool value);
  const JointLimits& limits() const { return jointLimits; }
  void SetLimits(const JointLimits& value);

  /// Current hinge angle, degrees, from the pose when the joint was made.
  float angle() const;
  /// Current turning rate about the axis, degrees per second.
  float velocity() const;

 private:
  friend class PhysicsWorld;
  Vec3 hingeAxis{1, 0, 0};
  bool motorOn = false;
  JointMotor jointMotor;
  bool limitsOn = false;
  JointLimits jointLimits;
};

}  // namespace cc
