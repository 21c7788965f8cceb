// Cost of driving, against bare Bullet stepping thirteen of its own ray-cast vehicles of the
// same mass and size on the same kind of ground, measured side by side in one run:
// - one player car and twelve police cars lapping the test track;
// - the police chase: the chase yard with the player's car on the scripted player's driver
//   and twelve police cars on their driver, hunting it, ramming, denting and being wrecked
//   (a wrecked car is replaced by a fresh one at a spawn point, so twelve are always on).
//
// Counters: game_us and bullet_us are the cost of one 0.02 s step (for the game a whole
// frame with exactly one physics step), ratio = game / bullet, and simulated_s_per_wall_s
// for the game alone; the chase also counts its wrecks and its frames per physics step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <chrono>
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
#include "platform/physics/PhysicsWorld.h"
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

/// Bare Bullet: thirteen btRaycastVehicles (1,500 kg, a two-box body 4.6 × 1.86 m, wheels
/// of 0.34 m) circling on a 900 m triangle-mesh ground in 20 m cells, the test track's
/// ground. The cars drive circles far apart, so, like the laps, they never touch.
class BareBulletTrack {
 public:
  BareBulletTrack() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    BuildGround();
    chassis.addChildShape(Offset(0, 0.31f, 0), &lowerBox);
    chassis.addChildShape(Offset(0, 0.88f, -0.2f), &cabinBox);
    for (int i = 0; i < kCars; ++i) AddCar(-150.0f + (i % 4) * 100.0f, -150.0f + (i / 4) * 100.0f);
  }
  ~BareBulletTrack() {
    for (auto& car : cars) {
      world.removeAction(car.vehicle.get());
      world.removeRigidBody(car.body.get());
    }
    world.removeRigidBody(ground.get());
  }

  void Step() {
    for (Car& car : cars) {
      // Hold about 12 m/s round the circle, as a driver would.
      const float speed = car.vehicle->getCurrentSpeedKmHour() / 3.6f;
      const float force = speed < 12.0f ? 3000.0f : 0.0f;
      car.vehicle->applyEngineForce(force, 2);
      car.vehicle->applyEngineForce(force, 3);
      car.vehicle->setSteeringValue(0.15f, 0);
      car.vehicle->setSteeringValue(0.15f, 1);
    }
    world.stepSimulation(kStep, 0, kStep);
  }

 private:
  struct Car {
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };

  static btTransform Offset(float x, float y, float z) {
    return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z));
  }

  void BuildGround() {
    constexpr int kCells = 45;
    constexpr float kSize = 900, kCell = kSize / kCells;
    for (int z = 0; z <= kCells; ++z)
      for (int x = 0; x <= kCells; ++x) vertices.push_back(btVector3(-kSize / 2 + x * kCell, 0, -kSize / 2 + z * kCell));
    auto at = [](int x, int z) { return z * (kCells + 1) + x; };
    for (int z = 0; z < kCells; ++z)
      for (int x = 0; x < kCells; ++x)
        indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), &vertices[0][0], static_cast<int>(sizeof(btVector3)));
    groundShape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, groundShape.get());
    ground = std::make_unique<btRigidBody>(info);
    world.addRigidBody(ground.get());
  }

  void AddCar(float x, float z) {
    constexpr float kMass = 1500, kWheelRadius = 0.34f, kRest = 0.25f;
    constexpr float kHalfTrack = 1.86f * 0.5f - 0.14f, kFront = 1.41f, kRear = -1.36f;
    Car car;
    btVector3 inertia;
    chassis.calculateLocalInertia(kMass, inertia);
    car.motion = std::make_unique<btDefaultMotionState>(Offset(x, 0.8f, z));
    btRigidBody::btRigidBodyConstructionInfo info(kMass, car.motion.get(), &chassis, inertia);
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
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::unique_ptr<btBvhTriangleMeshShape> groundShape;
  std::unique_ptr<btRigidBody> ground;
  std::vector<Car> cars;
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
/// are accepted at once; the chase is kept from ending while timed (see TopUp).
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
    cc::SceneManager::LoadScene(flow::kPoliceChase);
    engine->FinishPendingLoad();
    for (int i = 0; i < 5; ++i) engine->Frame(kStep);
    chase = cc::FindObjectOfType<PoliceCarChase>();
    if (chase) chase->AcceptObjetive();
    cc::GameObject::Create("ChaseAutopilot")->AddComponent<content::chase::ChaseAutopilot>();
    TopUp();
  }
  ~GameChase() {
    engine.reset();
    cc::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  /// Twelve police cars on the player's car: a wrecked one is made good at a spawn point.
  /// The chase never ends while timed: its countdown is wound back up (it cannot be set
  /// past the level's own length, five minutes) and it never runs out of waves. Ended, it
  /// would leave the timed frames on the frozen level-end screen with no physics step in them.
  void TopUp() {
    if (chase) chase->levelTime = 1e6f;
    if (chase && !chase->policeWaves_.empty())
      while (chase->policeWaves_.size() < static_cast<size_t>(chase->waveCount) + 3)
        chase->policeWaves_.push_back(chase->policeWaves_.back());
    cc::GameObject* player = cc::GameObject::FindWithTag(flow::tags::kCar);
    if (!player) return;
    playerHealth = player->GetComponent<VehicleHealth>();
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
    // The player's hit points are made good every frame, like the stretched countdown: a
    // player's car rammed to nothing would end the chase too.
    if (VehicleHealth* health = playerHealth.Get(); health && !health->isVehicleDown) {
      health->vehicle_Health = health->vehicleHealthTotal;
      health->currentHealth = health->totalHealth_;
    }
    engine->Frame(kStep);
    if (++frames % 50 == 0) TopUp();
  }
  static int64_t PhysicsSteps() { return cc::PhysicsWorld::Get().stats().steps; }
  int wrecks() const { return chase ? chase->totalDestroyedAiCars : 0; }

 private:
  std::filesystem::path dir;
  std::unique_ptr<cc::Engine> engine;
  PoliceCarChase* chase = nullptr;
  cc::Ref<VehicleHealth> playerHealth;
  int spawned = 0;
  int frames = 0;
};

void BM_PoliceChaseWithTwelvePoliceCars(benchmark::State& state) {
  cc::Log::SetConsole(false);
  GameChase game;
  BareBulletTrack bare;
  for (int i = 0; i < 100; ++i) {  // the police set off; the bare cars start rolling
    game.Step();
    bare.Step();
  }
  double gameSeconds = 0, bareSeconds = 0;
  int64_t gameSteps = 0, bareSteps = 0, gameFrames = 0;
  for (auto _ : state) {
    // A batch of the game's frames until it has run kBatch physics steps, then as many
    // bare steps.
    const int64_t before = GameChase::PhysicsSteps();
    const Clock::time_point t0 = Clock::now();
    for (int frames = 0; GameChase::PhysicsSteps() - before < kBatch && frames < 20 * kBatch; ++frames, ++gameFrames)
      game.Step();
    const Clock::time_point t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) bare.Step();
    const Clock::time_point t2 = Clock::now();
    gameSeconds += Seconds(t1 - t0);
    bareSeconds += Seconds(t2 - t1);
    gameSteps += GameChase::PhysicsSteps() - before;
    bareSteps += kBatch;
    state.SetIterationTime(Seconds(t1 - t0));
  }
  const double n = static_cast<double>(std::max<int64_t>(gameSteps, 1));
  const double gameUs = 1e6 * gameSeconds / n, bareUs = 1e6 * bareSeconds / static_cast<double>(bareSteps);
  state.counters["game_us"] = gameUs;
  state.counters["bullet_us"] = bareUs;
  state.counters["ratio"] = bareUs > 0 ? gameUs / bareUs : 0;
  state.counters["simulated_s_per_wall_s"] = gameSeconds > 0 ? n * kStep / gameSeconds : 0;
  state.counters["wrecks"] = game.wrecks();
  // Above 1 while a wreck's slow motion runs frames without a step: per-frame work (wheel
  // meshes, drawn poses, sound, the camera) then weighs more on each step.
  state.counters["frames_per_step"] = static_cast<double>(gameFrames) / n;
}
BENCHMARK(BM_PoliceChaseWithTwelvePoliceCars)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(10);

}  // namespace
