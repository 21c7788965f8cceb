/*
 * Links colliders to the physics world and answers geometric questions about them. A setter on a
 * shape class stores its value and calls ShapeChanged, which marks a registered collider in the
 * world; BuildShape then copies the current settings into a builder on request. Queries run the
 * other way: they flush pending changes first, then look up the Bullet shape with its world
 * transform and measure against that. ColliderState is the record both sides share.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WorldImpl.h"

namespace cc {

using namespace physics_detail;

namespace {

// Applies pending changes before a query reads any shape, so a setter called just before is taken
// into account. Null when there is no physics world.
PhysicsWorld::Impl* FlushedWorld() {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return nullptr;
  w->impl().Flush();
  return &w->impl();
}

/// The collider's Bullet shape and its world transform, if it takes part in physics.
bool ShapeInWorld(const ColliderState& st, const btCollisionShape*& shape, btTransform& world) {
  if (!st.registered || !st.shape) return false;
  // A collider with a collision object of its own is placed directly by that object's transform.
  // Otherwise the shape is a child of a body's compound, and its pose is the body's transform
  // times the child's.
  if (st.object) {
    shape = st.object->getCollisionShape();
    world = st.object->getWorldTransform();
    return true;
  }
  const BodyState* b = st.body;
  // The child index is range-checked against the compound, so a collider without a matching child
  // counts as having no shape and callers use their fallback.
  if (!b || !b->body || !b->compound || st.childIndex < 0 ||
      st.childIndex >= b->compound->getNumChildShapes())
    return false;
  shape = b->compound->getChildShape(st.childIndex);
  world = b->body->getWorldTransform() * b->compound->getChildTransform(st.childIndex);
  return true;
}

}  // namespace

Collider::Collider() : state(std::make_unique<ColliderState>()) {
  state->owner = this;
  state->order = NextOrder();
}

// The copy gets fresh state and its own order number, so registration, shape and body link are not
// carried over. The wheel flag is copied from the state because a virtual call in a base
// constructor would not reach the derived class.
Collider::Collider(const Collider& o)
    : Component(o), trigger(o.trigger), surface(o.surface), state(std::make_unique<ColliderState>()) {
  state->owner = this;
  state->order = NextOrder();
  state->wheel = o.state->wheel;
}

Collider::~Collider() {
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return;
  // Removal comes before structureDirty is read, so the test below sees any change the removal
  // makes.
  if (state->registered) w->Remove(*this);
  // A body's compound may still point at the kept shape until the body is rebuilt; once the
  // world has caught up nothing does, and the shape goes with the collider.
  if (state->shape && w->impl().structureDirty) w->impl().retired.push_back(std::move(state->shape));
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Remove(*this);
}

void Collider::SetTrigger(bool value) {
  if (trigger == value) return;
  trigger = value;
  if (state->registered)
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().Refresh(*state);
}

// Friction and bounciness take the same route as a shape change, while SetTrigger only refreshes
// the state.
void Collider::SetMaterial(const PhysicsMaterial& value) {
  surface = value;
  ShapeChanged();
}

// The two flags are cleared even when the collider is not registered, so a change made while it is
// disabled is not lost. Only a registered collider is marked in the world.
void Collider::ShapeChanged() {
  state->invalidMeshLogged = false;
  state->shapeKept = false;
  if (!state->registered) return;
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->impl().MarkShape(*state);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (state->registered && state->body) return state->body->owner;
  // With no body linked in the state, the search climbs from this object through its parents. A
  // disabled Rigidbody is passed over and the climb goes on.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->Enabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  if (state->wheel) {
    // A wheel occupies a ball of its radius around its visible pose.
    Vec3 centre;
    Quat turn;
    static_cast<const WheelCollider*>(this)->GetWorldPose(centre, turn);
    // Bounds takes the full size, hence twice the radius: a radius of 0.35 gives a box 0.7 on each
    // side.
    return Bounds(centre, Vec3(2 * static_cast<const WheelCollider*>(this)->radius));
  }
  if (!FlushedWorld()) return Bounds(transform().position(), Vec3(0, 0, 0));
  const btCollisionShape* shape = nullptr;
  btTransform world;
  if (!ShapeInWorld(*state, shape, world)) return Bounds(transform().position(), Vec3(0, 0, 0));
  btVector3 lo, hi;
  shape->getAabb(world, lo, hi);
  Bounds b;
  b.SetMinMax(ToVec(lo), ToVec(hi));
  return b;
}

Vec3 Collider::ClosestPointOnBounds(const Vec3& position) const {
  return bounds().ClosestPoint(position);
}

Vec3 Collider::ClosestPoint(const Vec3& position) const {
  if (!FlushedWorld()) return position;
  const btCollisionShape* shape = nullptr;
  btTransform world;
  if (!ShapeInWorld(*state, shape, world)) return position;
  // Box, sphere and capsule are solved in the shape's own space, where they are centred on the
  // origin; the answer is turned back to world space at the end.
  btVector3 local = world.invXform(ToBt(position));
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      // Clamps each axis to the box. With half sizes of 0.5, the point (2, 0.2, -3) becomes (0.5,
      // 0.2, -0.5), and a point inside stays where it is.
      btVector3 c = local;
      c.setMax(-half);
      c.setMin(half);
      return ToVec(world(c));
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(shape)->getRadius();
      float d = local.length();
      // Returning here for inside points also keeps a point at the exact centre from dividing by
      // zero below.
      if (d <= r) return position;
      return ToVec(world(local * (r / d)));
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* capsule = static_cast<const btCapsuleShape*>(shape);
      int axis = capsule->getUpAxis();
      float half = capsule->getHalfHeight(), r = capsule->getRadius();
      btVector3 onSegment(0, 0, 0);
      // Finds the nearest point on the core segment, then goes out by the radius. With axis y,
      // half 0.5 and radius 0.5, the point (2, 0.2, 0) gives (0, 0.2, 0) on the segment, an offset
      // of length 2 scaled by 0.25, and the result (0.5, 0.2, 0).
      onSegment[axis] = btClamped(local[axis], -half, half);
      btVector3 offset = local - onSegment;
      float d = offset.length();
      if (d <= r) return position;
      return ToVec(world(onSegment + offset * (r / d)));
    }
    default:
      break;
  }
  if (!shape->isConvex()) return ClosestPointOnBounds(position);
  // Convex hulls: distance from a point (a sphere of radius 0) to the hull.
  btSphereShape point(0);
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector gjk(&point, static_cast<const btConvexShape*>(shape), &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  // Both inputs are in world space, unlike the cases above, so the point found on the hull needs
  // no transform back.
  input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(position));
  input.m_transformB = world;
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  // A distance of zero or less means the point touches the hull or lies inside it, so the point
  // itself is the answer.
  if (!out.m_hasResult || out.m_distance <= 0) return position;
  return ToVec(out.m_pointInWorld);
}

// --- Shapes -----------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vec3& value) {
  centre = value;
  ShapeChanged();
}
void BoxCollider::SetSize(const Vec3& value) {
  boxSize = value;
  ShapeChanged();
}
void BoxCollider::BuildShape(ShapeBuilder& b) const {
  b.kind = ShapeKind::Box;
  b.center = centre;
  b.size = boxSize;
}

void SphereCollider::SetCenter(const Vec3& value) {
  centre = value;
  ShapeChanged();
}
void SphereCollider::SetRadius(float value) {
  sphereRadius = value;
  ShapeChanged();
}
void SphereCollider::BuildShape(ShapeBuilder& b) const {
  b.kind = ShapeKind::Sphere;
  b.center = centre;
  b.radius = sphereRadius;
}

void CapsuleCollider::SetCenter(const Vec3& value) {
  centre = value;
  ShapeChanged();
}
void CapsuleCollider::SetRadius(float value) {
  capsuleRadius = value;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float value) {
  capsuleHeight = value;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(Axis value) {
  axis = value;
  ShapeChanged();
}
void CapsuleCollider::BuildShape(ShapeBuilder& b) const {
  b.kind = ShapeKind::Capsule;
  b.center = centre;
  b.radius = capsuleRadius;
  // The limit is applied here and not in the setters, so radius and height can be set in either
  // order. Radius 1.5 with height 2 builds a height of 3, which is a plain sphere.
  b.height = std::max(capsuleHeight, 2 * capsuleRadius);
  b.axis = static_cast<int>(axis);
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> value) {
  sharedMesh = std::move(value);
  ShapeChanged();
}
void MeshCollider::SetConvex(bool value) {
  isConvex = value;
  ShapeChanged();
}
// Without a mesh the kind is None. The builder gets a bare pointer, valid only while something,
// such as this collider, still holds the mesh.
void MeshCollider::BuildShape(ShapeBuilder& b) const {
  b.kind = sharedMesh ? ShapeKind::Mesh : ShapeKind::None;
  b.mesh = sharedMesh.get();
  b.convex = isConvex;
}

}  // namespace cc
