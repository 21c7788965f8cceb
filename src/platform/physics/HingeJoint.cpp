/*
 * Stores the hinge settings, marking the joint for a rebuild on each change, and reads angle and
 * turning rate from the live constraint; both are 0 without one.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/physics/WorldImpl.h"

namespace cc {

using namespace physics_detail;

void HingeJoint::SetAxis(const Vec3& local) {
  hingeAxis = local;
  // Motor and limit changes leave the frames alone; the axis is part of them.
  State()->framesSet = false;
  Changed();
}

void HingeJoint::SetUseMotor(bool value) {
  motorOn = value;
  Changed();
}

void HingeJoint::SetMotor(const JointMotor& value) {
  jointMotor = value;
  Changed();
}

void HingeJoint::SetUseLimits(bool value) {
  limitsOn = value;
  Changed();
}

void HingeJoint::SetLimits(const JointLimits& value) {
  jointLimits = value;
  Changed();
}

float HingeJoint::angle() const {
  JointState& js = *State();
  if (!js.constraint) return 0;
  return js.sign * js.constraint->getHingeAngle() * kRad2Deg;
}

float HingeJoint::velocity() const {
  JointState& js = *State();
  if (!js.constraint || !js.bodyA || !js.bodyA->body) return 0;
  const btRigidBody& a = *js.bodyA->body;
  // Bullet's hinge turns about the z column of its frame.
  btVector3 axis = a.getWorldTransform().getBasis() * js.constraint->getAFrame().getBasis().getColumn(2);
  btVector3 w = a.getAngularVelocity();
  // Without a body B the other side counts as still.
  if (js.bodyB && js.bodyB->body) w -= js.bodyB->body->getAngularVelocity();
  return js.sign * w.dot(axis) * kRad2Deg;
}

}  // namespace cc
