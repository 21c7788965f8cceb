// The physics world: structure (bodies, shapes, joints), the step and the contact reports.
//
// Index
//   1. Set-up and registration
//   2. Structure: attachments, shapes, bodies, joints
//   3. Transforms and the step
//   4. Contacts and callbacks
//   5. Filtering
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/DrawnPoses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WorldImpl.h"

namespace cc {

using namespace physics_detail;

namespace physics_detail {

uint64_t ChainHash(const Transform* t, const Transform* stop) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  for (; t && t != stop; t = t->parent()) {
    mix(reinterpret_cast<uintptr_t>(t));
    mix(t->ChangeCount());
  }
  mix(reinterpret_cast<uintptr_t>(stop));
  return h;
}

uint64_t NextOrder() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace physics_detail

namespace {

// Solid contacts count from this distance on, like a small contact offset: a resting box
// hovers around 0 and would otherwise flicker between touching and not.
constexpr float kContactOffset = 0.01f;
// Triggers report real overlap only; a hair of tolerance keeps flush neighbours quiet.
constexpr float kTriggerOverlap = -1e-4f;
// A body slower than this for two seconds falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

// Runs for contacts with a concave mesh (flagged CF_CUSTOM_MATERIAL_CALLBACK): points on
// the seam between two triangles get the face normal, so a box or a car slides across the
// seam instead of bumping on the edge. The helper ignores the side that is not a triangle.
bool SmoothMeshEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                     const btCollisionObjectWrapper* w1, int part1, int index1) {
  btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  return true;
}

// Convex against convex: the perturbed passes only where one side is scenery (static or
// kinematic), plain passes between two moving bodies.
struct BodyPairCreateFunc : btCollisionAlgorithmCreateFunc {
  explicit BodyPairCreateFunc(btConvexPenetrationDepthSolver* depth) : plain(depth), perturbed(depth) {
    perturbed.m_numPerturbationIterations = 3;
    perturbed.m_minimumPointsPerturbationThreshold = 3;
  }
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override {
    const bool scenery = a->getCollisionObject()->isStaticOrKinematicObject() ||
                         b->getCollisionObject()->isStaticOrKinematicObject();
    return (scenery ? perturbed : plain).CreateCollisionAlgorithm(info, a, b);
  }
  btConvexConvexAlgorithm::CreateFunc plain, perturbed;
};

struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld::Impl* w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world->ObjectsMayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
  const PhysicsWorld::Impl* world;
};

bool SameVec(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameQuat(const Quat& a, const Quat& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

template <class T>
void InsertByOrder(std::vector<T*>& list, T* item, uint64_t order,
                   uint64_t (*orderOf)(const T*)) {
  auto it = std::lower_bound(list.begin(), list.end(), order,
                             [orderOf](const T* x, uint64_t o) { return orderOf(x) < o; });
  list.insert(it, item);
}

uint64_t OrderOfCollider(const Collider* c) { return c->State()->order; }
uint64_t OrderOfBody(const Rigidbody* b) { return b->State()->order; }
uint64_t OrderOfJoint(const Joint* j) { return j->State()->order; }
uint64_t OrderOfState(const ColliderState* s) { return s->order; }
uint64_t OrderOfWheel(const WheelCollider* w) { return w->State()->order; }


/// Builds the Bullet shape for one collider, with the object's scale baked in.
std::unique_ptr<ShapeData> MakeShape(const ShapeBuilder& b, const Vec3& signedScale, bool hull,
                                     const std::string& objectName, bool& invalidLogged) {
  Vec3 s = glm::abs(signedScale);
  auto data = std::make_unique<ShapeData>();
  switch (b.kind) {
    case ShapeKind::None:
      return nullptr;
    case ShapeKind::Box: {
      btVector3 half = ToBt(glm::max(glm::abs(b.size) * s * 0.5f, Vec3(1e-4f)));
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet rounds box corners by the margin; thin boxes need a thinner one.
      btScalar smallest = std::min(half.x(), std::min(half.y(), half.z()));
      box->setMargin(std::min<btScalar>(0.04f, smallest * 0.5f));
      data->shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere: {
      float r = std::max(std::fabs(b.radius) * std::max(s.x, std::max(s.y, s.z)), 1e-4f);
      data->shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ShapeKind::Capsule: {
      int axis = std::clamp(b.axis, 0, 2);
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, s[i]);
      float r = std::max(std::fabs(b.radius) * across, 1e-4f);
      float length = std::fabs(b.height) * s[axis];
      float cylinder = std::max(0.0f, length - 2 * r);
      if (axis == 0)
        data->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        data->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        data->shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ShapeKind::Mesh: {
      const CollisionMesh* mesh = b.mesh;
      if (!mesh || mesh->vertices.empty()) return nullptr;
      const size_t vertexCount = mesh->vertices.size();
      bool valid = mesh->indices.size() % 3 == 0 && vertexCount < 0x7fffffffu;
      for (uint32_t i : mesh->indices)
        if (i >= vertexCount) valid = false;
      if (!valid) {
        if (!invalidLogged)
          Log::Error("MeshCollider on \"{}\": the mesh has bad triangles ({} indices for {} "
                     "vertices); the collider has no shape",
                     objectName, mesh->indices.size(), vertexCount);
        invalidLogged = true;
        return nullptr;
      }
      data->vertices.reserve(vertexCount * 3);
      for (const Vec3& v : mesh->vertices) {
        Vec3 p = v * signedScale;
        data->vertices.insert(data->vertices.end(), {p.x, p.y, p.z});
      }
      if (b.convex || hull || mesh->indices.empty()) {
        auto shape = std::make_unique<btConvexHullShape>(
            data->vertices.data(), static_cast<int>(vertexCount), 3 * sizeof(float));
        shape->optimizeConvexHull();
        shape->setMargin(0.01f);
        data->shape = std::move(shape);
      } else {
        data->indices.assign(mesh->indices.begin(), mesh->indices.end());
        data->triangles = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(data->indices.size() / 3), data->indices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(vertexCount),
            data->vertices.data(), static_cast<int>(3 * sizeof(float)));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(data->triangles.get(), true, true);
        data->edges = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(shape.get(), data->edges.get());
        data->shape = std::move(shape);
        data->concave = true;
      }
      break;
    }
  }
  return data;
}

}  // namespace

int ClampLayer(int layer) { return std::clamp(layer, 0, 31); }

// ---------------------------------------------------------------------------------------
// 1. Set-up and registration
// ---------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  gCalculateCombinedFrictionCallback = &CombineFriction;
  gCalculateCombinedRestitutionCallback = &CombineRestitution;
  gContactAddedCallback = &SmoothMeshEdges;
  config = std::make_unique<btDefaultCollisionConfiguration>();
  // A convex shape resting on the ground mesh gets a full contact patch in one step from
  // three extra perturbed passes per triangle, or it rocks and never falls asleep.
  config->setConvexConvexMultipointIterations(3, 3);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  // Between two moving bodies (hull pieces of cars, loose panels) those passes are most of
  // the collision work of a pile-up of wrecks and their debris, and the contacts build up
  // over a few steps as well: plain passes there. Against scenery (a wall, a ramp) the
  // full patch stays: a crash reads its contact points on the first touch.
  bodyPairDepth = std::make_unique<btGjkEpaPenetrationDepthSolver>();
  bodyPairs = std::make_unique<BodyPairCreateFunc>(bodyPairDepth.get());
  for (int a : {CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE})
    for (int b : {CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE})
      if (a != BOX_SHAPE_PROXYTYPE || b != BOX_SHAPE_PROXYTYPE)  // boxes meet boxes in closed form
        dispatcher->registerCollisionCreateFunc(a, b, bodyPairs.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                    solver.get(), config.get());
  filter = std::make_unique<PairFilter>(this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  world->setGravity(ToBt(gravity));
  // Static scenery is refreshed by hand when it moves; re-boxing every static each step
  // would cost more than the whole solve on a big level.
  world->setForceUpdateAllAabbs(false);
  for (uint32_t& m : layerMasks) m = 0xFFFFFFFFu;
  // Room for a busy level's touching pairs, so a step with more of them than before
  // allocates nothing.
  pairs.reserve(256);
  nextPairs.reserve(256);
  // And for what lies round a car's wheels: a whole pile-up's worth.
  nearWheels.reserve(256);
  samples.reserve(1024);
  events.reserve(512);
  // Every component of both objects of a contact hears it: a car has a few dozen.
  receivers.reserve(128);
  spareContacts.reserve(512);
  for (int i = 0; i < 128; ++i) {
    spareContacts.emplace_back();
    spareContacts.back().reserve(8);
  }
}

void PhysicsWorld::Impl::RecycleContacts(PairState& p) {
  for (Collision* rec : {&p.forA, &p.forB}) {
    if (rec->contacts.capacity() == 0) continue;
    rec->contacts.clear();
    spareContacts.push_back(std::move(rec->contacts));
    rec->contacts = {};
  }
}

void PhysicsWorld::Impl::TakeSpareContacts(PairState& p) {
  for (Collision* rec : {&p.forA, &p.forB}) {
    if (spareContacts.empty()) return;
    rec->contacts = std::move(spareContacts.back());
    spareContacts.pop_back();
    rec->contacts.reserve(8);  // a pair of compound bodies touches at a few points
  }
}

PhysicsWorld::Impl::~Impl() {
  // Components normally leave before the world; anything still here is detached.
  for (Joint* j : joints) {
    DropJoint(*j->State());
    j->State()->registered = false;
  }
  for (Collider* c : colliders) {
    ColliderState& st = *c->State();
    RemoveOwnObject(st);
    st.body = nullptr;
    st.registered = false;
    st.shape.reset();
  }
  for (Rigidbody* b : bodies) {
    BodyState& st = *b->State();
    if (st.body) world->removeRigidBody(st.body.get());
    st.body.reset();
    st.compound.reset();
    st.children.clear();
    st.triggers.clear();
    st.wheels.clear();
    st.indexed.clear();
    st.registered = false;
  }
  world.reset();
}

PhysicsWorld::PhysicsWorld() : self(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
  Engine& engine = Engine::Get();
  if (PhysicsWorld* w = engine.GetSystem<PhysicsWorld>()) return *w;
  PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
  DrawnPoses::Get();  // receives the moved bodies after every step
  return *world;
}

PhysicsWorld* PhysicsWorld::Find() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<PhysicsWorld>();
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  s.steps = self->steps;
  s.bodies = static_cast<int>(self->bodies.size());
  s.colliders = static_cast<int>(self->colliders.size());
  for (const auto& p : self->pairs) (p.trigger ? s.triggerPairs : s.touchingPairs)++;
  return s;
}

void PhysicsWorld::Add(Collider& c) {
  Impl& w = *self;
  ColliderState& st = *c.State();
  if (st.registered) return;
  st.registered = true;
  st.body = nullptr;
  st.layer = ClampLayer(c.gameObject().layer);
  InsertByOrder(w.colliders, &c, st.order, &OrderOfCollider);
  w.attachmentsDirty = true;
  w.MarkShape(st);
}

void PhysicsWorld::Remove(Collider& c) {
  Impl& w = *self;
  ColliderState& st = *c.State();
  if (!st.registered) return;
  st.registered = false;
  w.PurgePairs(st.order);
  w.Detach(st);
  // The shape stays with the collider: switched on again unchanged, it is used as it is.
  // The body's compound may still point at it until the body is rebuilt (the next step or
  // query); a collider destroyed before that hands it to the retired list.
  st.shapeKept = st.shape != nullptr;
  w.structureDirty = true;
  w.colliders.erase(std::find(w.colliders.begin(), w.colliders.end(), &c));
}

void PhysicsWorld::Add(Rigidbody& b) {
  Impl& w = *self;
  BodyState& st = *b.State();
  if (st.registered) return;
  st.registered = true;
  InsertByOrder(w.bodies, &b, st.order, &OrderOfBody);
  w.MarkBody(st);
  w.attachmentsDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& b) {
  Impl& w = *self;
  BodyState& st = *b.State();
  if (!st.registered) return;
  st.registered = false;
  for (Joint* j : w.joints) {
    JointState& js = *j->State();
    if (js.bodyA == &st || js.bodyB == &st) {
      w.DropJoint(js);
      js.dirty = true;
    }
  }
  // Its colliders become static scenery or join a body higher up at the next step.
  auto release = [&](ColliderState* c) {
    w.RemoveOwnObject(*c);
    c->body = nullptr;
    c->childIndex = -1;
    w.MarkShape(*c);
  };
  for (ColliderState* c : st.children) release(c);
  for (ColliderState* c : st.triggers) release(c);
  for (WheelCollider* wheel : st.wheels) release(wheel->State());
  st.children.clear();
  st.triggers.clear();
  st.wheels.clear();
  if (st.body) {
    b.pendingVelocity = ToVec(st.body->getLinearVelocity());
    b.pendingAngularVelocity = ToVec(st.body->getAngularVelocity());
    w.ForgetNear();
    w.world->removeRigidBody(st.body.get());
  }
  st.body.reset();
  st.compound.reset();
  st.indexed.clear();
  st.rebuild = true;
  w.attachmentsDirty = true;
  w.structureDirty = true;
  w.bodies.erase(std::find(w.bodies.begin(), w.bodies.end(), &b));
}

void PhysicsWorld::Add(Joint& j) {
  Impl& w = *self;
  JointState& st = *j.State();
  if (st.registered) return;
  st.registered = true;
  st.dirty = true;
  w.structureDirty = true;
  InsertByOrder(w.joints, &j, st.order, &OrderOfJoint);
}

void PhysicsWorld::Remove(Joint& j) {
  Impl& w = *self;
  JointState& st = *j.State();
  if (!st.registered) return;
  st.registered = false;
  w.DropJoint(st);
  w.joints.erase(std::find(w.joints.begin(), w.joints.end(), &j));
}

// ---------------------------------------------------------------------------------------
// 2. Structure: attachments, shapes, bodies, joints
// ---------------------------------------------------------------------------------------

BodyState* PhysicsWorld::Impl::FindBodyFor(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>())
      if (rb->State()->registered) return rb->State();
  return nullptr;
}

void PhysicsWorld::Impl::Flush() {
  if (attachmentsDirty || structureDirty) ForgetNear();
  if (attachmentsDirty) ReattachAll();
  if (!structureDirty) return;
  structureDirty = false;
  for (Collider* c : colliders)
    if (c->State()->shapeDirty) BuildShape(*c);
  for (Rigidbody* b : bodies)
    if (b->State()->rebuild) RebuildBody(*b);
  for (Joint* j : joints)
    if (j->State()->dirty && !j->State()->broken) BuildJoint(*j);
  retired.clear();
}

void PhysicsWorld::Impl::ReattachAll() {
  attachmentsDirty = false;
  for (Collider* c : colliders) {
    ColliderState& st = *c->State();
    BodyState* now = FindBodyFor(*c);
    if (now == st.body) continue;
    Detach(st);
    st.body = now;
    Attach(st);
    MarkShape(st);
  }
}

void PhysicsWorld::Impl::Detach(ColliderState& st) {
  RemoveOwnObject(st);
  if (BodyState* b = st.body) {
    auto drop = [&](auto& list, auto* item) {
      auto it = std::find(list.begin(), list.end(), item);
      if (it != list.end()) list.erase(it);
    };
    drop(b->children, &st);
    drop(b->triggers, &st);
    if (st.wheel) drop(b->wheels, static_cast<WheelCollider*>(st.owner));
    MarkBody(*b);
  }
  st.body = nullptr;
  st.childIndex = -1;
}

void PhysicsWorld::Impl::Attach(ColliderState& st) {
  BodyState* b = st.body;
  if (!b) return;
  if (st.wheel)
    InsertByOrder(b->wheels, static_cast<WheelCollider*>(st.owner), st.order, &OrderOfWheel);
  else if (st.owner->isTrigger())
    InsertByOrder(b->triggers, &st, st.order, &OrderOfState);
  else
    InsertByOrder(b->children, &st, st.order, &OrderOfState);
  MarkBody(*b);
}

void PhysicsWorld::Impl::Refresh(ColliderState& st) {
  BodyState* b = st.body;
  Detach(st);
  st.body = b;
  Attach(st);
  MarkShape(st);
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderState& st) {
  if (!st.object) return;
  btVector3 lo, hi;
  st.object->getCollisionShape()->getAabb(st.object->getWorldTransform(), lo, hi);
  ForgetNear();
  world->removeCollisionObject(st.object.get());
  st.object.reset();
  // Bodies resting on scenery that vanished must not hang in the air asleep.
  WakeRegion(lo, hi);
}

void PhysicsWorld::Impl::UpdateColliderPose(ColliderState& st) const {
  const Transform& ct = st.owner->transform();
  if (st.body) {
    const Transform* bt = &st.body->owner->transform();
    Vec3 p{0, 0, 0}, s{1, 1, 1};
    Quat q{1, 0, 0, 0};
    for (const Transform* t = &ct; t && t != bt; t = t->parent()) {
      p = t->localPosition() + t->localRotation() * (t->localScale() * p);
      q = t->localRotation() * q;
      s = t->localScale() * s;
    }
    Vec3 bodyScale = bt->lossyScale();
    st.relPosition = bodyScale * p;
    st.relRotation = q;
    st.relScale = bodyScale * s;
    st.chainHash = ChainHash(&ct, bt);
  } else {
    st.relPosition = ct.position();
    st.relRotation = ct.rotation();
    st.relScale = ct.lossyScale();
    st.chainHash = ChainHash(&ct, nullptr);
  }
}

btTransform PhysicsWorld::Impl::ObjectWorldTransform(const ColliderState& st) const {
  btTransform rel = MakeTransform(st.relPosition, st.relRotation) * st.shapeOffset;
  if (st.body && st.body->body) return BodyOrigin(*st.body) * rel;
  return rel;
}

void PhysicsWorld::Impl::BuildShape(Collider& c) {
  ColliderState& st = *c.State();
  st.shapeDirty = false;
  RemoveOwnObject(st);
  const bool kept = st.shapeKept;
  st.shapeKept = false;
  const Vec3 oldScale = st.builtScale;
  UpdateColliderPose(st);
  st.builtScale = st.relScale;
  st.layer = ClampLayer(c.gameObject().layer);
  if (st.wheel) {
    if (st.shape) retired.push_back(std::move(st.shape));
    return;
  }
  if (st.body && !c.isTrigger()) MarkBody(*st.body);

  ShapeBuilder builder;
  c.BuildShape(builder);
  bool movingBody = st.body && !st.body->owner->isKinematic() && !c.isTrigger();
  const bool hull = movingBody && builder.kind == ShapeKind::Mesh && !builder.convex;
  const bool reuse = kept && st.shape && builder == st.builtFrom && hull == st.builtAsHull &&
                     st.relScale == oldScale;
  if (!reuse) {
    if (st.shape) retired.push_back(std::move(st.shape));
    st.builtAsHull = hull;
    st.builtFrom = builder;
    st.shape = MakeShape(builder, st.relScale, st.builtAsHull, c.gameObject().name,
                         st.invalidMeshLogged);
  }
  st.shapeOffset = btTransform(btQuaternion::getIdentity(), ToBt(builder.center * st.relScale));
  if (!st.shape) return;
  if (st.body && !c.isTrigger()) return;  // lives in the body's compound

  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(st.shape->shape.get());
  object->setUserPointer(&st);
  object->setUserIndex(kTagCollider);
  int flags = st.body ? btCollisionObject::CF_KINEMATIC_OBJECT
                      : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (st.shape->edges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  object->setCollisionFlags(flags);
  object->setFriction(c.material().friction);
  object->setRestitution(c.material().bounciness);
  object->setWorldTransform(ObjectWorldTransform(st));
  object->setInterpolationWorldTransform(object->getWorldTransform());
  // Riding triggers must keep testing while their body sleeps; scenery sleeps for good.
  object->forceActivationState(st.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  ForgetNear();
  world->addCollisionObject(object.get(), btBroadphaseProxy::AllFilter,
                            btBroadphaseProxy::AllFilter);
  st.object = std::move(object);
  btVector3 lo, hi;
  st.object->getCollisionShape()->getAabb(st.object->getWorldTransform(), lo, hi);
  WakeRegion(lo, hi);
}

void PhysicsWorld::Impl::RebuildBody(Rigidbody& rb) {
  BodyState& st = *rb.State();
  st.rebuild = false;
  Transform& t = rb.transform();
  // A transform moved since the last sync (a teleport in the same frame as a shape change)
  // wins over the body's old pose; otherwise the rebuild would undo the move.
  const bool movedByTransform = st.body && ChainHash(&t, nullptr) != st.chainHash;
  btTransform origin = st.body && !movedByTransform ? BodyOrigin(st) : MakeTransform(t.position(), t.rotation());
  btVector3 linear = st.body ? st.body->getLinearVelocity() : ToBt(rb.pendingVelocity);
  btVector3 angular = st.body ? st.body->getAngularVelocity() : ToBt(rb.pendingAngularVelocity);
  ForgetNear();
  if (st.body) world->removeRigidBody(st.body.get());
  st.scale = t.lossyScale();

  // Children, with their poses relative to the body origin.
  std::vector<btTransform>& locals = rebuildLocals;
  locals.clear();
  Vec3 weighted{0, 0, 0};
  float volume = 0;
  st.hasConcaveChild = false;
  for (ColliderState* c : st.children) {
    UpdateColliderPose(*c);
    if (!SameVec(c->relScale, c->builtScale) ||
        c->builtAsHull != (!rb.isKinematic() && c->shape && c->shape->concave)) {
      // Scale or kinematic state changed since the shape was built: rebuild it first.
      if (c->shape) retired.push_back(std::move(c->shape));
      ShapeBuilder builder;
      c->owner->BuildShape(builder);
      c->builtScale = c->relScale;
      c->builtFrom = builder;
      c->shapeKept = false;
      c->builtAsHull = !rb.isKinematic() && builder.kind == ShapeKind::Mesh && !builder.convex;
      c->shape = MakeShape(builder, c->relScale, c->builtAsHull, c->owner->gameObject().name,
                           c->invalidMeshLogged);
      c->shapeOffset =
          btTransform(btQuaternion::getIdentity(), ToBt(builder.center * c->relScale));
      c->shapeDirty = false;
    }
    btTransform local = MakeTransform(c->relPosition, c->relRotation) * c->shapeOffset;
    locals.push_back(local);
    if (!c->shape) continue;
    if (c->shape->concave) st.hasConcaveChild = true;
    btVector3 lo, hi;
    c->shape->shape->getAabb(local, lo, hi);
    btVector3 size = hi - lo;
    float v = std::max(size.x() * size.y() * size.z(), 1e-9f);
    weighted += ToVec((lo + hi) * 0.5f) * v;
    volume += v;
  }
  if (rb.customCentreOfMass)
    st.com = rb.customCentre * st.scale;
  else
    st.com = volume > 0 ? weighted / volume : Vec3(0, 0, 0);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(st.children.size()));
  btTransform shift(btQuaternion::getIdentity(), ToBt(-st.com));
  st.indexed.clear();
  for (size_t i = 0; i < st.children.size(); ++i) {
    ColliderState* c = st.children[i];
    c->childIndex = -1;
    if (!c->shape) continue;
    c->childIndex = static_cast<int>(st.indexed.size());
    st.indexed.push_back(c);
    compound->addChildShape(shift * locals[i], c->shape->shape.get());
  }

  // A body of one collider sitting exactly on its centre of mass (a crate, a barrel, a
  // ball) uses the shape itself: no compound to walk in every contact test, and the exact
  // inertia of the primitive instead of its box's.
  btCollisionShape* shape = compound.get();
  if (compound->getNumChildShapes() == 1) {
    const btTransform& only = compound->getChildTransform(0);
    if (only.getOrigin() == btVector3(0, 0, 0) && only.getBasis() == btMatrix3x3::getIdentity())
      shape = compound->getChildShape(0);
  }
  float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass(), 1e-6f);
  btVector3 inertia(0, 0, 0);
  if (!rb.isKinematic()) {
    // (A moving body never holds a concave child: BuildShape makes it a hull.)
    if (compound->getNumChildShapes() > 0)
      shape->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(mass, mass, mass) * 0.1f;
  }
  if (!st.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    st.body = std::make_unique<btRigidBody>(info);
  } else {
    st.body->setCollisionShape(shape);
    st.body->setMassProps(mass, inertia);
  }
  st.compound = std::move(compound);
  btRigidBody& body = *st.body;
  body.setUserPointer(&st);
  body.setUserIndex(kTagBody);
  body.setCenterOfMassTransform(origin * btTransform(btQuaternion::getIdentity(), ToBt(st.com)));
  body.setLinearVelocity(rb.isKinematic() ? btVector3(0, 0, 0) : linear);
  body.setAngularVelocity(rb.isKinematic() ? btVector3(0, 0, 0) : angular);
  st.layer = ClampLayer(rb.gameObject().layer);
  ApplyBodySettings(rb);
  ForgetNear();
  world->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  ApplyBodySettings(rb);  // addRigidBody resets gravity
  body.updateInertiaTensor();
  if (!rb.isKinematic()) body.activate(true);  // its shape or mass changed under it
  if (!rb.isKinematic()) {
    // Pushes given before the body existed: a moment about the world origin becomes a
    // torque about the centre of mass.
    const btVector3 centre = body.getCenterOfMassPosition();
    const btVector3 force = ToBt(rb.pendingForce), impulse = ToBt(rb.pendingImpulse);
    if (!force.isZero()) {
      body.applyCentralForce(force);
      body.applyTorque(ToBt(rb.pendingForceMoment) - centre.cross(force));
    }
    if (!impulse.isZero()) {
      body.applyCentralImpulse(impulse);
      body.applyTorqueImpulse(ToBt(rb.pendingImpulseMoment) - centre.cross(impulse));
    }
  }
  rb.pendingForce = rb.pendingForceMoment = rb.pendingImpulse = rb.pendingImpulseMoment = Vec3(0);
  st.chainHash = ChainHash(&t, nullptr);
  UpdateRidingTriggers(st);
  MarkJointsOf(&st);
}

void PhysicsWorld::Impl::ApplyBodySettings(Rigidbody& rb) {
  BodyState& st = *rb.State();
  if (!st.body) return;
  btRigidBody& body = *st.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (rb.isKinematic())
    body.forceActivationState(DISABLE_DEACTIVATION);
  else if (body.getActivationState() == DISABLE_DEACTIVATION)
    body.forceActivationState(ACTIVE_TAG);
  uint32_t c = rb.constraints();
  using RC = RigidbodyConstraints;
  body.setLinearFactor(btVector3((c & RC::kFreezePositionX) ? 0 : 1,
                                 (c & RC::kFreezePositionY) ? 0 : 1,
                                 (c & RC::kFreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3((c & RC::kFreezeRotationX) ? 0 : 1,
                                  (c & RC::kFreezeRotationY) ? 0 : 1,
                                  (c & RC::kFreezeRotationZ) ? 0 : 1));
  // Bullet integrates the velocity as it stands: the frozen axes must not hold any.
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!rb.useGravity()) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  body.setFlags(bodyFlags);
  body.setGravity(rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
  body.setDamping(0, 0);  // drag is applied by the world each step (see PreStep)
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  const PhysicsMaterial& m =
      st.children.empty() ? PhysicsMaterial{} : st.children.front()->owner->material();
  body.setFriction(m.friction);
  body.setRestitution(m.bounciness);
  if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous &&
      st.compound && st.compound->getNumChildShapes() > 0) {
    btVector3 lo, hi;
    st.compound->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    float r = std::max(0.01f, std::min(half.x(), std::min(half.y(), half.z())));
    body.setCcdMotionThreshold(r * 0.5f);
    body.setCcdSweptSphereRadius(r * 0.8f);
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
}

void PhysicsWorld::Impl::UpdateRidingTriggers(BodyState& b) {
  if (!b.body) return;
  for (ColliderState* c : b.triggers) {
    if (!c->object) continue;
    c->object->setWorldTransform(ObjectWorldTransform(*c));
    c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
  }
}

void PhysicsWorld::Impl::MarkJointsOf(const BodyState* b) {
  for (Joint* j : joints) {
    JointState& js = *j->State();
    if (js.bodyA == b || js.bodyB == b || (!js.constraint && !js.broken)) {
      js.dirty = true;
      structureDirty = true;
    }
  }
}

void PhysicsWorld::Impl::DropJoint(JointState& js) {
  if (js.constraint) world->removeConstraint(js.constraint.get());
  js.constraint.reset();
  js.bodyA = js.bodyB = nullptr;
}

void PhysicsWorld::Impl::BuildJoint(Joint& j) {
  JointState& js = *j.State();
  js.dirty = false;
  DropJoint(js);
  Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
  if (!own || !own->State()->registered || !own->State()->body) return;
  Rigidbody* other = j.connectedBody();
  if (other && (!other->State()->registered || !other->State()->body)) return;
  if (other == own) return;
  BodyState& a = *own->State();
  BodyState* b = other ? other->State() : nullptr;

  btTransform originA = BodyOrigin(a);
  if (!js.framesSet) {
    // Frames are fixed when the joint is first made, so the hinge angle starts at 0 and a
    // rebuild (a body's centre of mass moved) does not shift the pivot.
    Transform& t = j.transform();
    btVector3 pivotWorld = ToBt(t.TransformPoint(j.anchor()));
    Vec3 axisLocal{1, 0, 0};
    if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) axisLocal = hinge->axis();
    btVector3 axisWorld = ToBt(Normalized(t.TransformDirection(axisLocal)));
    if (axisWorld.length2() < 1e-12f) axisWorld = btVector3(1, 0, 0);
    btVector3 x, y;
    btPlaneSpace1(axisWorld, x, y);
    btMatrix3x3 basis(x.x(), y.x(), axisWorld.x(), x.y(), y.y(), axisWorld.y(), x.z(), y.z(),
                      axisWorld.z());
    btTransform frameWorld(basis, pivotWorld);
    js.frameA = originA.inverse() * frameWorld;
    js.toWorld = b == nullptr;
    js.frameB = b ? BodyOrigin(*b).inverse() * frameWorld : frameWorld;
    js.framesSet = true;
  }
  btTransform toComA(btQuaternion::getIdentity(), ToBt(-a.com));
  btTransform frameA = toComA * js.frameA;
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  btTransform frameB = b ? btTransform(btQuaternion::getIdentity(), ToBt(-b->com)) * js.frameB
                         : js.frameB;
  auto hinge = std::make_unique<btHingeConstraint>(*a.body, bodyB, frameA, frameB, false);
  hinge->setJointFeedback(&js.feedback);
  hinge->enableFeedback(true);
  js.sign = 1.0f;
  if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
    if (h->useLimits()) {
      const JointLimits& l = h->limits();
      float lo = std::min(l.min, l.max) * kDeg2Rad, hi = std::max(l.min, l.max) * kDeg2Rad;
      float bounce = Clamp01(l.bounciness);  // Bullet reads the relaxation as the bounce
      if (js.sign > 0)
        hinge->setLimit(lo, hi, 0.9f, 0.3f, bounce);
      else
        hinge->setLimit(-hi, -lo, 0.9f, 0.3f, bounce);
    } else {
      hinge->setLimit(1, -1);  // low above high: no limit
    }
    if (h->useMotor())
      hinge->enableAngularMotor(true, js.sign * h->motor().targetVelocity * kDeg2Rad,
                                std::max(0.0f, h->motor().force) * stepDt);
  }
  world->addConstraint(hinge.get(), !j.enableCollision());
  js.constraint = std::move(hinge);
  js.bodyA = &a;
  js.bodyB = b;
  a.body->activate(true);
  if (b) b->body->activate(true);
}

void PhysicsWorld::Impl::WakeRegion(const btVector3& aabbMin, const btVector3& aabbMax) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (obj->getUserIndex() == kTagBody && !obj->isStaticOrKinematicObject()) obj->activate(true);
      return true;
    }
  } waker;
  btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase->aabbTest(aabbMin - pad, aabbMax + pad, waker);
}

void PhysicsWorld::Impl::Refilter(ColliderState& st) {
  st.layer = ClampLayer(st.owner->gameObject().layer);
  if (st.object) {
    ForgetNear();
    world->removeCollisionObject(st.object.get());
    world->addCollisionObject(st.object.get(), btBroadphaseProxy::AllFilter,
                              btBroadphaseProxy::AllFilter);
  } else if (st.body) {
    RefilterBody(*st.body);
  }
}

void PhysicsWorld::Impl::RefilterBody(BodyState& st) {
  st.layer = ClampLayer(st.owner->gameObject().layer);
  for (ColliderState* c : st.children) c->layer = ClampLayer(c->owner->gameObject().layer);
  if (!st.body) return;
  ForgetNear();
  world->removeRigidBody(st.body.get());
  world->addRigidBody(st.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  ApplyBodySettings(*st.owner);
  st.body->activate(true);
}

void PhysicsWorld::Impl::RefilterAll() {
  for (Collider* c : colliders)
    if (c->State()->object) Refilter(*c->State());
  for (Rigidbody* b : bodies) RefilterBody(*b->State());
}

// ---------------------------------------------------------------------------------------
// 3. Transforms and the step
// ---------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  Impl& w = *self;
  if (dt <= 0) return;
  w.stepDt = dt;
  w.Flush();
  w.SyncTransforms();
  w.PreStep(dt);
  // One solver step of exactly dt: the engine owns the fixed-step clock.
  w.world->stepSimulation(dt, 0, dt);
  ++w.steps;
  w.LimitSpeeds();
  w.WritePoses();
  w.CheckJoints(dt);
  w.GatherContacts();
  w.Dispatch();
}

// A body that game code puts somewhere new (a car reset to its start, righted or sent to
// its target point) takes the bodies hanging on its joints with it: a panel left behind
// on its hinge would be yanked across the gap by the solver in one step, hundreds of metres
// a second, and thrown off when the hinge breaks. Carried bodies keep their place relative
// to the body that moved and take its motion, so the joint holds as it was.
void PhysicsWorld::Impl::CarryJointedBodies() {
  if (teleports.empty()) return;
  ++teleportMark;
  if (teleportMark == 0) ++teleportMark;
  for (auto& [st, move] : teleports) st->teleportMark = teleportMark;
  // Walk out along the joints from each moved body; a body moved by game code itself, or
  // already carried, keeps where it is.
  for (size_t i = 0; i < teleports.size(); ++i) {
    BodyState* from = teleports[i].first;
    const btTransform move = teleports[i].second;
    for (Joint* j : joints) {
      JointState& js = *j->State();
      if (js.broken || !js.constraint || !js.bodyA || !js.bodyB) continue;
      BodyState* other = js.bodyA == from ? js.bodyB : js.bodyB == from ? js.bodyA : nullptr;
      if (!other || other->teleportMark == teleportMark || !other->body || other->owner->isKinematic()) continue;
      other->teleportMark = teleportMark;
      btRigidBody& carried = *other->body;
      const btRigidBody& carrier = *from->body;
      carried.setCenterOfMassTransform(move * carried.getCenterOfMassTransform());
      carried.setLinearVelocity(carrier.getVelocityInLocalPoint(carried.getCenterOfMassPosition() -
                                                                carrier.getCenterOfMassPosition()));
      carried.setAngularVelocity(carrier.getAngularVelocity());
      carried.activate(true);
      if (btBroadphaseProxy* proxy = carried.getBroadphaseHandle())
        world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
      // Drawn from where it lands, like the body that carried it.
      other->jumped = true;
      teleports.emplace_back(other, move);
    }
  }
  teleports.clear();
}

void PhysicsWorld::Impl::SyncTransforms() {
  ForgetNear();
  Flush();
  for (Rigidbody* rb : bodies) {
    BodyState& st = *rb->State();
    if (!st.body) continue;
    Transform& t = rb->transform();
    uint64_t h = ChainHash(&t, nullptr);
    bool moved = h != st.chainHash;
    if (moved && !SameVec(t.lossyScale(), st.scale)) MarkBody(st);
    if (ClampLayer(rb->gameObject().layer) != st.layer) RefilterBody(st);
    if (!moved && !st.hasMovePosition && !st.hasMoveRotation) continue;
    btTransform origin = BodyOrigin(st);
    Vec3 p = moved ? t.position() : ToVec(origin.getOrigin());
    Quat q = moved ? t.rotation() : ToQuat(origin.getRotation());
    if (st.hasMovePosition) p = st.movePosition;
    if (st.hasMoveRotation) q = st.moveRotation;
    if (st.hasMovePosition || st.hasMoveRotation) {
      st.kinematicTarget = true;
      st.jumped = !rb->isKinematic();
    }
    st.hasMovePosition = st.hasMoveRotation = false;
    btTransform target = MakeTransform(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(st.com));
    if (rb->isKinematic()) {
      // Bullet derives the kinematic velocity from this move, so the body pushes properly.
      st.body->setWorldTransform(target);
    } else {
      const btTransform before = st.body->getCenterOfMassTransform();
      st.body->setCenterOfMassTransform(target);
      st.body->activate(true);
      if (!joints.empty()) teleports.emplace_back(&st, target * before.inverse());
    }
    st.chainHash = h;
  }
  CarryJointedBodies();
  for (Collider* c : colliders) {
    ColliderState& st = *c->State();
    if (ClampLayer(c->gameObject().layer) != st.layer) Refilter(st);
    const Transform* stop = st.body ? &st.body->owner->transform() : nullptr;
    if (ChainHash(&c->transform(), stop) == st.chainHash) continue;
    if (FindBodyFor(*c) != st.body) {
      attachmentsDirty = true;
      continue;
    }
    Vec3 oldP = st.relPosition, oldS = st.relScale;
    Quat oldQ = st.relRotation;
    UpdateColliderPose(st);
    bool scaleChanged = !SameVec(st.relScale, st.builtScale);
    bool poseChanged = !SameVec(oldP, st.relPosition) || !SameQuat(oldQ, st.relRotation) ||
                       !SameVec(oldS, st.relScale);
    if (scaleChanged) {
      MarkShape(st);
    } else if (poseChanged) {
      if (st.body && !c->isTrigger()) {
        MarkBody(*st.body);
      } else if (st.object) {
        btVector3 lo, hi;
        st.object->getCollisionShape()->getAabb(st.object->getWorldTransform(), lo, hi);
        st.object->setWorldTransform(ObjectWorldTransform(st));
        st.object->setInterpolationWorldTransform(st.object->getWorldTransform());
        world->updateSingleAabb(st.object.get());
        WakeRegion(lo, hi);
        st.object->getCollisionShape()->getAabb(st.object->getWorldTransform(), lo, hi);
        WakeRegion(lo, hi);
      }
    }
  }
  Flush();
  for (Rigidbody* rb : bodies) UpdateRidingTriggers(*rb->State());
}

namespace {

struct NearWheels : btBroadphaseAabbCallback {
  NearWheels(std::vector<btBroadphaseProxy*>& list, const BodyState* own) : found(list), body(own) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The car's own body: its wheels always cast through it.
    if (!body || !(obj->getUserIndex() == kTagBody && obj->getUserPointer() == body))
      found.push_back(const_cast<btBroadphaseProxy*>(proxy));
    return true;
  }
  std::vector<btBroadphaseProxy*>& found;
  const BodyState* body;
};

}  // namespace

void PhysicsWorld::Impl::GatherNear(const btVector3& lo, const btVector3& hi, const BodyState* skip) {
  ForgetNear();
  // A little slack, so the rays' own rounding never puts one outside the box.
  const btVector3 slack(0.01f, 0.01f, 0.01f);
  nearLo = lo - slack;
  nearHi = hi + slack;
  NearWheels gather(nearWheels, skip);
  broadphase->aabbTest(nearLo, nearHi, gather);
  nearWheelsSet = true;
}

void PhysicsWorld::Impl::GatherNearWheels(const BodyState& body) {
  int casting = 0;
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};
  for (WheelCollider* wheel : body.wheels) {
    if (!wheel->IsActiveAndEnabled()) continue;
    Vec3 from, to;
    wheel->GroundRay(from, to);
    if (casting++ == 0) lo = hi = from;
    lo = glm::min(glm::min(lo, from), to);
    hi = glm::max(glm::max(hi, from), to);
  }
  if (casting > 0) GatherNear(ToBt(lo), ToBt(hi), &body);
}

namespace Physics {

RaysWithin::RaysWithin(const Vec3& lo, const Vec3& hi) {
  PhysicsWorld::Impl& w = PhysicsWorld::Get().impl();
  w.Flush();  // what a query builds first
  w.GatherNear(ToBt(glm::min(lo, hi)), ToBt(glm::max(lo, hi)), nullptr);
}

RaysWithin::~RaysWithin() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().ForgetNear();
}

}  // namespace Physics

void PhysicsWorld::Impl::PreStep(float dt) {
  for (Rigidbody* rb : bodies) {
    BodyState& st = *rb->State();
    if (st.wheels.empty()) continue;
    // A wheel's forces move nothing until the solver runs, so one gathering of what lies
    // round the car serves all of its wheels.
    if (st.wheels.size() > 1) GatherNearWheels(st);
    for (WheelCollider* wheel : st.wheels)
      if (wheel->IsActiveAndEnabled()) wheel->Simulate(dt);
    ForgetNear();
  }
  for (Joint* j : joints) {
    auto* h = dynamic_cast<HingeJoint*>(j);
    JointState& js = *j->State();
    if (!h || !js.constraint || !h->useMotor()) continue;
    const JointMotor& m = h->motor();
    bool drive = true;
    if (m.freeSpin) {
      // A free-spinning motor only pushes toward its target speed; it never brakes.
      float v = h->velocity();
      drive = m.targetVelocity >= 0 ? v < m.targetVelocity : v > m.targetVelocity;
    }
    js.constraint->enableAngularMotor(drive, js.sign * m.targetVelocity * kDeg2Rad,
                                      std::max(0.0f, m.force) * dt);
  }
  for (Rigidbody* rb : bodies) {
    BodyState& st = *rb->State();
    if (!st.body) continue;
    btRigidBody& body = *st.body;
    if (!rb->isKinematic() && body.isActive()) {
      // Drag as the game tunes it: v ← v / (1 + drag × dt) each step.
      btVector3 v = body.getLinearVelocity() / (1.0f + rb->drag() * dt);
      btVector3 w = body.getAngularVelocity() / (1.0f + rb->angularDrag() * dt);
      float spin = w.length();
      if (spin > rb->maxAngularVelocity() && spin > 0) w *= rb->maxAngularVelocity() / spin;
      body.setLinearVelocity(v);
      body.setAngularVelocity(w);
    }
    st.preVelocity = ToVec(body.getLinearVelocity());
    st.preAngularVelocity = ToVec(body.getAngularVelocity());
  }
}

void PhysicsWorld::Impl::LimitSpeeds() {
  for (Rigidbody* rb : bodies) {
    BodyState& st = *rb->State();
    if (!st.body || rb->isKinematic() || std::isinf(rb->maxLinearVelocity())) continue;
    const btVector3 v = st.body->getLinearVelocity();
    const float limit = rb->maxLinearVelocity();
    if (v.length2() > limit * limit) st.body->setLinearVelocity(v * (limit / v.length()));
  }
}

void PhysicsWorld::Impl::WritePoses() {
  written.clear();
  bool nested = false;
  for (Rigidbody* rb : bodies) {
    BodyState& st = *rb->State();
    if (!st.body) continue;
    bool write = st.kinematicTarget || (!rb->isKinematic() && st.body->isActive());
    st.kinematicTarget = false;
    if (rb->isKinematic()) st.preVelocity = ToVec(st.body->getLinearVelocity());
    if (!write) continue;
    int depth = 0;
    for (const Transform* t = rb->transform().parent(); t; t = t->parent()) ++depth;
    nested = nested || depth > 0;
    written.push_back({depth, &st});
  }
  // Parents first: a body nested under another (a panel on a car) is written after the body
  // that carries it, or the parent's move would drag the child's fresh pose along. Bodies
  // of one depth keep their creation order (the list's order), without the buffer a stable
  // sort would allocate.
  if (nested)
    std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : a.second->order < b.second->order;
    });
  // Where each body started the step is still in its transform: the pose of the last step,
  // or where game code put it (a teleport is applied before the step, so it is never blended
  // from the old place), or where a kinematic move set off from.
  stepStarts.clear();
  for (auto& [depth, st] : written) {
    if (st->jumped) {
      // MovePosition on a dynamic body is a teleport: drawn from where it lands.
      btTransform origin = BodyOrigin(*st);
      stepStarts.emplace_back(ToVec(origin.getOrigin()), ToQuat(origin.getRotation()));
      st->jumped = false;
      continue;
    }
    const Transform& t = st->owner->transform();
    stepStarts.emplace_back(t.position(), t.rotation());
  }
  for (auto& [depth, st] : written) {
    btTransform origin = BodyOrigin(*st);
    st->owner->transform().SetPositionAndRotation(ToVec(origin.getOrigin()),
                                                  ToQuat(origin.getRotation()));
    UpdateRidingTriggers(*st);
  }
  // A body that did not move (asleep) but was carried by its parent keeps its old hash, so
  // the next step moves it along with the parent, as the hierarchy says.
  for (auto& [depth, st] : written) st->chainHash = ChainHash(&st->owner->transform(), nullptr);
  PublishMoved();
}

void PhysicsWorld::Impl::PublishMoved() {
  DrawnPoses* drawn = DrawnPoses::Find();
  if (!drawn) return;
  drawn->BeginStep();
  for (size_t i = 0; i < written.size(); ++i) {
    const Transform& t = written[i].second->owner->transform();
    drawn->AddMoved(t, stepStarts[i].first, stepStarts[i].second, t.position(), t.rotation());
  }
}

void PhysicsWorld::Impl::CheckJoints(float /*dt*/) {
  breaks.clear();
  for (Joint* j : joints) {
    JointState& js = *j->State();
    if (!js.constraint || js.broken) continue;
    if (std::isinf(j->breakForce()) && std::isinf(j->breakTorque())) continue;
    Vec3 force = j->currentForce();
    Vec3 torque = j->currentTorque();
    float f = Magnitude(force);
    if (f > j->breakForce() || Magnitude(torque) > j->breakTorque()) {
      js.broken = true;
      DropJoint(js);
      breaks.push_back({Ref<Joint>(j), f});
    }
  }
}

// ---------------------------------------------------------------------------------------
// 4. Contacts and callbacks
// ---------------------------------------------------------------------------------------

Vec3 PhysicsWorld::Impl::VelocityOf(const BodyState* b) const {
  if (!b || !b->body) return Vec3(0, 0, 0);
  return b->preVelocity;
}

void PhysicsWorld::Impl::GatherContacts() {
  samples.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    auto several = [](const btCollisionObject* o) {
      return o->getUserIndex() == kTagBody &&
             static_cast<const BodyState*>(o->getUserPointer())->indexed.size() > 1;
    };
    auto add = [&](ColliderState* c0, ColliderState* c1, int k) {
      bool zeroLow = c0->order < c1->order;
      bool trigger = c0->owner->isTrigger() || c1->owner->isTrigger();
      samples.push_back(Sample{zeroLow ? c0->order : c1->order, zeroLow ? c1->order : c0->order,
                               trigger, zeroLow, i, k, zeroLow ? c0 : c1, zeroLow ? c1 : c0});
    };
    if (!several(o0) && !several(o1)) {
      // One collider on each side: the whole manifold is one pair.
      ColliderState* c0 = Resolve(o0, -1, btVector3(0, 0, 0));
      ColliderState* c1 = Resolve(o1, -1, btVector3(0, 0, 0));
      if (!c0 || !c1 || c0 == c1 || !Allowed(*c0, *c1)) continue;
      float limit = c0->owner->isTrigger() || c1->owner->isTrigger() ? kTriggerOverlap : kContactOffset;
      for (int k = 0; k < n; ++k)
        if (m->getContactPoint(k).getDistance() <= limit) {
          add(c0, c1, -1);
          break;
        }
      continue;
    }
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      ColliderState* c0 = Resolve(o0, p.m_index0, p.getPositionWorldOnA());
      ColliderState* c1 = Resolve(o1, p.m_index1, p.getPositionWorldOnB());
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->owner->isTrigger() || c1->owner->isTrigger();
      if (p.getDistance() > (trigger ? kTriggerOverlap : kContactOffset)) continue;
      if (!Allowed(*c0, *c1)) continue;
      add(c0, c1, k);
    }
  }
  std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) {
    if (a.lo != b.lo) return a.lo < b.lo;
    if (a.hi != b.hi) return a.hi < b.hi;
    if (a.trigger != b.trigger) return a.trigger < b.trigger;
    if (a.manifold != b.manifold) return a.manifold < b.manifold;
    return a.point < b.point;
  });

  // Merge the touching pairs of this step with those of the last one.
  nextPairs.clear();
  events.clear();
  size_t old = 0;
  auto keyLess = [](uint64_t lo1, uint64_t hi1, bool t1, uint64_t lo2, uint64_t hi2, bool t2) {
    if (lo1 != lo2) return lo1 < lo2;
    if (hi1 != hi2) return hi1 < hi2;
    return t1 < t2;
  };
  auto exitOld = [&](size_t index) {
    PairState& p = pairs[index];
    if (!p.alive) return;
    p.forA.contacts.clear();
    p.forB.contacts.clear();
    events.push_back({EventType::Exit, p.trigger, true, index});
  };
  for (size_t s = 0; s < samples.size();) {
    size_t e = s + 1;
    while (e < samples.size() && samples[e].lo == samples[s].lo &&
           samples[e].hi == samples[s].hi && samples[e].trigger == samples[s].trigger)
      ++e;
    const Sample& first = samples[s];
    while (old < pairs.size() &&
           keyLess(pairs[old].lo, pairs[old].hi, pairs[old].trigger, first.lo, first.hi,
                   first.trigger))
      exitOld(old++);
    bool existed = old < pairs.size() && pairs[old].lo == first.lo &&
                   pairs[old].hi == first.hi && pairs[old].trigger == first.trigger &&
                   pairs[old].alive;
    if (existed) {
      nextPairs.push_back(std::move(pairs[old]));
    } else {
      nextPairs.emplace_back();
      PairState& p = nextPairs.back();
      TakeSpareContacts(p);
      p.lo = first.lo;
      p.hi = first.hi;
      p.trigger = first.trigger;
      p.a = first.cLo->owner;
      p.b = first.cHi->owner;
    }
    if (old < pairs.size() && pairs[old].lo == first.lo && pairs[old].hi == first.hi &&
        pairs[old].trigger == first.trigger)
      ++old;
    PairState& p = nextPairs.back();
    p.alive = true;
    FillRecords(p, s, e);
    if (!existed)
      events.push_back({EventType::Enter, p.trigger, false, nextPairs.size() - 1});
    else if (p.awake)
      events.push_back({EventType::Stay, p.trigger, false, nextPairs.size() - 1});
    s = e;
  }
  while (old < pairs.size()) exitOld(old++);
}

void PhysicsWorld::Impl::FillRecords(PairState& p, size_t first, size_t last) {
  const Sample& s0 = samples[first];
  BodyState* ba = s0.cLo->body;
  BodyState* bb = s0.cHi->body;
  auto awake = [](const BodyState* b) { return b && b->body && b->body->isActive(); };
  p.awake = awake(ba) || awake(bb);
  if (p.trigger) return;  // trigger callbacks take the other collider only
  Vec3 va = VelocityOf(ba), vb = VelocityOf(bb);
  auto fillOther = [](Collision& rec, ColliderState* other) {
    rec.collider = other->owner;
    if (other->body) {
      rec.rigidbody = other->body->owner;
      rec.transform = &other->body->owner->transform();
      rec.gameObject = &other->body->owner->gameObject();
    } else {
      rec.rigidbody = nullptr;
      rec.transform = &other->owner->transform();
      rec.gameObject = &other->owner->gameObject();
    }
  };
  fillOther(p.forA, s0.cHi);
  fillOther(p.forB, s0.cLo);
  p.forA.relativeVelocity = vb - va;
  p.forB.relativeVelocity = va - vb;
  // A sleeping pair keeps the points it listed (see PairState::pointsListed); its impulse
  // and velocities are still brought up to date for an exit.
  const bool listPoints = p.awake || !p.pointsListed;
  if (listPoints) {
    p.forA.contacts.clear();
    p.forB.contacts.clear();
    p.pointsListed = true;
  }
  btVector3 impulseA(0, 0, 0);
  auto addPoint = [&](const btManifoldPoint& mp, bool loIsA) {
    // Bullet's normal on B points from B towards A.
    btVector3 towardsLo = loIsA ? mp.m_normalWorldOnB : -mp.m_normalWorldOnB;
    impulseA += towardsLo * mp.getAppliedImpulse();
    if (!listPoints) return;
    Vec3 point = ToVec((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
    Vec3 n = ToVec(towardsLo);
    p.forA.contacts.push_back({point, n, p.a, p.b, mp.getDistance()});
    p.forB.contacts.push_back({point, -n, p.b, p.a, mp.getDistance()});
  };
  for (size_t i = first; i < last; ++i) {
    const Sample& s = samples[i];
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(s.manifold);
    if (s.point >= 0) {
      addPoint(m->getContactPoint(s.point), s.loIsManifoldA);
      continue;
    }
    for (int k = 0; k < m->getNumContacts(); ++k)
      if (m->getContactPoint(k).getDistance() <= kContactOffset)
        addPoint(m->getContactPoint(k), s.loIsManifoldA);
  }
  p.forA.impulse = ToVec(impulseA);
  p.forB.impulse = -p.forA.impulse;
}

void PhysicsWorld::Impl::Dispatch() {
  dispatching = true;
  // Joint breaks first: a part torn off this step reports before its contacts do.
  for (JointBreak& br : breaks) {
    Joint* j = br.joint.Get();
    if (!j) continue;
    GameObject& go = j->gameObject();
    size_t base = receivers.size();
    for (auto& c : go.Components()) receivers.emplace_back(c.get());
    for (size_t i = base; i < receivers.size(); ++i)
      if (Component* c = receivers[i].Get(); c && c->IsActiveAndEnabled()) c->OnJointBreak(br.force);
    receivers.resize(base);
    if (Joint* still = br.joint.Get()) Destroy(still);
  }
  breaks.clear();
  for (size_t i = 0; i < events.size(); ++i) {
    const Event ev = events[i];
    PairState& p = ev.fromOld ? pairs[ev.index] : nextPairs[ev.index];
    Send(p, true, ev.type, ev.trigger);
    Send(p, false, ev.type, ev.trigger);
  }
  dispatching = false;
  pairs.swap(nextPairs);
  for (PairState& p : nextPairs) RecycleContacts(p);
  nextPairs.clear();
  for (PairState& p : pairs)
    if (!p.alive) RecycleContacts(p);
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const PairState& p) { return !p.alive; }),
              pairs.end());
}

void PhysicsWorld::Impl::Send(PairState& p, bool sideA, EventType type, bool trigger) {
  // A side hears the event while its own collider is still in the world; the other party
  // only has to exist (a callback may have deactivated it, which is news worth hearing).
  Ref<Collider>& selfRef = sideA ? p.a : p.b;
  Ref<Collider>& otherRef = sideA ? p.b : p.a;
  auto live = [&]() {
    Collider* self = selfRef.Get();
    return self && self->State()->registered && otherRef.Get();
  };
  if (!live()) return;
  Collider* self = selfRef.Get();
  GameObject* objects[2] = {&self->gameObject(), nullptr};
  if (BodyState* b = self->State()->body)
    if (&b->owner->gameObject() != objects[0]) objects[1] = &b->owner->gameObject();
  size_t base = receivers.size();
  for (GameObject* go : objects)
    if (go && !go->IsDestroying())
      for (auto& c : go->Components()) receivers.emplace_back(c.get());
  const Collision& rec = sideA ? p.forA : p.forB;
  for (size_t i = base; i < receivers.size(); ++i) {
    Component* c = receivers[i].Get();
    if (!c || !c->IsActiveAndEnabled() || c->gameObject().IsDestroying()) continue;
    if (!live()) break;  // a callback removed this side's collider
    if (trigger) {
      Collider& other = *otherRef.Get();
      if (type == EventType::Enter)
        c->OnTriggerEnter(other);
      else if (type == EventType::Stay)
        c->OnTriggerStay(other);
      else
        c->OnTriggerExit(other);
    } else {
      if (type == EventType::Enter)
        c->OnCollisionEnter(rec);
      else if (type == EventType::Stay)
        c->OnCollisionStay(rec);
      else
        c->OnCollisionExit(rec);
    }
  }
  receivers.resize(base);
}

void PhysicsWorld::Impl::PurgePairs(uint64_t order) {
  auto involved = [order](const PairState& p) { return p.lo == order || p.hi == order; };
  if (dispatching) {
    for (auto* list : {&pairs, &nextPairs})
      for (PairState& p : *list)
        if (involved(p)) p.alive = false;
    return;
  }
  for (PairState& p : pairs) if (involved(p)) RecycleContacts(p);  // their contact lists serve the next pairs
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), involved), pairs.end());
}

// ---------------------------------------------------------------------------------------
// 5. Filtering
// ---------------------------------------------------------------------------------------

bool PhysicsWorld::Impl::IsIgnored(uint64_t a, uint64_t b) const {
  if (ignoredPairs.empty()) return false;
  auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
  return std::binary_search(ignoredPairs.begin(), ignoredPairs.end(), key);
}

bool PhysicsWorld::Impl::Allowed(const ColliderState& a, const ColliderState& b) const {
  if (a.body && a.body == b.body) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  return !IsIgnored(a.order, b.order);
}

bool PhysicsWorld::Impl::ObjectsMayCollide(const btCollisionObject* o0,
                                           const btCollisionObject* o1) const {
  struct Side {
    BodyState* body = nullptr;
    ColliderState* const* list = nullptr;
    size_t count = 0;
    bool trigger = false;
  };
  auto side = [](const btCollisionObject* o, ColliderState* const& one) {
    Side s;
    if (o->getUserIndex() == kTagBody) {
      s.body = static_cast<BodyState*>(o->getUserPointer());
      s.list = s.body->children.data();
      s.count = s.body->children.size();
    } else if (o->getUserIndex() == kTagCollider) {
      ColliderState* c = static_cast<ColliderState*>(o->getUserPointer());
      s.body = c->body;
      s.list = &one;
      s.count = 1;
      s.trigger = c->owner->isTrigger();
    }
    return s;
  };
  ColliderState* one0 = o0->getUserIndex() == kTagCollider
                            ? static_cast<ColliderState*>(o0->getUserPointer())
                            : nullptr;
  ColliderState* one1 = o1->getUserIndex() == kTagCollider
                            ? static_cast<ColliderState*>(o1->getUserPointer())
                            : nullptr;
  Side s0 = side(o0, one0), s1 = side(o1, one1);
  if (s0.count == 0 || s1.count == 0) return false;
  if (!s0.body && !s1.body) return false;  // scenery never meets scenery
  if (s0.body && s0.body == s1.body) return false;
  if ((s0.body && !s0.body->owner->detectCollisions()) ||
      (s1.body && !s1.body->owner->detectCollisions()))
    return false;
  if (!s0.trigger && !s1.trigger) {
    auto dynamic = [](const BodyState* b) { return b && !b->owner->isKinematic(); };
    if (!dynamic(s0.body) && !dynamic(s1.body)) return false;
  }
  for (size_t i = 0; i < s0.count; ++i)
    for (size_t k = 0; k < s1.count; ++k)
      if (Allowed(*s0.list[i], *s1.list[k])) return true;
  return false;
}

ColliderState* PhysicsWorld::Impl::Resolve(const btCollisionObject* obj, int index,
                                           const btVector3& point) const {
  if (obj->getUserIndex() == kTagCollider) return static_cast<ColliderState*>(obj->getUserPointer());
  if (obj->getUserIndex() != kTagBody) return nullptr;
  const BodyState& b = *static_cast<const BodyState*>(obj->getUserPointer());
  const size_t n = b.indexed.size();
  if (n == 0 || !b.compound) return nullptr;
  if (n == 1) return b.indexed[0];
  if (!b.hasConcaveChild && index >= 0 && static_cast<size_t>(index) < n)
    return b.indexed[static_cast<size_t>(index)];
  // A concave child reports triangle numbers instead of child numbers: take the child whose
  // box is nearest to the point.
  ColliderState* best = nullptr;
  float bestDistance = 0;
  const btTransform& world = obj->getWorldTransform();
  for (int i = 0; i < b.compound->getNumChildShapes() && static_cast<size_t>(i) < n; ++i) {
    btVector3 lo, hi;
    b.compound->getChildShape(i)->getAabb(world * b.compound->getChildTransform(i), lo, hi);
    btVector3 clamped = point;
    clamped.setMax(lo);
    clamped.setMin(hi);
    float d = (clamped - point).length2();
    if (!best || d < bestDistance) best = b.indexed[static_cast<size_t>(i)], bestDistance = d;
  }
  return best;
}

}  // namespace cc
