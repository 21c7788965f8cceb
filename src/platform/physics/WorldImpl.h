#pragma once
// Inside the physics module only: the world's private state, shared by the module's files.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace cc {

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // --- Bullet --------------------------------------------------------------------------
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  // Convex pairs between bodies, without the extra perturbed passes (see the constructor).
  std::unique_ptr<btConvexPenetrationDepthSolver> bodyPairDepth;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> bodyPairs;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  // --- Settings ------------------------------------------------------------------------
  Vec3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  uint32_t layerMasks[32];
  std::vector<std::pair<uint64_t, uint64_t>> ignoredPairs;  // (lower order, higher), sorted

  // --- Registered components, in creation order ----------------------------------------
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<Joint*> joints;
  bool attachmentsDirty = false;
  bool structureDirty = false;
  std::vector<std::unique_ptr<physics_detail::ShapeData>> retired;
  // Child poses of the body being rebuilt, kept between rebuilds.
  std::vector<btTransform> rebuildLocals;

  // --- Wheel rays ----------------------------------------------------------------------
  // The broadphase objects round one car's wheels, gathered once for all of its wheel rays
  // (see PreStep and Physics::RaysWithin): a ray that lies inside `nearLo`..`nearHi` is
  // tested against these instead of walking the whole broadphase again. Empty outside a
  // car's wheel pass, and dropped by anything that changes what the broadphase holds.
  std::vector<btBroadphaseProxy*> nearWheels;
  btVector3 nearLo{0, 0, 0}, nearHi{0, 0, 0};
  bool nearWheelsSet = false;
  void GatherNearWheels(const physics_detail::BodyState& body);
  /// Gathers what lies in `lo`..`hi`, leaving out the body `skip` if given.
  void GatherNear(const btVector3& lo, const btVector3& hi, const physics_detail::BodyState* skip);
  void ForgetNear() {
    nearWheels.clear();
    nearWheelsSet = false;
  }

  // --- Contacts ------------------------------------------------------------------------
  struct PairState {
    uint64_t lo = 0, hi = 0;
    bool trigger = false;
    bool alive = true;
    bool awake = true;
    // The contact lists hold the pair's points (filled at least once). While neither
    // body is awake nobody hears of them (no stay while asleep, an exit clears them) and
    // Bullet leaves the points alone, so they are not rebuilt.
    bool pointsListed = false;
    Ref<Collider> a, b;  // a has the lower creation order
    Collision forA, forB;
  };
  struct Sample {
    uint64_t lo, hi;
    bool trigger;
    bool loIsManifoldA;  // the lower collider is body 0 of the manifold
    int manifold, point;  // point -1: every touching point of the manifold
    physics_detail::ColliderState* cLo;
    physics_detail::ColliderState* cHi;
  };
  enum class EventType { Enter, Stay, Exit };
  struct Event {
    EventType type;
    bool trigger;
    bool fromOld;  // exits read the previous step's pair list
    size_t index;
  };
  struct JointBreak {
    Ref<Joint> joint;
    float force;
  };
  std::vector<PairState> pairs, nextPairs;
  // Contact lists of pairs that stopped touching, kept with their storage for new pairs.
  std::vector<std::vector<ContactPoint>> spareContacts;
  void RecycleContacts(PairState& p);
  void TakeSpareContacts(PairState& p);
  std::vector<Sample> samples;
  std::vector<Event> events;
  std::vector<JointBreak> breaks;
  std::vector<Ref<Component>> receivers;
  std::vector<std::pair<int, physics_detail::BodyState*>> written;  // (depth, body) written
  std::vector<std::pair<Vec3, Quat>> stepStarts;  // world pose of each written body before the step
  // Dynamic bodies game code put somewhere new this step, with the move (new × old⁻¹), and
  // the bodies they carry along on their joints.
  std::vector<std::pair<physics_detail::BodyState*, btTransform>> teleports;
  uint32_t teleportMark = 0;
  void CarryJointedBodies();
  bool dispatching = false;
  int64_t steps = 0;
  float stepDt = 0.02f;

  // --- Structure -----------------------------------------------------------------------
  void MarkShape(physics_detail::ColliderState& st) {
    st.shapeDirty = true;
    structureDirty = true;
  }
  void MarkBody(physics_detail::BodyState& st) {
    st.rebuild = true;
    structureDirty = true;
  }
  void Flush();
  void ReattachAll();
  void Detach(physics_detail::ColliderState& st);
  void Attach(physics_detail::ColliderState& st);
  /// Re-sorts a collider into its body's lists after its trigger flag changed.
  void Refresh(physics_detail::ColliderState& st);
  void BuildShape(Collider& c);
  void RemoveOwnObject(physics_detail::ColliderState& st);
  void RebuildBody(Rigidbody& b);
  void BuildJoint(Joint& j);
  void DropJoint(physics_detail::JointState& js);
  void MarkJointsOf(const physics_detail::BodyState* b);
  void Refilter(physics_detail::ColliderState& st);
  void RefilterBody(physics_detail::BodyState& st);
  void RefilterAll();
  void WakeRegion(const btVector3& aabbMin, const btVector3& aabbMax);
  physics_detail::BodyState* FindBodyFor(const Collider& c) const;
  void UpdateColliderPose(physics_detail::ColliderState& st) const;
  btTransform ObjectWorldTransform(const physics_detail::ColliderState& st) const;
  void UpdateRidingTriggers(physics_detail::BodyState& b);
  void ApplyBodySettings(Rigidbody& b);

  // --- Step ----------------------------------------------------------------------------
  void SyncTransforms();
  void PreStep(float dt);
  void WritePoses();
  /// Brings bodies with a speed cap back under it after the solve.
  void LimitSpeeds();
  /// Hands the bodies the step moved, with where they started, to the drawn poses.
  void PublishMoved();
  void CheckJoints(float dt);
  void GatherContacts();
  void FillRecords(PairState& p, size_t first, size_t last);
  void Dispatch();
  void Send(PairState& p, bool sideA, EventType type, bool trigger);
  void PurgePairs(uint64_t order);

  // --- Filtering -----------------------------------------------------------------------
  bool LayersCollide(int a, int b) const { return (layerMasks[a] >> b) & 1u; }
  bool IsIgnored(uint64_t a, uint64_t b) const;
  /// May these two colliders touch (layers, ignore list, same body)?
  bool Allowed(const physics_detail::ColliderState& a,
               const physics_detail::ColliderState& b) const;
  bool ObjectsMayCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  /// The collider behind a Bullet object and a child / triangle index at a world point.
  physics_detail::ColliderState* Resolve(const btCollisionObject* obj, int index,
                                         const btVector3& point) const;
  Vec3 VelocityOf(const physics_detail::BodyState* b) const;
};

/// Clamps a layer number into 0..31.
int ClampLayer(int layer);

/// Nearest hit along a ray, skipping the colliders of `ignore` (a car's own wheels cast
/// through its body). `direction` must be unit length.
bool CastRay(PhysicsWorld::Impl& w, const Vec3& origin, const Vec3& direction, float maxDistance,
             uint32_t layerMask, bool hitTriggers, const physics_detail::BodyState* ignore,
             RaycastHit& hit);

}  // namespace cc
