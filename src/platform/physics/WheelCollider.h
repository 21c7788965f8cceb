#pragma once
// A ray-cast wheel for simple cars (the police cars' controller, AI chasers). It sits on a
// child object of the car's Rigidbody; each physics step it casts down the car's local
// -y axis from `center`, pushes the body up with a spring and damper, and turns motor
// torque, brake torque and steering into tyre forces with slip curves. It has no solid
// shape: the car body's other colliders keep the chassis off the ground when it lands on
// its roof.
//
// The values below are plain fields, read at each physics step.
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace cc {

/// Spring with damping. For the suspension: `spring` N/m, `damper` N·s/m, `targetPosition`
/// 0..1 the point of the travel the spring holds without load (1 = fully extended, 0.5 =
/// half way, 0 = fully compressed).
struct JointSpring {
  float spring = 0;
  float damper = 0;
  float targetPosition = 0;
};

/// Tyre grip as a function of slip: rises linearly to (extremumSlip, extremumValue), falls to
/// (asymptoteSlip, asymptoteValue) and stays there; everything is scaled by `stiffness`.
/// The value times the wheel's load is the tyre force.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  /// Grip factor at `slip` (sign follows the slip).
  float Evaluate(float slip) const;
};

struct WheelHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  /// Rolling direction and sideways direction on the ground.
  Vec3 forwardDir{0, 0, 0};
  Vec3 sidewaysDir{0, 0, 0};
  /// Suspension force pushing the car, newtons.
  float force = 0;
  /// Slip along the rolling direction (m/s of difference between tread and ground speed)
  /// and across it (m/s of sideways sliding).
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Ref<Collider> collider;
};

class WheelCollider : public Collider {
 public:
  WheelCollider();

  /// Wheel radius, metres.
  float radius = 0.5f;
  /// Suspension travel, metres.
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
  /// Where tyre forces act, metres above the ground contact: 0 pushes at the tyre's
  /// footprint; larger values move the push up toward the body and reduce body roll.
  float forceAppPointDistance = 0.0f;
  /// Wheel mass, kilograms (sets how fast torque spins it up).
  float mass = 20.0f;
  /// Rolling resistance of a free wheel.
  float wheelDampingRate = 0.25f;
  /// Suspension top (wheel centre at full extension) in the object's own space.
  Vec3 center{0, 0, 0};
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  /// Drive torque on the axle, newton-metres (negative drives backwards).
  float motorTorque = 0;
  /// Brake torque, newton-metres, >= 0.
  float brakeTorque = 0;
  /// Steering about the car's up axis, degrees (positive turns right).
  float steerAngle = 0;

  /// Whether the wheel touched the ground in the last physics step.
  bool isGrounded() const { return grounded; }
  /// Wheel spin, revolutions per minute.
  float rpm() const { return spinRpm; }
  /// The ground contact of the last step; false when airborne.
  bool GetGroundHit(WheelHit& hit) const;
  /// World pose of the visible wheel: centre on the compressed suspension, turned by the
  /// steer angle and the accumulated spin.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  /// The same pose in the space of this collider's parent, for a wheel mesh that shares the
  /// parent: no world matrices to build and none to invert. False (nothing written) when
  /// the collider has no parent or the parent is scaled, where only the world pose holds.
  bool GetPoseInParent(Vec3& position, Quat& rotation) const;
  /// Share of the car's mass that rests on this wheel, kilograms.
  float sprungMass() const { return sprung; }

  void BuildShape(physics_detail::ShapeBuilder& builder) const override;
  bool IsWheel() const override { return true; }

  // Run by the physics world each step, before the solver.
  void Simulate(float dt);
  /// Both ends of the ray Simulate casts for the ground this step, in the world (to within
  /// rounding: for bounding the cast).
  void GroundRay(Vec3& from, Vec3& to) const;

 private:
  bool grounded = false;
  float spinRpm = 0;
  float spinAngle = 0;       // degrees, for the visual pose
  float angularSpeed = 0;    // radians per second
  float compression = 0;     // metres of travel used (0 = fully extended)
  float sprung = 0;
  WheelHit lastHit;
};

}  // namespace cc
