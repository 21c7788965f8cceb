#pragma once
// Inside the physics module only: Bullet types and the state the world keeps for each
// component. Game code never includes this file.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Bounds.h"

namespace cc {
class Collider;
class Rigidbody;
class Joint;
class WheelCollider;
class Transform;
struct CollisionMesh;
}  // namespace cc

namespace cc::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

/// A collider's description of its shape in its own object's space, before scale.
enum class ShapeKind { None, Box, Sphere, Capsule, Mesh };
struct ShapeBuilder {
  ShapeKind kind = ShapeKind::None;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 2.0f;
  int axis = 1;
  const CollisionMesh* mesh = nullptr;
  bool convex = false;

  bool operator==(const ShapeBuilder&) const = default;
};

/// A built Bullet shape with the mesh data it reads (triangle shapes point into it).
struct ShapeData {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::vector<float> vertices;
  std::vector<int> indices;
  /// Edge data of a concave mesh, so bodies slide over the seams between its triangles
  /// instead of catching on them.
  std::unique_ptr<btTriangleInfoMap> edges;
  bool concave = false;
};

/// Tag stored in btCollisionObject::getUserIndex() to tell what the user pointer is.
enum ObjectTag : int { kTagNone = 0, kTagBody = 1, kTagCollider = 2 };

struct BodyState;

struct ColliderState {
  Collider* owner = nullptr;
  uint64_t order = 0;  // creation order: the stable sort key
  bool registered = false;
  bool wheel = false;  // a WheelCollider: no shape, simulated by its body
  bool shapeDirty = true;
  bool invalidMeshLogged = false;
  BodyState* body = nullptr;  // attached body; null = static scenery
  std::unique_ptr<ShapeData> shape;
  /// What `shape` was built from, so a collider switched off and on again keeps its shape.
  ShapeBuilder builtFrom;
  /// Nothing about the shape changed since it was built (set when the collider leaves the
  /// world, cleared by any setting that changes the shape).
  bool shapeKept = false;
  bool builtAsHull = false;  // a concave mesh made convex for a moving body
  btTransform shapeOffset = btTransform::getIdentity();  // centre offset, collider frame
  /// Own collision object: static colliders and triggers (a body's solid colliders are
  /// children of its compound instead).
  std::unique_ptr<btCollisionObject> object;
  int childIndex = -1;
  // Pose tracking: relative to the body origin when attached, world when static.
  uint64_t chainHash = 0;
  Vec3 relPosition{0, 0, 0};
  Quat relRotation{1, 0, 0, 0};
  Vec3 relScale{1, 1, 1};
  Vec3 builtScale{1, 1, 1};
  int layer = 0;
};

struct BodyState {
  Rigidbody* owner = nullptr;
  uint64_t order = 0;
  bool registered = false;
  bool rebuild = true;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderState*> children;  // solid colliders riding on the body, by order
  std::vector<ColliderState*> indexed;   // Bullet compound child index → collider
  std::vector<ColliderState*> triggers;  // trigger colliders that ride on the body
  std::vector<WheelCollider*> wheels;    // by order
  bool hasConcaveChild = false;
  Vec3 com{0, 0, 0};  // centre of mass in the body origin's frame (scaled)
  Vec3 scale{1, 1, 1};
  uint64_t chainHash = 0;
  int layer = 0;
  bool hasMovePosition = false, hasMoveRotation = false;
  Vec3 movePosition{0, 0, 0};
  Quat moveRotation{1, 0, 0, 0};
  bool kinematicTarget = false;  // a kinematic move this step: write the transform after
  bool jumped = false;  // MovePosition / MoveRotation teleported a dynamic body this step
  uint32_t teleportMark = 0;  // equals the world's mark: placed by game code or carried this step
  Vec3 preVelocity{0, 0, 0};
  Vec3 preAngularVelocity{0, 0, 0};
};

struct JointState {
  bool registered = false;
  bool dirty = true;
  bool broken = false;
  bool framesSet = false;
  bool toWorld = false;
  btTransform frameA = btTransform::getIdentity();  // in own body origin's frame
  btTransform frameB = btTransform::getIdentity();  // in connected origin's frame, or world
  float sign = 1.0f;  // maps Bullet's hinge angle onto ours
  std::unique_ptr<btHingeConstraint> constraint;
  btJointFeedback feedback{};
  BodyState* bodyA = nullptr;
  BodyState* bodyB = nullptr;
  uint64_t order = 0;
};

/// Origin pose of a body from Bullet's centre-of-mass pose.
inline btTransform BodyOrigin(const BodyState& b) {
  return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-b.com));
}

/// Hash of the transforms from `t` up to (not including) `stop`: their identities and
/// change counters. Equal hashes mean no local pose or parent changed on that stretch.
uint64_t ChainHash(const Transform* t, const Transform* stop);

/// Next creation number for colliders, bodies and joints (one sequence per process).
uint64_t NextOrder();

}  // namespace cc::physics_detail
