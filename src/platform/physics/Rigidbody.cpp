/*
 * Carries a body's settings, velocities, pushes and pose from game code to the Bullet body held in
 * `BodyState`. That body may not exist yet, so many methods branch on `state->body`: with one they
 * act on it directly, without one they keep the value in a pending field, fall back to the
 * transform or do nothing. Setters that the world must act on reach it through `WorldOf` and skip
 * that when the component is not registered. Bullet places a body by its centre of mass while game
 * code speaks of the object's origin, so pose methods convert by `state->com`, and off-centre
 * pushes and point velocities measure their lever from `PushCentre`.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/WorldImpl.h"

namespace cc {

using namespace physics_detail;

namespace {

// Uses `Find`, not `Get`, so that a setter called during shutdown cannot create a world. Callers
// treat null as nothing to notify; the member they have just stored still holds the new value.
PhysicsWorld::Impl* WorldOf(const BodyState& st) {
  if (!st.registered) return nullptr;
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? &w->impl() : nullptr;
}

// Zeroes the world axes whose position is frozen. With flags 122 (2 + 8 + 16 + 32 + 64) a velocity
// of (3, 5, 1) becomes (0, 5, 0).
btVector3 MaskLinear(uint32_t c, btVector3 v) {
  using RC = RigidbodyConstraints;
  if (c & RC::kFreezePositionX) v.setX(0);
  if (c & RC::kFreezePositionY) v.setY(0);
  if (c & RC::kFreezePositionZ) v.setZ(0);
  return v;
}

btVector3 MaskAngular(uint32_t c, btVector3 v) {
  using RC = RigidbodyConstraints;
  if (c & RC::kFreezeRotationX) v.setX(0);
  if (c & RC::kFreezeRotationY) v.setY(0);
  if (c & RC::kFreezeRotationZ) v.setZ(0);
  return v;
}

/// World inertia tensor: what turns an angular acceleration into a torque.
btMatrix3x3 WorldInertia(const btRigidBody& body) {
  // Bullet stores the inverse tensor, already turned to world axes, so inverting it gives the
  // tensor for the body's present orientation. The result is stale once the body turns, so compute
  // it for each use.
  return body.getInvInertiaTensorWorld().inverse();
}

}  // namespace

Rigidbody::Rigidbody() : state(std::make_unique<BodyState>()) {
  state->owner = this;
  state->order = NextOrder();
}

// Reads the velocities through the accessors because a simulated original keeps its real ones in
// its Bullet body, not in its pending fields. Here they become pending values, as the copy has no
// body yet.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      bodyMass(o.bodyMass),
      linearDrag(o.linearDrag),
      rotationalDrag(o.rotationalDrag),
      maxSpin(o.maxSpin),
      maxSpeed(o.maxSpeed),
      kinematic(o.kinematic),
      gravityOn(o.gravityOn),
      collisions(o.collisions),
      constraintFlags(o.constraintFlags),
      detection(o.detection),
      customCentreOfMass(o.customCentreOfMass),
      customCentre(o.customCentre),
      pendingVelocity(o.velocity()),
      pendingAngularVelocity(o.angularVelocity()),
      state(std::make_unique<BodyState>()) {
  // The fresh state must point back at the copy, and it takes its own place in the creation order
  // instead of sharing the original's.
  state->owner = this;
  state->order = NextOrder();
}

// Covers a component destroyed while still registered, which would otherwise leave the world with
// a dangling reference.
Rigidbody::~Rigidbody() {
  if (state->registered)
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
}

void Rigidbody::SetMass(float kilograms) {
  // Written as `!(kilograms > 0)` so that NaN, which fails every comparison, is refused along with
  // zero and negatives; `isfinite` then refuses infinity.
  if (!(kilograms > 0) || !std::isfinite(kilograms)) {
    Log::Error("Rigidbody on \"{}\": mass must be a positive number of kilograms, not {}; "
               "keeping {}",
               gameObject().name, kilograms, bodyMass);
    return;
  }
  bodyMass = kilograms;
  if (auto* w = WorldOf(*state)) w->MarkBody(*state);
}

// A negative value becomes 0 in these four setters. The order of the `std::max` arguments matters:
// with 0 first, NaN also gives 0.
void Rigidbody::SetDrag(float value) { linearDrag = std::max(0.0f, value); }
void Rigidbody::SetAngularDrag(float value) { rotationalDrag = std::max(0.0f, value); }
void Rigidbody::SetMaxAngularVelocity(float value) { maxSpin = std::max(0.0f, value); }
void Rigidbody::SetMaxLinearVelocity(float value) { maxSpeed = std::max(0.0f, value); }

Vec3 Rigidbody::velocity() const {
  return state->body ? ToVec(state->body->getLinearVelocity()) : pendingVelocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!state->body) {
    pendingVelocity = v;
    return;
  }
  // With a body present, a kinematic one ignores the call. Before the body exists the value is
  // stored whatever the kinematic flag says.
  if (kinematic) return;
  // Masked here so that a direct set cannot bring back motion along a frozen axis.
  state->body->setLinearVelocity(MaskLinear(constraintFlags, ToBt(v)));
  // Setting a velocity does not wake a Bullet body, and a sleeping one is not moved, so it must be
  // activated too.
  state->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return state->body ? ToVec(state->body->getAngularVelocity()) : pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!state->body) {
    pendingAngularVelocity = w;
    return;
  }
  if (kinematic) return;
  state->body->setAngularVelocity(MaskAngular(constraintFlags, ToBt(w)));
  state->body->activate(true);
}

void Rigidbody::SetKinematic(bool value) {
  if (kinematic == value) return;
  kinematic = value;
  if (auto* w = WorldOf(*state)) w->MarkBody(*state);
}

void Rigidbody::SetUseGravity(bool value) {
  gravityOn = value;
  if (auto* w = WorldOf(*state)) {
    w->ApplyBodySettings(*this);
    if (state->body) state->body->activate(true);
  }
}

void Rigidbody::SetConstraints(uint32_t flags) {
  // Drops bits that are not freeze flags: 127 is stored as 126.
  constraintFlags = flags & RigidbodyConstraints::kFreezeAll;
  if (auto* w = WorldOf(*state); w && state->body) {
    w->ApplyBodySettings(*this);
    state->body->activate(true);
  }
}

void Rigidbody::SetDetectCollisions(bool value) {
  if (collisions == value) return;
  collisions = value;
  if (auto* w = WorldOf(*state)) w->RefilterBody(*state);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  detection = mode;
  if (auto* w = WorldOf(*state)) w->ApplyBodySettings(*this);
}

// `state->com` is in metres with the object's scale applied, so it is divided by that scale to
// return to local space: 1.0 at scale 2 gives 0.5. An axis scaled to almost zero is divided by 1
// instead, which avoids infinities.
Vec3 Rigidbody::centerOfMass() const {
  if (customCentreOfMass) return customCentre;
  if (!state->body) return Vec3(0, 0, 0);
  Vec3 s = state->scale;
  auto safe = [](float v) { return std::fabs(v) > 1e-12f ? v : 1.0f; };
  return state->com / Vec3(safe(s.x), safe(s.y), safe(s.z));
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  customCentreOfMass = true;
  customCentre = local;
  if (auto* w = WorldOf(*state)) w->MarkBody(*state);
}

void Rigidbody::ResetCenterOfMass() {
  customCentreOfMass = false;
  if (auto* w = WorldOf(*state)) w->MarkBody(*state);
}

namespace {
// The centre of mass that pushes and point velocities are measured from. A body that game
// code has just put somewhere new (its transform set, or a move queued) is already there
// for the game, while the solver holds the old pose until the next step takes the move in:
// a suspension pushing at its wheels' new places would otherwise get a lever as long as the
// jump (150 m for a car reset across the yard) and spin the car at tens of radians a second
// in one step, flinging whatever hangs on it.
btVector3 PushCentre(const Rigidbody& rb, const BodyState& st) {
  const Transform& t = rb.transform();
  // A hash that differs from the stored one means the transform chain has changed since the body
  // and the transform last agreed.
  const bool moved = ChainHash(&t, nullptr) != st.chainHash;
  if (!moved && !st.hasMovePosition && !st.hasMoveRotation) return st.body->getCenterOfMassPosition();
  const btTransform origin = BodyOrigin(st);
  Vec3 p = moved ? t.position() : ToVec(origin.getOrigin());
  Quat q = moved ? t.rotation() : ToQuat(origin.getRotation());
  // A queued move overrides its own half of the pose only, so a queued position still combines
  // with the current rotation.
  if (st.hasMovePosition) p = st.movePosition;
  if (st.hasMoveRotation) q = st.moveRotation;
  // The offset is rotated but not scaled, because `com` already includes the scale.
  return ToBt(p + q * st.com);
}
}  // namespace

Vec3 Rigidbody::worldCenterOfMass() const {
  if (state->body) return ToVec(PushCentre(*this, *state));
  return transform().TransformPoint(centerOfMass());
}

Vec3 Rigidbody::position() const {
  return state->body ? ToVec(BodyOrigin(*state).getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  return state->body ? ToQuat(BodyOrigin(*state).getRotation()) : transform().rotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
  // Taken before the transform is written, so the half of the pose that is not being set comes
  // from the body.
  Quat q = rotation();
  transform().SetPosition(p);
  if (!state->body) return;
  // Composes the origin's pose with the centre-of-mass offset, since Bullet expects the pose of
  // the centre of mass.
  state->body->setCenterOfMassTransform(MakeTransform(p, q) *
                                        btTransform(btQuaternion::getIdentity(), ToBt(state->com)));
  state->body->activate(true);
  // Records the new transform as known. Without this `PushCentre` would take the object as moved
  // by game code and measure from the transform instead of the body.
  state->chainHash = ChainHash(&transform(), nullptr);
}

void Rigidbody::SetRotation(const Quat& q) {
  Vec3 p = position();
  transform().SetRotation(q);
  if (!state->body) return;
  state->body->setCenterOfMassTransform(MakeTransform(p, q) *
                                        btTransform(btQuaternion::getIdentity(), ToBt(state->com)));
  state->body->activate(true);
  state->chainHash = ChainHash(&transform(), nullptr);
}

// Only the last position queued before a step counts, as each call overwrites the one before.
void Rigidbody::MovePosition(const Vec3& p) {
  if (!state->body) {
    transform().SetPosition(p);
    return;
  }
  state->hasMovePosition = true;
  state->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  if (!state->body) {
    transform().SetRotation(q);
    return;
  }
  state->hasMoveRotation = true;
  state->moveRotation = q;
}

// Mass-independent modes are turned into forces or impulses with the mass at the time of the call:
// a VelocityChange of 3 m/s on 2 kg queues 6 N·s. Taking moments about the world origin lets
// pushes at different points be summed before the final centre of mass is known; the torque about
// a centre c is then the summed moment minus c × the summed force.
void Rigidbody::QueuePush(const Vec3& force, const Vec3& position, ForceMode mode) {
  const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const Vec3 f = perMass ? force * bodyMass : force;
  const bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  (impulse ? pendingImpulse : pendingForce) += f;
  (impulse ? pendingImpulseMoment : pendingForceMoment) += glm::cross(position, f);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // Without a body, a dynamic component queues the push; a kinematic one falls through to the next
  // line and drops it.
  if (!state->body && !kinematic) return QueuePush(force, transform().TransformPoint(centerOfMass()), mode);
  if (!state->body || kinematic) return;
  btRigidBody& body = *state->body;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying first cancels it: 5 m/s² on 1200 kg is applied as
      // 6000 N.
      body.applyCentralForce(f * bodyMass);
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body.applyCentralImpulse(f * bodyMass);
      break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
  // Only the rotation is applied, so the object's scale does not change the force's size.
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  if (!state->body && !kinematic) return QueuePush(force, position, mode);
  if (!state->body || kinematic) return;
  btRigidBody& body = *state->body;
  btVector3 f = ToBt(force);
  // Bullet takes the point as an offset from the centre of mass, in world axes.
  btVector3 rel = ToBt(position) - PushCentre(*this, *state);
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      body.applyForce(f * bodyMass, rel);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      body.applyImpulse(f * bodyMass, rel);
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!state->body || kinematic) return;
  btRigidBody& body = *state->body;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Multiplying by the inertia cancels the inverse inertia Bullet applies, leaving the
      // requested angular acceleration whatever the body's shape.
      body.applyTorque(WorldInertia(body) * t);
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body.applyTorqueImpulse(WorldInertia(body) * t);
      break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!state->body || kinematic) return;
  Vec3 centre = worldCenterOfMass();
  // The lowered origin affects only the direction. Range and falloff use the real `position`, so a
  // larger `upwardsModifier` tilts the push without weakening it.
  Vec3 origin = position - kVecUp * upwardsModifier;
  Vec3 away = centre - origin;
  float distance = Magnitude(away);
  if (radius > 0 && Distance(centre, position) > radius) return;
  // With radius 10 and the centre 4 m away the falloff is 0.6, so a force of 500 pushes with 300.
  // A radius of 0 or less means no range limit and full force.
  float falloff = radius > 0 ? 1.0f - Distance(centre, position) / radius : 1.0f;
  // A centre that coincides with the origin has no direction to normalise, so the push goes
  // straight up.
  Vec3 direction = distance > kEpsilon ? away / distance : kVecUp;
  AddForce(direction * (force * falloff), mode);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  if (!state->body) return Vec3(0, 0, 0);
  const btRigidBody& body = *state->body;
  // Bullet adds the spin's cross product with the offset to the linear velocity; the offset is in
  // world axes despite the function's name.
  return ToVec(body.getVelocityInLocalPoint(ToBt(worldPoint) - PushCentre(*this, *state)));
}

Vec3 Rigidbody::GetRelativePointVelocity(const Vec3& localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

bool Rigidbody::IsSleeping() const {
  return state->body && !kinematic && state->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!state->body || kinematic) return;
  // Velocities are cleared first so that the body does not resume its old motion when it is next
  // woken.
  state->body->setLinearVelocity(btVector3(0, 0, 0));
  state->body->setAngularVelocity(btVector3(0, 0, 0));
  state->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state->body) state->body->activate(true);
}

}  // namespace cc
