#include "platform/physics/Joint.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldImpl.h"

namespace cc {

using namespace physics_detail;

Joint::Joint() : state(std::make_unique<JointState>()) { state->order = NextOrder(); }

Joint::~Joint() {
  if (state->registered)
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
}

void Joint::Awake() {
  // A joint always moves a body of its own; give the object one when it has none.
  if (!gameObject().GetComponent<Rigidbody>()) gameObject().AddComponent<Rigidbody>();
}

void Joint::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Joint::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
}

Rigidbody* Joint::connectedBody() const { return connected.Get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
  connected = body;
  state->framesSet = false;
  Changed();
}

void Joint::SetAnchor(const Vec3& local) {
  jointAnchor = local;
  state->framesSet = false;
  Changed();
}

void Joint::SetBreakForce(float newtons) { maxForce = newtons; }
void Joint::SetBreakTorque(float newtonMetres) { maxTorque = newtonMetres; }

void Joint::SetEnableCollision(bool value) {
  collideConnected = value;
  Changed();
}

void Joint::Changed() {
  state->dirty = true;
  if (!state->registered) return;
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().structureDirty = true;
}

Vec3 Joint::currentForce() const {
  if (!state->constraint) return Vec3(0, 0, 0);
  return ToVec(state->feedback.m_appliedForceBodyA);
}

Vec3 Joint::currentTorque() const {
  if (!state->constraint || !state->bodyA || !state->bodyA->body) return Vec3(0, 0, 0);
  // Bullet reports the torque about body A's centre of mass, which includes the lever of
  // the pivot force; a joint's strength is about its pivot.
  const btRigidBody& a = *state->bodyA->body;
  btVector3 pivot = a.getWorldTransform() * state->constraint->getAFrame().getOrigin();
  btVector3 lever = pivot - a.getCenterOfMassPosition();
  return ToVec(state->feedback.m_appliedTorqueBodyA -
               lever.cross(state->feedback.m_appliedForceBodyA));
}

}  // namespace cc
