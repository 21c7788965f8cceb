// Cost of driving, against bare Bullet stepping thirteen of its own ray-cast vehicles of the
// same mass and size, measured side by side in one run:
// - one player car and twelve police cars lapping the test track, against thirteen bare
//   cars circling far apart on the test track's ground;
// - the police chase: the chase yard with the player's car on the scripted player's driver
//   and twelve police cars on their driver, hunting it, ramming, denting and being wrecked
//   (a wrecked car is replaced by a fresh one at a spawn point, so twelve are always on),
//   against thirteen bare cars on a copy of the same yard's static colliders, twelve of them
//   running the thirteenth down so they pile up the way the police do. A chase runs as long
//   as the game lets it (its five-minute countdown, or until the player's car is destroyed)
//   and then both yards start again together.
//
// The chase's bare quarry has the player's car's own body, copied from the loaded car: the
// eight convex pieces of its dentable hull and its mass.
//
// Counters: game_us and bullet_us are the cost of one 0.02 s step (for the game a whole
// frame with exactly one physics step), ratio = game / bullet, and simulated_s_per_wall_s
// for the game alone; the chase also gives ratio_apart against the bare cars circling apart
// on the test track's ground (bullet_apart_us), counts its wrecks, its frames per physics
// step, its bodies (all and awake) and touching pairs, the chases it ran, and the bare yard's
// cars in contact.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chase/CarAIControl.h"
#include "chase/PoliceCarChase.h"
#include "content/GameContent.h"
#include "content/TestTrack.h"
#include "content/cars/VehicleContent.h"
#include "content/chase/ChaseScene.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/app/App.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/PlayerPrefs.h"
#include "content/cars/TestTrackDriver.h"
#include "content/cars/VehicleContent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/vehicle/Waypoint.h"
#include "vehicle/VehicleHealth.h"

namespace {

constexpr int kPoliceCars = 12;
constexpr int kCars = kPoliceCars + 1;
constexpr float kStep = 0.02f;
// Steps per timed batch: long enough for the clock, short enough that the two worlds
// alternate many times and share whatever the machine is doing meanwhile.
constexpr int kBatch = 50;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// The game: the test track with its player car and twelve police cars driving the loop.
class GameTrack {
 public:
  GameTrack() {
    content::RegisterVehicleContent();
    content::TestTrackOptions options;
    options.lineUp = false;
    options.driver = true;
    options.camera = false;
    options.playerCar = 0;
    content::TestTrack track = content::BuildTestTrack(options);
    for (int i = 0; i < kPoliceCars; ++i) {
      // Spread round the loop, each heading for the waypoint after its own.
      const size_t at = static_cast<size_t>(i) * track.loop.size() / kPoliceCars;
      cc::Waypoint* from = track.loop[at];
      cc::Waypoint* next = from->nextPoint.Get();
      const cc::Vec3 p = from->transform().position() + cc::Vec3(0, 0.6f, 0);
      const cc::Vec3 heading = next->transform().position() - from->transform().position();
      cc::GameObject* car =
          cc::Resources::Instantiate(content::kPoliceCarPrefab, p, cc::LookRotation(heading, cc::kVecUp));
      auto* driver = car->AddComponent<content::TestTrackDriver>();
      driver->target = next;
      driver->logLaps = false;
    }
  }
  void Step() { engine.Frame(kStep); }

 private:
  cc::Engine engine;
};

/// Bare Bullet: a world of plain Bullet shapes and thirteen btRaycastVehicles of the police
/// car's mass and size (1,500 kg, a two-box body 4.6 × 1.86 m, wheels of 0.34 m), or with
/// the body and mass of a loaded car (CopyChassis), driven by a few lines of code each step.
/// Two grounds: the test track's, a 900 m triangle mesh in 20 m cells, or a copy of a loaded
/// scene's static colliders.
class BareBullet {
 public:
  BareBullet() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    chassis.addChildShape(Offset(0, 0.31f, 0), &lowerBox);
    chassis.addChildShape(Offset(0, 0.88f, -0.2f), &cabinBox);
  }
  ~BareBullet() {
    for (auto& car : cars) {
      world.removeAction(car.vehicle.get());
      world.removeRigidBody(car.body.get());
    }
    for (auto& item : statics) world.removeRigidBody(item.object.get());
  }
  BareBullet(const BareBullet&) = delete;
  BareBullet& operator=(const BareBullet&) = delete;

  /// The test track's ground.
  void AddGroundGrid() {
    constexpr int kCells = 45;
    constexpr float kSize = 900, kCell = kSize / kCells;
    Static& ground = statics.emplace_back();
    for (int z = 0; z <= kCells; ++z)
      for (int x = 0; x <= kCells; ++x)
        ground.vertices.push_back(btVector3(-kSize / 2 + x * kCell, 0, -kSize / 2 + z * kCell));
    auto at = [](int x, int z) { return z * (kCells + 1) + x; };
    for (int z = 0; z < kCells; ++z)
      for (int x = 0; x < kCells; ++x)
        ground.indices.insert(ground.indices.end(),
                              {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    AddMesh(ground);
  }

  /// Every solid collider of the loaded scene that belongs to no body, rebuilt as the plain
  /// Bullet shape it stands for at its place in the world (moving props are left out: the
  /// bare world has only its thirteen cars moving). Returns how many it copied.
  int CopyStaticColliders() {
    int copied = 0;
    for (cc::Collider* c : cc::FindObjectsOfType<cc::Collider>()) {
      if (!c->IsActiveAndEnabled() || c->isTrigger() || c->IsWheel() || c->attachedRigidbody()) continue;
      const cc::Transform& t = c->transform();
      const cc::Vec3 scale = t.lossyScale();
      const cc::Vec3 size{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
      const float largest = std::max({size.x, size.y, size.z});
      Static item;
      btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
      if (auto* box = dynamic_cast<cc::BoxCollider*>(c)) {
        const cc::Vec3 half = 0.5f * box->size() * size;
        item.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        pose.setOrigin(ToBt(t.TransformPoint(box->center())));
      } else if (auto* sphere = dynamic_cast<cc::SphereCollider*>(c)) {
        item.shape = std::make_unique<btSphereShape>(sphere->radius() * largest);
        pose.setOrigin(ToBt(t.TransformPoint(sphere->center())));
      } else if (auto* capsule = dynamic_cast<cc::CapsuleCollider*>(c)) {
        const float r = capsule->radius() * largest;
        const float length = std::max(0.0f, capsule->height() * largest - 2 * r);
        switch (capsule->direction()) {
          case cc::CapsuleCollider::Axis::X: item.shape = std::make_unique<btCapsuleShapeX>(r, length); break;
          case cc::CapsuleCollider::Axis::Y: item.shape = std::make_unique<btCapsuleShape>(r, length); break;
          case cc::CapsuleCollider::Axis::Z: item.shape = std::make_unique<btCapsuleShapeZ>(r, length); break;
        }
        pose.setOrigin(ToBt(t.TransformPoint(capsule->center())));
      } else if (auto* meshCollider = dynamic_cast<cc::MeshCollider*>(c); meshCollider && meshCollider->mesh()) {
        // In world space, so the scale is in the vertices.
        for (const cc::Vec3& v : meshCollider->mesh()->vertices) item.vertices.push_back(ToBt(t.TransformPoint(v)));
        for (uint32_t i : meshCollider->mesh()->indices) item.indices.push_back(static_cast<int>(i));
        if (item.indices.empty()) continue;
        if (meshCollider->convex()) {
          auto hull = std::make_unique<btConvexHullShape>();
          for (const btVector3& v : item.vertices) hull->addPoint(v, false);
          hull->recalcLocalAabb();
          item.shape = std::move(hull);
          pose.setIdentity();
        } else {
          AddMesh(statics.emplace_back(std::move(item)));
          ++copied;
          continue;
        }
      } else {
        continue;
      }
      AddStatic(item, pose);
      statics.push_back(std::move(item));
      ++copied;
    }
    return copied;
  }

  /// The body of a loaded car as plain Bullet shapes, for cars added after it: its solid
  /// colliders (boxes, and the convex pieces of a dentable hull, built as the game builds
  /// them) in the car's own frame, raised so the body's underside sits where the two-box
  /// body's does above the bare wheels. Returns how many shapes it copied.
  int CopyChassis(const cc::GameObject& car) {
    const cc::Rigidbody* rb = car.GetComponent<cc::Rigidbody>();
    if (!rb) return 0;
    const cc::Transform& root = car.transform();
    auto copied = std::make_unique<btCompoundShape>();
    for (cc::Collider* c : car.GetComponentsInChildren<cc::Collider>()) {
      if (!c->IsActiveAndEnabled() || c->isTrigger() || c->IsWheel() || c->attachedRigidbody() != rb) continue;
      const cc::Transform& t = c->transform();
      if (auto* box = dynamic_cast<cc::BoxCollider*>(c)) {
        const btVector3 half = ToBt(0.5f * box->size());
        auto shape = std::make_unique<btBoxShape>(half);
        shape->setMargin(std::min<btScalar>(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.5f));
        const btTransform pose(ToBt(glm::inverse(root.rotation()) * t.rotation()),
                               ToBt(root.InverseTransformPoint(t.TransformPoint(box->center()))));
        copied->addChildShape(pose, shape.get());
        chassisShapes.push_back(std::move(shape));
      } else if (auto* mesh = dynamic_cast<cc::MeshCollider*>(c); mesh && mesh->convex() && mesh->mesh()) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (const cc::Vec3& v : mesh->mesh()->vertices)
          shape->addPoint(ToBt(root.InverseTransformPoint(t.TransformPoint(v))), false);
        shape->recalcLocalAabb();
        shape->optimizeConvexHull();
        shape->setMargin(0.01f);
        copied->addChildShape(btTransform::getIdentity(), shape.get());
        chassisShapes.push_back(std::move(shape));
      }
    }
    if (copied->getNumChildShapes() == 0) return 0;
    btVector3 lo, hi;
    copied->getAabb(btTransform::getIdentity(), lo, hi);
    for (int i = 0; i < copied->getNumChildShapes(); ++i) {
      btTransform pose = copied->getChildTransform(i);
      pose.setOrigin(pose.getOrigin() + btVector3(0, -lo.y(), 0));
      copied->updateChildTransform(i, pose, false);
    }
    copied->recalculateLocalAabb();
    copiedChassis = std::move(copied);
    copiedMass = rb->mass();
    return copiedChassis->getNumChildShapes();
  }

  /// A car of the two-box body, or (`copied`) of the body CopyChassis took.
  void AddCar(const btVector3& at, float yawRadians, bool copied = false) {
    constexpr float kWheelRadius = 0.34f, kRest = 0.25f;
    constexpr float kHalfTrack = 1.86f * 0.5f - 0.14f, kFront = 1.41f, kRear = -1.36f;
    btCompoundShape* shape = copied && copiedChassis ? copiedChassis.get() : &chassis;
    const float mass = copied && copiedChassis ? copiedMass : 1500.0f;
    Car car;
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    car.motion = std::make_unique<btDefaultMotionState>(btTransform(btQuaternion(btVector3(0, 1, 0), yawRadians), at));
    btRigidBody::btRigidBodyConstructionInfo info(mass, car.motion.get(), shape, inertia);
    car.body = std::make_unique<btRigidBody>(info);
    car.body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(car.body.get());
    car.vehicle = std::make_unique<btRaycastVehicle>(tuning, car.body.get(), &raycaster);
    car.vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    const btVector3 corners[4] = {{-kHalfTrack, 0.3f, kFront}, {kHalfTrack, 0.3f, kFront},
                                  {-kHalfTrack, 0.3f, kRear}, {kHalfTrack, 0.3f, kRear}};
    for (int i = 0; i < 4; ++i) {
      btWheelInfo& wheel = car.vehicle->addWheel(corners[i], down, axle, kRest, kWheelRadius, tuning, i < 2);
      wheel.m_suspensionStiffness = 40;
      wheel.m_wheelsDampingRelaxation = 2.3f;
      wheel.m_wheelsDampingCompression = 4.4f;
      wheel.m_frictionSlip = 1.2f;
      wheel.m_rollInfluence = 0.1f;
    }
    world.addAction(car.vehicle.get());
    cars.push_back(std::move(car));
  }

  /// Throttle (newtons at each driven wheel, negative backs up), brake and steering
  /// (radians, positive turns toward the car's right) for one car.
  void Drive(size_t i, float force, float brake, float steer) {
    btRaycastVehicle& v = *cars[i].vehicle;
    for (int w = 0; w < 4; ++w) v.setBrake(brake, w);
    v.applyEngineForce(force, 2);
    v.applyEngineForce(force, 3);
    v.setSteeringValue(steer, 0);
    v.setSteeringValue(steer, 1);
  }
  float Speed(size_t i) const { return cars[i].body->getLinearVelocity().length(); }
  const btTransform& Pose(size_t i) const { return cars[i].body->getWorldTransform(); }
  /// Puts a car that has lain on its side or roof back on its wheels where it is.
  void Upright(size_t i) {
    const btTransform& pose = cars[i].body->getWorldTransform();
    const btVector3 forward = pose.getBasis().getColumn(2);
    Place(i, pose.getOrigin() + btVector3(0, 1, 0), std::atan2(forward.x(), forward.z()));
  }
  /// Puts a car at rest at `at`, heading `yawRadians` from +z toward +x.
  void Place(size_t i, const btVector3& at, float yawRadians) {
    btRigidBody& body = *cars[i].body;
    body.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), yawRadians), at));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  void Step() { world.stepSimulation(kStep, 0, kStep); }
  size_t size() const { return cars.size(); }
  /// Pairs of cars touching after the last step.
  int CarsTouching() const {
    int touching = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() > 0 && !m->getBody0()->isStaticObject() && !m->getBody1()->isStaticObject()) ++touching;
    }
    return touching;
  }

 private:
  struct Car {
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };
  struct Static {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> object;
  };

  static btTransform Offset(float x, float y, float z) {
    return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z));
  }
  static btVector3 ToBt(const cc::Vec3& v) { return {v.x, v.y, v.z}; }
  static btQuaternion ToBt(const cc::Quat& q) { return {q.x, q.y, q.z, q.w}; }

  /// A triangle mesh in world space as a static object (its data stays where it is: the
  /// list of statics never moves an element's vectors' storage).
  void AddMesh(Static& item) {
    item.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(item.indices.size() / 3), item.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(item.vertices.size()), &item.vertices[0][0], static_cast<int>(sizeof(btVector3)));
    item.shape = std::make_unique<btBvhTriangleMeshShape>(item.mesh.get(), true);
    AddStatic(item, btTransform::getIdentity());
  }
  /// A static body of no mass (the vehicles' rays stand only on rigid bodies).
  void AddStatic(Static& item, const btTransform& pose) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, item.shape.get());
    info.m_startWorldTransform = pose;
    item.object = std::make_unique<btRigidBody>(info);
    world.addRigidBody(item.object.get());
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btDefaultVehicleRaycaster raycaster{&world};
  btRaycastVehicle::btVehicleTuning tuning;
  btBoxShape lowerBox{btVector3(1.8f / 2, 0.62f / 2, 4.55f / 2)};
  btBoxShape cabinBox{btVector3(1.66f / 2, 0.52f / 2, 2.2f / 2)};
  btCompoundShape chassis;
  std::vector<std::unique_ptr<btCollisionShape>> chassisShapes;
  std::unique_ptr<btCompoundShape> copiedChassis;
  float copiedMass = 0;
  std::vector<Static> statics;
  std::vector<Car> cars;
};

/// The test track's bare twin: the thirteen cars drive circles far apart on its ground, so,
/// like the laps, they never touch.
class BareBulletTrack {
 public:
  BareBulletTrack() {
    bare.AddGroundGrid();
    for (int i = 0; i < kCars; ++i)
      bare.AddCar(btVector3(-150.0f + (i % 4) * 100.0f, 0.8f, -150.0f + (i / 4) * 100.0f), 0);
  }
  void Step() {
    for (size_t i = 0; i < bare.size(); ++i) {
      // Hold about 12 m/s round the circle, as a driver would.
      bare.Drive(i, bare.Speed(i) < 12.0f ? 3000.0f : 0.0f, 0, 0.15f);
    }
    bare.Step();
  }

 private:
  BareBullet bare;
};

/// The police chase's bare twin, on a copy of the loaded chase yard's static colliders:
/// the thirteenth car laps the open middle of the yard and the other twelve run it down
/// with a plain pursuit (aim at it, full throttle, brake when close while it is slow, back
/// out when stuck), so they pile into it and into each other as the game's police do.
class BareBulletChase {
 public:
  BareBulletChase() {
    staticColliders = bare.CopyStaticColliders();
    // The quarry, heading round the lap, with the body of the player's car.
    if (const cc::GameObject* player = cc::GameObject::FindWithTag(flow::tags::kCar))
      quarryShapes = bare.CopyChassis(*player);
    bare.AddCar(btVector3(kLap, 0.8f, 0), 0, true);
    for (int i = 0; i < kPoliceCars; ++i) {
      const float a = 2 * cc::kPi * static_cast<float>(i) / kPoliceCars;
      // Round the yard like the police's spawn ring, facing the middle.
      bare.AddCar(btVector3(std::cos(a) * 120, 0.8f, std::sin(a) * 120), std::atan2(-std::cos(a), -std::sin(a)));
    }
    stuck.assign(bare.size(), 0);
    backing.assign(bare.size(), 0);
    fallen.assign(bare.size(), 0);
  }

  void Step() {
    const btTransform& quarry = bare.Pose(0);
    const btVector3 q = quarry.getOrigin();
    // The quarry aims 20 m ahead of itself round a circle through the open middle.
    const float around = std::atan2(q.z(), q.x()) + 20.0f / kLap;
    DriveToward(0, btVector3(std::cos(around) * kLap, 0, std::sin(around) * kLap), bare.Speed(0) < 16.0f ? 3000.0f : 0.0f, 0);
    // Pinned down by the pack for a while, it starts a new lap across the yard (as the game
    // sends fresh police from its spawn points), so the pile-up keeps moving.
    pinned = bare.Speed(0) < 2.0f ? pinned + kStep : 0;
    if (pinned > 8) {
      pinned = 0;
      const float across = std::atan2(q.z(), q.x()) + cc::kPi;
      bare.Place(0, btVector3(std::cos(across) * kLap, 0.8f, std::sin(across) * kLap), -across);
    }
    const float quarrySpeed = bare.Speed(0);
    for (size_t i = 1; i < bare.size(); ++i) {
      const float distance = (bare.Pose(i).getOrigin() - q).length();
      const bool closeAndSlow = distance < 12.0f && quarrySpeed < 4.0f && bare.Speed(i) > 4.0f;
      DriveToward(i, q, closeAndSlow ? 0.0f : (bare.Speed(i) < kTopSpeed ? 4000.0f : 0.0f), closeAndSlow ? 60.0f : 0.0f);
    }
    bare.Step();
  }
  int CarsTouching() const { return bare.CarsTouching(); }
  int staticColliders = 0;
  int quarryShapes = 0;

 private:
  static constexpr float kLap = 55;       // metres from the yard's middle
  static constexpr float kTopSpeed = 30;  // m/s

  /// Steers car `i` at `goal`; backs out after a second and a half pushing against
  /// something and rights itself after two seconds on its side or roof.
  void DriveToward(size_t i, const btVector3& goal, float force, float brake) {
    const btTransform& pose = bare.Pose(i);
    const btVector3 local = pose.invXform(goal);
    const float steer = std::clamp(std::atan2(local.x(), local.z()), -0.5f, 0.5f);
    fallen[i] = pose.getBasis().getColumn(1).y() < 0.3f ? fallen[i] + kStep : 0;
    if (fallen[i] > 2) {
      bare.Upright(i);
      fallen[i] = 0;
    }
    if (backing[i] > 0) {
      backing[i] -= kStep;
      bare.Drive(i, -3000.0f, 0, -steer);
      return;
    }
    stuck[i] = force > 0 && bare.Speed(i) < 1.0f ? stuck[i] + kStep : 0;
    if (stuck[i] > 1.5f) {
      stuck[i] = 0;
      backing[i] = 1.5f;
    }
    bare.Drive(i, force, brake, steer);
  }

  BareBullet bare;
  std::vector<float> stuck, backing, fallen;
  float pinned = 0;
};

void BM_PlayerAndTwelvePoliceCarsOnTheTestTrack(benchmark::State& state) {
  cc::Log::SetConsole(false);
  GameTrack game;
  BareBulletTrack bare;
  for (int i = 0; i < 50; ++i) {  // settle and start rolling
    game.Step();
    bare.Step();
  }

  double gameSeconds = 0, bareSeconds = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    // Alternate the two worlds batch by batch; each iteration is one simulated second of each.
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) game.Step();
    const Clock::time_point t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) bare.Step();
    const Clock::time_point t2 = Clock::now();
    gameSeconds += Seconds(t1 - t0);
    bareSeconds += Seconds(t2 - t1);
    steps += kBatch;
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double n = static_cast<double>(steps);
  state.counters["game_us"] = 1e6 * gameSeconds / n;
  state.counters["bullet_us"] = 1e6 * bareSeconds / n;
  state.counters["ratio"] = bareSeconds > 0 ? gameSeconds / bareSeconds : 0;
  state.counters["simulated_s_per_wall_s"] = gameSeconds > 0 ? n * kStep / gameSeconds : 0;
}
BENCHMARK(BM_PlayerAndTwelvePoliceCarsOnTheTestTrack)->Unit(benchmark::kMillisecond)->UseManualTime();

/// The game's police chase in its yard, headless as `--headless` runs it: the player's car on
/// the scripted player's driver, twelve police cars on theirs. Its objective and wave popups
/// are accepted at once. A chase lasts as long as the game lets it, until its countdown runs
/// out or the player's car is destroyed, and the next one starts afresh (see Start). The
/// yard's roaming chaser stays out of it: the timed chase holds the thirteen cars the bare
/// world has, the player's and twelve police cars.
class GameChase {
 public:
  GameChase() {
    dir = std::filesystem::temp_directory_path() / ("cc-bench-chase-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    content::RegisterGameContent();
    cc::Application::SetPersistentDataPath(dir.string());
    cc::Application::SetHeadless(true);
    cc::PlayerPrefs::Open(dir.string());
    engine = std::make_unique<cc::Engine>();
    cc::InstallHeadlessBackends();
    cc::AppOptions app;
    app.headless = true;
    app.dataDir = dir.string();
    content::BeforeFirstScene(app);
    Start();
  }
  ~GameChase() {
    engine.reset();
    cc::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  /// Loads the chase afresh, as the level-end screen's retry does.
  void Start() {
    cc::SceneManager::LoadScene(flow::kPoliceChase);
    engine->FinishPendingLoad();
    // The roaming chaser joins at the player's car's first physics step; its maker is
    // switched off before that.
    if (cc::GameObject* maker = cc::GameObject::Find("RoamingChaser")) maker->SetActive(false);
    for (int i = 0; i < 5; ++i) engine->Frame(kStep);
    chase = cc::FindObjectOfType<PoliceCarChase>();
    if (chase) chase->AcceptObjetive();
    cc::GameObject::Create("ChaseAutopilot")->AddComponent<content::chase::ChaseAutopilot>();
    spawned = 0;
    frames = 0;
    ++chases;
    TopUp();
  }
  /// The countdown ran out or the player's car was destroyed: the level-end screen is up.
  bool Over() const { return !chase || chase->CarChaseStates_ == PoliceCarChase::CarChaseStates::levelEnded; }

  /// Twelve police cars on the player's car: a wrecked one is made good at a spawn point,
  /// and the chase never runs out of waves.
  void TopUp() {
    if (chase && !chase->policeWaves_.empty())
      while (chase->policeWaves_.size() < static_cast<size_t>(chase->waveCount) + 3)
        chase->policeWaves_.push_back(chase->policeWaves_.back());
    cc::GameObject* player = cc::GameObject::FindWithTag(flow::tags::kCar);
    if (!player) return;
    int live = 0;
    for (CarAIControl* police : CarAIControl::All())
      if (police->m_Driving && !police->IsDestroying() && police->gameObject().activeInHierarchy()) ++live;
    for (; live < kPoliceCars; ++live) {
      const float a = 2 * cc::kPi * static_cast<float>(spawned++) / kPoliceCars;
      const cc::Vec3 at{std::cos(a) * 120, 0.6f, std::sin(a) * 120};
      cc::GameObject* car = cc::Resources::Instantiate(content::kPoliceCarPrefab, at, cc::LookRotation(-at));
      if (auto* ai = car ? car->GetComponent<CarAIControl>() : nullptr) ai->SetTarget(&player->transform());
    }
  }
  /// One frame of 0.02 s. A wave popup is accepted as soon as it opens (it pauses the
  /// game); a wreck's slow motion gives frames without a physics step, so the caller counts
  /// the steps that ran.
  void Step() {
    if (chase && chase->CarChaseStates_ == PoliceCarChase::CarChaseStates::showMission && cc::Time::timeScale() == 0)
      chase->AcceptMission();
    engine->Frame(kStep);
    if (++frames % 50 == 0) TopUp();
  }
  static int64_t PhysicsSteps() { return cc::PhysicsWorld::Get().stats().steps; }
  int wrecks() const { return wrecksBefore + (chase ? chase->totalDestroyedAiCars : 0); }
  /// Called before Start: keeps the count of the chase that ends.
  void CountWrecks() { wrecksBefore = wrecks(); }
  int chases = 0;

 private:
  std::filesystem::path dir;
  std::unique_ptr<cc::Engine> engine;
  PoliceCarChase* chase = nullptr;
  int spawned = 0;
  int frames = 0;
  int wrecksBefore = 0;
};

void BM_PoliceChaseWithTwelvePoliceCars(benchmark::State& state) {
  cc::Log::SetConsole(false);
  GameChase game;
  std::unique_ptr<BareBulletChase> bare;  // copies the loaded yard
  BareBulletTrack apart;
  // Both yards start together (the police and the bare cars set off from their ring round
  // the middle and start rolling), untimed, so they go through the same stages of a chase.
  auto startBoth = [&] {
    bare = std::make_unique<BareBulletChase>();
    for (int i = 0; i < 100; ++i) {
      game.Step();
      bare->Step();
    }
  };
  startBoth();
  if (bare->staticColliders == 0) {
    state.SkipWithError("the chase yard has no static colliders to copy");
    return;
  }
  for (int i = 0; i < 100; ++i) apart.Step();
  double gameSeconds = 0, bareSeconds = 0, apartSeconds = 0;
  int64_t gameSteps = 0, bareSteps = 0, gameFrames = 0;
  int64_t gameBodies = 0, gameAwake = 0, gameTouching = 0, bareTouching = 0;
  for (auto _ : state) {
    if (game.Over()) {
      state.PauseTiming();
      game.CountWrecks();
      game.Start();
      startBoth();
      state.ResumeTiming();
    }
    // A batch of the game's frames until it has run kBatch physics steps (or its chase is
    // over), then as many steps of each bare world.
    const int64_t before = GameChase::PhysicsSteps();
    const Clock::time_point t0 = Clock::now();
    for (int frames = 0; GameChase::PhysicsSteps() - before < kBatch && frames < 20 * kBatch && !game.Over();
         ++frames, ++gameFrames)
      game.Step();
    const Clock::time_point t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) bare->Step();
    const Clock::time_point t2 = Clock::now();
    for (int i = 0; i < kBatch; ++i) apart.Step();
    const Clock::time_point t3 = Clock::now();
    gameSeconds += Seconds(t1 - t0);
    bareSeconds += Seconds(t2 - t1);
    apartSeconds += Seconds(t3 - t2);
    gameSteps += GameChase::PhysicsSteps() - before;
    bareSteps += kBatch;
    const cc::PhysicsWorld::Stats stats = cc::PhysicsWorld::Get().stats();
    gameBodies += stats.bodies;
    gameTouching += stats.touchingPairs;
    bareTouching += bare->CarsTouching();
    for (cc::Rigidbody* body : cc::FindObjectsOfType<cc::Rigidbody>())
      if (!body->isKinematic() && !body->IsSleeping()) ++gameAwake;
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double n = static_cast<double>(std::max<int64_t>(gameSteps, 1));
  const double batches = static_cast<double>(std::max<int64_t>(bareSteps / kBatch, 1));
  const double gameUs = 1e6 * gameSeconds / n;
  const double bareUs = 1e6 * bareSeconds / static_cast<double>(bareSteps);
  const double apartUs = 1e6 * apartSeconds / static_cast<double>(bareSteps);
  state.counters["game_us"] = gameUs;
  state.counters["bullet_us"] = bareUs;
  state.counters["bullet_apart_us"] = apartUs;
  state.counters["ratio"] = bareUs > 0 ? gameUs / bareUs : 0;
  state.counters["ratio_apart"] = apartUs > 0 ? gameUs / apartUs : 0;
  state.counters["simulated_s_per_wall_s"] = gameSeconds > 0 ? n * kStep / gameSeconds : 0;
  state.counters["wrecks"] = game.wrecks();
  state.counters["chases"] = game.chases;
  // Above 1 while a wreck's slow motion runs frames without a step: per-frame work (wheel
  // meshes, drawn poses, sound, the camera) then weighs more on each step.
  state.counters["frames_per_step"] = static_cast<double>(gameFrames) / n;
  // What each world holds, sampled once a batch: the game's rigid bodies (all, and the
  // moving ones awake: the cars and their loose panels; the yard's crates sleep) and
  // touching pairs, and the bare world's pairs of cars in contact (the pile-up it is
  // measured in).
  state.counters["game_bodies"] = static_cast<double>(gameBodies) / batches;
  state.counters["game_awake_bodies"] = static_cast<double>(gameAwake) / batches;
  state.counters["game_touching"] = static_cast<double>(gameTouching) / batches;
  state.counters["bare_cars_touching"] = static_cast<double>(bareTouching) / batches;
  state.counters["bare_statics"] = bare->staticColliders;
  state.counters["bare_quarry_shapes"] = bare->quarryShapes;
}
BENCHMARK(BM_PoliceChaseWithTwelvePoliceCars)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(10);

}  // namespace
