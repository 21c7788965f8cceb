/*
 * Answers ray, sphere sweep and sphere overlap queries against the shared Bullet world, and edits
 * the gravity, layer names, layer matrix and ignored collider pairs it runs with. A public query
 * flushes the world, then passes a callback that turns away whole objects with QueryMayTouch,
 * resolves each hit to a ColliderState and judges it again with QueryAccepts. FillHit turns the
 * winners of rays and sweeps into RaycastHit. Rays go through WorldRay and RayTestObject, which
 * meet boxes exactly, while sweeps and overlaps use Bullet's own tests. CastRay does not flush, so
 * whoever calls it directly sees the world as it stands.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldImpl.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace cc {

using namespace physics_detail;

namespace {

// Rays are cut at this length: Bullet's float broadphase loses precision far beyond the
// level, and nothing in the game lies further away.
constexpr float kLongestRay = 100000.0f;

// The table is a function-local static, so it is built on first use and is ready even for a caller
// that runs during static initialisation. Slots without an initialiser hold empty strings, which
// count as unnamed. It is returned by reference because SetLayerName writes into it.
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast", "",
                                              "Water", "UI"};
  return names;
}

// Queries fetch the world through this, because the flush has to come before the test for them to
// see colliders added since the last step.
PhysicsWorld::Impl& FlushedWorld() {
  PhysicsWorld::Impl& w = PhysicsWorld::Get().impl();
  w.Flush();
  return w;
}

// Ignore falls through both tests to false; UseGlobal reads the world's flag at the time of the
// query.
bool HitsTriggers(QueryTriggerInteraction q, const PhysicsWorld::Impl& w) {
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

/// Object-level test shared by the queries; children of a body are checked per hit.
bool QueryMayTouch(const btCollisionObject* obj, uint32_t mask, bool triggers,
                   const BodyState* ignore) {
  // A body passes whatever the mask and trigger setting say, because its colliders can differ in
  // layer and trigger flag. QueryAccepts judges those once the collider that was hit is known.
  if (obj->getUserIndex() == kTagBody) {
    const auto* b = static_cast<const BodyState*>(obj->getUserPointer());
    return b != ignore && b->owner->detectCollisions();
  }
  // The tag also guards the cast below: the user pointer is a ColliderState only under this tag.
  if (obj->getUserIndex() != kTagCollider) return false;
  const auto* c = static_cast<const ColliderState*>(obj->getUserPointer());
  // A collider with a collision object of its own can still be attached to a body, so ignoring a
  // body, or switching off its collisions, has to be checked here too.
  if (ignore && c->body == ignore) return false;
  if (c->body && !c->body->owner->detectCollisions()) return false;
  if (c->owner->isTrigger() && !triggers) return false;
  // Moves the collider's layer bit to the bottom. With the default ray mask 0xFFFFFFFB and layer
  // 2, the shift gives 0x3FFFFFFE, whose lowest bit is 0, so the collider is skipped.
  return (mask >> c->layer) & 1u;
}

// Judges the single collider that was hit, which may be one of several in a body. A null collider
// is refused. The body's detectCollisions is not asked again, since QueryMayTouch has already
// turned such objects away.
bool QueryAccepts(const ColliderState* c, uint32_t mask, bool triggers, const BodyState* ignore) {
  if (!c || (ignore && c->body == ignore)) return false;
  if (c->owner->isTrigger() && !triggers) return false;
  return (mask >> c->layer) & 1u;
}

void FillHit(RaycastHit& hit, const ColliderState& c, const btVector3& point,
             const btVector3& normal, float distance, int triangle) {
  hit.point = ToVec(point);
  btVector3 n = normal;
  // A zero normal stays zero, as normalising it would divide by zero.
  if (n.length2() > 0) n.normalize();
  hit.normal = ToVec(n);
  hit.distance = distance;
  hit.collider = c.owner;
  hit.rigidbody = c.body ? c.body->owner : nullptr;
  hit.transform = c.body ? &c.body->owner->transform() : &c.owner->transform();
  hit.triangleIndex = triangle;
}

// Gathers ray hits in one of two ways. With `all` false it keeps the nearest hit in `best`,
// `normal` and `tri` and shrinks m_closestHitFraction as it goes; with `all` true it keeps one hit
// per collider in `hits` and leaves the fraction alone, so nothing further along is culled.
struct RayQuery : btCollisionWorld::RayResultCallback {
  RayQuery(const PhysicsWorld::Impl& w, const btVector3& a, const btVector3& b, uint32_t m,
           bool t, const BodyState* ig, bool every)
      : world(w), from(a), to(b), mask(m), triggers(t), ignore(ig), all(every) {}

  // Replaces Bullet's comparison of broadphase filter groups, so a ray is judged by its own mask,
  // trigger and ignore rules.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryMayTouch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                         triggers, ignore);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet sends no shape info for a simple shape that stands alone, hence -1. Otherwise the
    // index is a mesh triangle or the number of a compound's child.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btVector3 point = from.lerp(to, r.m_hitFraction);
    ColliderState* c = world.Resolve(r.m_collisionObject, index, point);
    // Handing back the unchanged fraction makes the refused hit transparent: colliders behind it
    // can still be found.
    if (!QueryAccepts(c, mask, triggers, ignore)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // For a shape that is not concave the index may be a child number, so it must not be passed on
    // as a triangle.
    int triangle = c->shape && c->shape->concave ? index : -1;
    if (all) {
      // A mesh can report several triangles for one ray. The nearest one stands for the collider:
      // hits at 0.6 and then 0.4 leave a single entry at 0.4.
      auto it = std::find_if(hits.begin(), hits.end(), [c](const Hit& h) { return h.c == c; });
      if (it == hits.end())
        hits.push_back({c, r.m_hitFraction, n, triangle});
      else if (r.m_hitFraction < it->fraction)
        *it = {c, r.m_hitFraction, n, triangle};
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // stays 1: keep collecting along the whole ray
    }
    // The `!best` test lets a first hit at exactly fraction 1 through, which the strict comparison
    // alone would refuse.
    if (r.m_hitFraction < m_closestHitFraction || !best) {
      best = c;
      normal = n;
      tri = triangle;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    }
    return m_closestHitFraction;
  }

  struct Hit {
    ColliderState* c;
    btScalar fraction;
    btVector3 normal;
    int triangle;
  };
  const PhysicsWorld::Impl& world;
  btVector3 from, to;
  uint32_t mask;
  bool triggers;
  // The body the ray passes through, with all its colliders, or null to ignore none.
  const BodyState* ignore;
  bool all;
  // Null after the test means that no hit was accepted; the fields below mean something only when
  // it is set.
  ColliderState* best = nullptr;
  btVector3 normal{0, 0, 0};
  int tri = -1;
  // Filled only when `all` is set, in the order the hits were reported, so the reader must sort
  // it.
  std::vector<Hit> hits;
};

// Keeps the nearest accepted hit of a swept shape. `sceneryOnly` narrows the sweep to colliders
// without a body.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
  SweepQuery(const PhysicsWorld::Impl& w, uint32_t m, bool t, bool scenery = false)
      : world(w), mask(m), triggers(t), sceneryOnly(scenery) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Bodies are turned away before their shapes are tested, not after a hit, which is what spares
    // the cost of solving against them.
    if (sceneryOnly && !IsScenery(obj)) return false;
    return QueryMayTouch(obj, mask, triggers, nullptr);
  }

  // A collider of no body: never a car, a prop or anything riding one.
  static bool IsScenery(const btCollisionObject* obj) {
    // The tag has to be tested first, since a body's user pointer is no ColliderState.
    return obj->getUserIndex() == kTagCollider && !static_cast<const ColliderState*>(obj->getUserPointer())->body;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = world.Resolve(r.m_hitCollisionObject, index, r.m_hitPointLocal);
    if (!QueryAccepts(c, mask, triggers, nullptr)) return m_closestHitFraction;
    // On a tie the hit reported first stays. While there is no `best`, a hit at fraction 1 is
    // still taken.
    if (best && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    best = c;
    // Despite the member's name, Bullet's convex cast gives this point in world space, so it is
    // stored without a transform.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    tri = c->shape && c->shape->concave ? index : -1;
    // Lowering the fraction lets Bullet cut the rest of the sweep short at this hit.
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

  const PhysicsWorld::Impl& world;
  uint32_t mask;
  bool triggers;
  bool sceneryOnly;
  ColliderState* best = nullptr;
  btVector3 point{0, 0, 0}, normal{0, 0, 0};
  int tri = -1;
};

// Collects the collider behind every accepted contact point. One collider can touch at several
// points, so `found` may hold duplicates and is in no useful order until the caller sorts it.
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
  OverlapQuery(const PhysicsWorld::Impl& w, const btCollisionObject* q, uint32_t m, bool t)
      : world(w), query(q), mask(m), triggers(t) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryMayTouch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                         triggers, nullptr);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                           int index0, const btCollisionObjectWrapper* w1, int,
                           int index1) override {
    // Bullet can report points where the shapes are still a gap apart. A distance of 0 is touching
    // and counts.
    if (cp.getDistance() > 0) return 0;
    // The query object can come as either side of the contact, so the other object, its index and
    // its point must all be taken from the same, opposite side.
    bool queryIsA = w0->getCollisionObject() == query;
    const btCollisionObject* other = queryIsA ? w1->getCollisionObject() : w0->getCollisionObject();
    int index = queryIsA ? index1 : index0;
    btVector3 point = queryIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
    ColliderState* c = world.Resolve(other, index, point);
    if (QueryAccepts(c, mask, triggers, nullptr)) found.push_back(c);
    return 0;
  }

  const PhysicsWorld::Impl& world;
  const btCollisionObject* query;
  uint32_t mask;
  bool triggers;
  std::vector<ColliderState*> found;
};

/// Where the segment from `from` to `to` enters a box at `pose` (its half extents hold its
/// margin), as a fraction of the segment, with the face's outward normal. A segment that
/// starts inside the box does not hit it, nor one that only reaches it past `to`.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& pose,
                  btScalar& fraction, btVector3& normal) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  // In the box's own space its faces line up with the axes. A rigid pose keeps proportions along
  // the segment, so a fraction found here holds in world space too.
  const btVector3 a = pose.invXform(from), d = pose.invXform(to) - a;
  btScalar enter = 0, leave = 1;
  // The segment is inside the box between `enter` and `leave`, narrowed axis by axis. `axis` and
  // `side` remember the face that set `enter`.
  int axis = -1;
  btScalar side = 0;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (a[i] < -half[i] || a[i] > half[i]) inside = false;
    // A segment parallel to this pair of faces either misses the box or is not limited by them;
    // skipping the rest also avoids dividing by zero.
    if (d[i] == btScalar(0)) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    // With half extent 1, start -3 and travel 4, the near side is (-1 + 3) / 4 = 0.5 and the far
    // side (1 + 3) / 4 = 1: the segment enters halfway, through the negative face.
    btScalar nearSide = (-half[i] - a[i]) * inv, farSide = (half[i] - a[i]) * inv;
    btScalar face = -1;
    // Travel towards the negative end meets the positive face first. Start 3 with travel -4 gives
    // 1 and 0.5, which are swapped so that it enters at 0.5 with side 1.
    if (nearSide > farSide) {
      std::swap(nearSide, farSide);
      face = 1;
    }
    if (nearSide > enter) {
      enter = nearSide;
      axis = i;
      side = face;
    }
    leave = std::min(leave, farSide);
    // The intervals no longer overlap, so the segment passes the box by. As `leave` starts at 1,
    // this also drops a box that lies beyond `to`.
    if (enter > leave) return false;
  }
  // The bounds tests above are strict, so a start exactly on a face counts as inside and a ray
  // leaving that surface does not hit it. An `axis` of -1 must not reach the indexing below.
  if (inside || axis < 0) return false;
  btVector3 local(0, 0, 0);
  local[axis] = side;
  fraction = enter;
  normal = pose.getBasis() * local;
  return true;
}

/// Hands a box hit to the query the way Bullet's own ray test does, closest first.
void ReportBoxHit(btCollisionObject* obj, btCollisionWorld::LocalShapeInfo* info, btScalar fraction,
                  const btVector3& normal, btCollisionWorld::RayResultCallback& q) {
  // Strictly closer only: on a tie the earlier hit stays, and a face met exactly at the segment's
  // end, fraction 1, is not reported. The negated form also refuses NaN.
  if (!(fraction < q.m_closestHitFraction)) return;
  btCollisionWorld::LocalRayResult r(obj, info, normal, fraction);
  q.addSingleResult(r, true);
}

/// Forwards the hits on one child of a compound to the query, numbered by the child the way
/// Bullet numbers them.
struct ChildRayQuery : btCollisionWorld::RayResultCallback {
  // Starts from the query's current nearest fraction and flags, so Bullet culls this child's hits
  // against what other shapes have already given.
  ChildRayQuery(btCollisionWorld::RayResultCallback& q, int i) : query(q), child(i) {
    m_closestHitFraction = q.m_closestHitFraction;
    m_flags = q.m_flags;
    m_collisionFilterGroup = q.m_collisionFilterGroup;
    m_collisionFilterMask = q.m_collisionFilterMask;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info{-1, child};
    // Without this a simple child would arrive with no index and could not be told from its
    // siblings; child 3 is sent as {-1, 3}. Info already present is kept. The local lives only as
    // long as this call, so the query must not hold on to the pointer.
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    query.addSingleResult(r, normalInWorldSpace);
    // Takes back the fraction the query decided on, so a refused hit does not shorten the rest of
    // the child's test.
    m_closestHitFraction = query.m_closestHitFraction;
    return m_closestHitFraction;
  }
  btCollisionWorld::RayResultCallback& query;
  int child;
};

/// One object's ray test: boxes, alone or as children of a body, are met exactly; every
/// other shape goes through Bullet's test.
void RayTestObject(const btTransform& fromPose, const btTransform& toPose, btCollisionObject* obj,
                   btCollisionWorld::RayResultCallback& q) {
  const btCollisionShape* shape = obj->getCollisionShape();
  const btVector3& from = fromPose.getOrigin();
  const btVector3& to = toPose.getOrigin();
  btScalar fraction;
  btVector3 normal;
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    if (RayEntersBox(from, to, *static_cast<const btBoxShape*>(shape), obj->getWorldTransform(), fraction, normal))
      ReportBoxHit(obj, nullptr, fraction, normal, q);
    // A box that is missed ends here too; it must not fall through to Bullet's test.
    return;
  }
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    btCollisionWorld::rayTestSingle(fromPose, toPose, obj, shape, obj->getWorldTransform(), q);
    return;
  }
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    // Nothing can be nearer than the ray's start, so the remaining children are skipped.
    if (q.m_closestHitFraction == btScalar(0)) return;
    const btCollisionShape* child = compound->getChildShape(i);
    const btTransform pose = obj->getWorldTransform() * compound->getChildTransform(i);
    if (child->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      if (RayEntersBox(from, to, *static_cast<const btBoxShape*>(child), pose, fraction, normal)) {
        btCollisionWorld::LocalShapeInfo info{-1, i};
        ReportBoxHit(obj, &info, fraction, normal, q);
      }
      continue;
    }
    btVector3 lo, hi;
    child->getAabb(pose, lo, hi);
    // Serves as the limit going in: 1 covers the whole segment. The box check is cheap and spares
    // Bullet's full shape test for children the ray does not come near.
    btScalar param = 1;
    btVector3 ignored;
    if (!btRayAabb(from, to, lo, hi, param, ignored)) continue;
    // Made anew for each child, because it copies the nearest fraction when constructed.
    ChildRayQuery forward(q, i);
    btCollisionWorld::rayTestSingle(fromPose, toPose, obj, child, pose, forward);
  }
}

/// What the world's ray test does, over the whole broadphase, with the exact box test.
struct WorldRay : btBroadphaseRayCallback {
  // Prepares what the broadphase needs for its box tests: the inverse direction, its signs and the
  // ray's length. The two ends must differ, since normalising divides by their distance; the casts
  // here refuse a zero length first.
  WorldRay(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& q) : query(q) {
    fromPose.setIdentity();
    toPose.setIdentity();
    fromPose.setOrigin(a);
    toPose.setOrigin(b);
    btVector3 dir = b - a;
    dir.normalize();
    // An axis the ray does not move along gets a huge finite inverse in place of a division by
    // zero.
    m_rayDirectionInverse[0] = dir[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[0];
    m_rayDirectionInverse[1] = dir[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[1];
    m_rayDirectionInverse[2] = dir[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[2];
    m_signs[0] = m_rayDirectionInverse[0] < 0.0;
    m_signs[1] = m_rayDirectionInverse[1] < 0.0;
    m_signs[2] = m_rayDirectionInverse[2] < 0.0;
    // The unit direction dotted with the whole segment is its length: for (3, 0, 4), 0.6 * 3 + 0.8
    // * 4 = 5.
    m_lambda_max = dir.dot(b - a);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // A hit at the very start cannot be beaten. RayTestNear ends its loop on this false.
    if (query.m_closestHitFraction == btScalar(0)) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (query.needsCollision(obj->getBroadphaseHandle())) RayTestObject(fromPose, toPose, obj, query);
    return true;
  }
  btTransform fromPose, toPose;
  btCollisionWorld::RayResultCallback& query;
};

// Calls the broadphase directly instead of the world's rayTest, so that each object goes through
// RayTestObject and its exact box test.
void RayTestWorld(PhysicsWorld::Impl& w, const btVector3& from, const btVector3& to, RayQuery& q) {
  WorldRay ray(from, to, q);
  w.world->getBroadphase()->rayTest(from, to, ray);
}

/// What the world's ray test does, over the objects gathered round a car's wheels instead
/// of the whole broadphase: the same box test on each object's broadphase box, then the
/// same test against its shape.
void RayTestNear(PhysicsWorld::Impl& w, const btVector3& from, const btVector3& to, RayQuery& q) {
  WorldRay ray(from, to, q);
  for (btBroadphaseProxy* proxy : w.nearWheels) {
    // The casts hold only while the world's broadphase is a btDbvtBroadphase. The box comes from
    // the tree's own leaf, so this loop judges an object by the same bounds as the tree walk.
    const btDbvtVolume& box = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
    btVector3 bounds[2] = {box.Mins(), box.Maxs()};
    btScalar tmin = 1, lambdaMin = 0;
    if (!btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, lambdaMin, ray.m_lambda_max)) continue;
    if (!ray.process(proxy)) return;
  }
}

}  // namespace

// Finds the nearest hit. `direction` must already be a unit vector, because the hit's distance is
// the fraction times the length in metres. `hit` is written only on success.
bool CastRay(PhysicsWorld::Impl& w, const Vec3& origin, const Vec3& direction, float maxDistance,
             uint32_t layerMask, bool hitTriggers, const BodyState* ignore, RaycastHit& hit) {
  float length = std::min(maxDistance, kLongestRay);
  // Written as a negation so that a NaN length is refused along with zero and negative ones.
  if (!(length > 0)) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
  RayQuery q(w, from, to, layerMask, hitTriggers, ignore, false);
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  // The gathered list covers only its own region, so the ray's whole bounding box must fit inside;
  // a ray that sticks out even slightly could miss objects and walks the world instead.
  if (w.nearWheelsSet && w.nearLo.x() <= lo.x() && w.nearLo.y() <= lo.y() && w.nearLo.z() <= lo.z() &&
      hi.x() <= w.nearHi.x() && hi.y() <= w.nearHi.y() && hi.z() <= w.nearHi.z())
    RayTestNear(w, from, to, q);
  else
    RayTestWorld(w, from, to, q);
  if (!q.best) return false;
  // The distance scales with the ray: a 10 m ray hit at fraction 0.25 gives 2.5 m.
  FillHit(hit, *q.best, from.lerp(to, q.m_closestHitFraction), q.normal,
          q.m_closestHitFraction * length, q.tri);
  return true;
}

// --- Layers -----------------------------------------------------------------------------

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= Physics::kMaxLayers) return "";
  return LayerNames()[static_cast<size_t>(layer)];
}

int LayerMask::NameToLayer(std::string_view name) {
  // An empty name would otherwise match the first unnamed slot and return it as a real layer.
  if (name.empty()) return -1;
  // When two layers share a name, the lower number wins.
  for (size_t i = 0; i < LayerNames().size(); ++i)
    if (LayerNames()[i] == name) return static_cast<int>(i);
  return -1;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= Physics::kMaxLayers) {
    Log::Error("Layer {} does not exist; layers are 0 to 31", layer);
    return;
  }
  LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

// Each known name adds the bit of its layer: "Default" (0) and "Water" (4) give 1 | 16 = 17. No
// known names give 0, a mask that matches nothing.
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
  return mask;
}

// --- Settings ---------------------------------------------------------------------------

Vec3 Physics::gravity() { return PhysicsWorld::Get().impl().gravity; }

// Bullet keeps gravity in each rigid body and its world setter passes over sleeping ones, so every
// body has its settings applied again here.
void Physics::SetGravity(const Vec3& g) {
  PhysicsWorld::Impl& w = PhysicsWorld::Get().impl();
  w.gravity = g;
  w.world->setGravity(ToBt(g));
  for (Rigidbody* b : w.bodies) {
    w.ApplyBodySettings(*b);
    // A sleeping body would stay where it is under the new gravity until something touched it.
    // Kinematic bodies are not moved by gravity and are left alone.
    if (b->State()->body && !b->isKinematic()) b->State()->body->activate(true);
  }
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().impl().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) {
  PhysicsWorld::Get().impl().queriesHitTriggers = value;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= kMaxLayers || layerB < 0 || layerB >= kMaxLayers) {
    Log::Error("IgnoreLayerCollision: layers are 0 to 31 (got {} and {})", layerA, layerB);
    return;
  }
  PhysicsWorld::Impl& w = PhysicsWorld::Get().impl();
  // The matrix is kept symmetric by writing both rows. When the layers are equal, both references
  // name the same word and the second write changes nothing.
  uint32_t& a = w.layerMasks[layerA];
  uint32_t& b = w.layerMasks[layerB];
  // True when the layers collided before. It equals `ignore` exactly when the setting changes:
  // colliding and now ignored, or apart and now restored.
  bool was = (a >> layerB) & 1u;
  if (ignore) {
    a &= ~(1u << layerB);
    b &= ~(1u << layerA);
  } else {
    a |= 1u << layerB;
    b |= 1u << layerA;
  }
  if (was == ignore) w.RefilterAll();  // the pairs Bullet already keeps must be re-judged
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  // A layer outside the range is reported as not ignored, without logging.
  if (layerA < 0 || layerA >= kMaxLayers || layerB < 0 || layerB >= kMaxLayers) return false;
  return !PhysicsWorld::Get().impl().LayersCollide(layerA, layerB);
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer >= kMaxLayers) return 0;
  return PhysicsWorld::Get().impl().layerMasks[layer];
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  PhysicsWorld::Impl& w = PhysicsWorld::Get().impl();
  uint64_t x = a.State()->order, y = b.State()->order;
  // The smaller order goes first, so a pair has one key whichever way round it is given: orders 7
  // and 3 become (3, 7).
  auto key = x < y ? std::make_pair(x, y) : std::make_pair(y, x);
  // The list must stay sorted for this binary search; inserting at the position found keeps it so.
  auto it = std::lower_bound(w.ignoredPairs.begin(), w.ignoredPairs.end(), key);
  bool present = it != w.ignoredPairs.end() && *it == key;
  // Already in the wanted state. Leaving here keeps duplicates out of the list and avoids a
  // needless refilter.
  if (ignore == present) return;
  if (ignore)
    w.ignoredPairs.insert(it, key);
  else
    w.ignoredPairs.erase(it);
  // Contacts that already exist were judged under the old rule, so both colliders are filtered
  // again; one not registered in the world has none to judge.
  for (Collider* c : {&a, &b})
    if (c->State()->registered) w.Refilter(*c->State());
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  return PhysicsWorld::Get().impl().IsIgnored(a.State()->order, b.State()->order);
}

// --- Queries ----------------------------------------------------------------------------

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld::Impl& w = FlushedWorld();
  float length = Magnitude(direction);
  if (!(length > 0)) return false;
  // The direction is scaled to unit length, so `maxDistance` and the reported distance are metres
  // whatever length the caller passed.
  return CastRay(w, origin, direction / length, maxDistance, layerMask, HitsTriggers(triggers, w),
                 nullptr, hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

// Walks the whole broadphase every time, without the shortcut CastRay has for rays near the
// wheels. A zero direction or a length that is not positive gives an empty list.
std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  PhysicsWorld::Impl& w = FlushedWorld();
  float dirLength = Magnitude(direction);
  float length = std::min(maxDistance, kLongestRay);
  if (!(dirLength > 0) || !(length > 0)) return out;
  btVector3 from = ToBt(origin), to = ToBt(origin + direction / dirLength * length);
  RayQuery q(w, from, to, layerMask, HitsTriggers(triggers, w), nullptr, true);
  RayTestWorld(w, from, to, q);
  // Equal fractions fall back to creation order, so the result does not depend on the order in
  // which the broadphase visits objects.
  std::sort(q.hits.begin(), q.hits.end(), [](const RayQuery::Hit& a, const RayQuery::Hit& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.c->order < b.c->order;
  });
  out.resize(q.hits.size());
  for (size_t i = 0; i < q.hits.size(); ++i)
    FillHit(out[i], *q.hits[i].c, from.lerp(to, q.hits[i].fraction), q.hits[i].normal,
            q.hits[i].fraction * length, q.hits[i].triangle);
  return out;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
  Vec3 d = end - start;
  float length = Magnitude(d);
  // Points that coincide leave no direction to cast along, so nothing is reported between them.
  if (!(length > 0)) return false;
  return Raycast(start, d / length, hit, length, layerMask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Linecast(start, end, ignored, layerMask, triggers);
}

namespace {
// Shared by both sphere casts. A radius, direction or distance that is not positive finds nothing.
bool SweepSphere(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, bool triggers, bool sceneryOnly) {
  PhysicsWorld::Impl& w = FlushedWorld();
  float dirLength = Magnitude(direction);
  float length = std::min(maxDistance, kLongestRay);
  if (!(dirLength > 0) || !(length > 0) || !(radius > 0)) return false;
  Vec3 dir = direction / dirLength;
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
  SweepQuery q(w, layerMask, triggers, sceneryOnly);
  // The final 0 is the penetration Bullet may allow: none.
  w.world->convexSweepTest(&sphere, from, to, q, 0);
  if (!q.best) return false;
  // The point lies on the surface touched, but the distance is how far the sphere's centre
  // travelled. A sphere of radius 1 sent straight at a wall 10 m away reports 9.
  FillHit(hit, *q.best, q.point, q.normal, q.m_closestHitFraction * length, q.tri);
  return true;
}
}  // namespace

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  return SweepSphere(origin, radius, direction, hit, maxDistance, layerMask,
                     HitsTriggers(triggers, PhysicsWorld::Get().impl()), false);
}

bool Physics::SphereCastScenery(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                                float maxDistance, uint32_t layerMask) {
  return SweepSphere(origin, radius, direction, hit, maxDistance, layerMask, false, true);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  PhysicsWorld::Impl& w = FlushedWorld();
  if (!(radius > 0)) return out;
  btSphereShape sphere(radius);
  // A temporary object that is never added to the world. It only points at the sphere, so both
  // must live until contactTest returns.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapQuery q(w, &query, layerMask, HitsTriggers(triggers, w));
  w.world->contactTest(&query, q);
  std::sort(q.found.begin(), q.found.end(),
            [](const ColliderState* a, const ColliderState* b) { return a->order < b->order; });
  // `unique` drops only neighbouring repeats, so it relies on the sort just above to bring a
  // collider's entries together.
  q.found.erase(std::unique(q.found.begin(), q.found.end()), q.found.end());
  out.reserve(q.found.size());
  for (ColliderState* c : q.found) out.push_back(c->owner);
  return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
  // Gathers and sorts the full list just to see whether it is empty, so it costs as much as
  // OverlapSphere.
  return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::SyncTransforms() { PhysicsWorld::Get().impl().SyncTransforms(); }

}  // namespace cc
