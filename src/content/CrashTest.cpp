#include "content/CrashTest.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/AutoPlayer.h"
#include "content/TestTrack.h"
#include "content/career/Scenery.h"
#include "content/cars/CarBody.h"
#include "content/cars/CarTable.h"
#include "content/cars/VehicleContent.h"
#include "flow/AccessPoints.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Surfaces.h"
#include "platform/vehicle/DetachablePart.h"
#include "platform/vehicle/ShatterPart.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKeyboardInput.h"
#include "platform/vehicle/Wheel.h"
#include "vehicle/DestructibleCarComponents.h"
#include "vehicle/VehicleDamage.h"

namespace content {

using namespace cc;

namespace {

// Metres between the car's nose and what it is launched at.
constexpr float kGap = 6;
// The physics steps 50 times a second: at 50 m/s a car moves a metre per step, and a nose
// that is found a metre deep in a wall is pushed out sideways. So the sled puts the car
// where its first step takes the nose this far into the obstacle, as a car that had come
// from further away would be found at some step.
constexpr float kFirstStepDepth = 0.12f;
constexpr float kStep = 0.02f;
constexpr float kLaneSpacing = 30;
constexpr float kSettleSeconds = 1.2f;
// Walls are a little wider than the car, so the camera can look at its nose from past
// their end.
constexpr float kWallWidth = 3.0f;
// Seconds the camera holds on a crash before it is measured.
constexpr float kHoldSeconds = 2.5f;
// A vertex further than this from where it was built counts as moved: half a centimetre,
// a dent one can see. (Every vertex within reach of a hit moves by a millimetre or more;
// the reach itself is largest for a hit of magnitude e², so counting the smallest moves
// would say little about how hard the hit was.)
constexpr float kMovedEpsilon = 5e-3f;
// Length of the deck between the ramp and the barrier, metres.
constexpr float kDeck = 12;
const CarSpec& TestCar() { return kCarTable[0]; }
// Where a run starts: the ramp lane starts before the ramp and its deck.
float StartZ(const CrashTestDirector::Run& run) {
  if (run.obstacle == CrashTestDirector::Obstacle::RampBarrier) return -(kDeck + 6 + 3);
  if (run.obstacle == CrashTestDirector::Obstacle::SidePole) return 0;
  const float gap = std::max(0.05f, run.speed * kStep - kFirstStepDepth);
  return kGap - gap;
}
// Where the front wheels sit along the car when it stands at the start (z = 0).
float FrontAxleZ() { return TestCar().length * 0.5f - 0.55f - TestCar().wheelRadius; }

GameObject* Block(const char* name, const Vec3& size, const Vec3& centre, const Quat& rotation,
                  const std::shared_ptr<Material>& material) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPositionAndRotation(centre, rotation);
  go->AddComponent<MeshFilter>(MeshBuilders::Box(size, {std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)), 1}));
  go->AddComponent<MeshRenderer>(material);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

float FaceZ() { return TestCar().length * 0.5f + kGap; }

}  // namespace

std::string CrashReport::Line() const {
  return fmt::format("crash: speed {:.0f} m/s vertices-moved {} max-dent {:.3f} m glass {} detached {} wheels-off {}", speed,
                     verticesMoved, maxDent, glass, detached, wheelsOff);
}

CrashReport MeasureDamage(const GameObject& car, float speed) {
  CrashReport r;
  r.speed = speed;
  if (const auto* damage = car.GetComponent<VehicleDamage>()) {
    for (const vehicle::meshVerts& mesh : damage->meshVertices)
      for (size_t i = 0; i < mesh.verts.size(); ++i) {
        const float moved = Distance(mesh.verts[i], mesh.initialVerts[i]);
        if (moved > kMovedEpsilon) ++r.verticesMoved;
        r.maxDent = std::max(r.maxDent, moved);
      }
    for (const Ref<ShatterPart>& pane : damage->shatterParts_)
      if (pane && pane->shattered) ++r.glass;
    for (const Ref<Transform>& t : damage->displaceParts)
      if (t)
        if (auto* part = t->gameObject().GetComponent<DetachablePart>(); part && part->detached) ++r.detached;
  }
  if (const auto* vc = car.GetComponent<VehicleController>())
    for (const Ref<Wheel>& w : vc->wheels)
      if (w && !w->connected()) ++r.wheelsOff;
  return r;
}

std::vector<CrashTestDirector::Run> CrashTestDirector::DefaultRuns() {
  return {{5, Obstacle::Wall, 0},
          {10, Obstacle::Pole, kLaneSpacing},
          {20, Obstacle::RampBarrier, 2 * kLaneSpacing},
          {30, Obstacle::Wall, 3 * kLaneSpacing},
          {50, Obstacle::SidePole, 4 * kLaneSpacing},
          {55, Obstacle::PoliceCar, 5 * kLaneSpacing}};
}

void CrashTestDirector::Awake() { flow::Access<flow::ChaseWrecks>::Set(this); }

void CrashTestDirector::OnDestroy() { flow::Access<flow::ChaseWrecks>::Clear(this); }

void CrashTestDirector::AiCarDestroyed(GameObject& wreck, int value, const Vec3& contactPoint) {
  wrecksCounted += value;
  lastWreck = &wreck;
  Log::Info("crash-test: police car wrecked at ({:.1f}, {:.1f}, {:.1f}), {} wreck counted ({})", contactPoint.x,
            contactPoint.y, contactPoint.z, value, wreck.name);
}

void CrashTestDirector::Start() { StartCoroutine(RunAll()); }

void CrashTestDirector::Frame(const Vec3& impact, const Vec3& along) {
  GameObject* camera = GameObject::FindWithTag(flow::tags::kMainCamera);
  if (!camera) return;
  // From above the car's nose, beside the obstacle: the dented front, the hood, the
  // windscreen and anything hanging off are in view.
  const Vec3 fromSide = Cross(kVecUp, along), back = -along;
  const Vec3 eye = impact + fromSide * 2.6f + Vec3(0, 1.5f, 0) + back * 0.2f;
  camera->transform().SetPosition(eye);
  camera->transform().LookAt(impact + fromSide * 0.3f + Vec3(0, -0.35f, 0) + back * 1.0f);
}

Sequence CrashTestDirector::RunAll() {
  for (const Run& run : runs) {
    GameObject* go = car.Get();
    if (!go) co_return;
    auto* damage = go->GetComponent<VehicleDamage>();
    auto* body = go->GetComponent<Rigidbody>();
    if (damage) damage->Repair();
    const Vec3 start(run.laneX, 0.6f, StartZ(run));
    go->transform().SetPositionAndRotation(start, kQuatIdentity);
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
    const float face = FaceZ();
    Vec3 impact(run.laneX, 0.6f, face);
    const Vec3 along = run.obstacle == Obstacle::SidePole ? kVecRight : kVecForward;
    if (run.obstacle == Obstacle::SidePole) impact = Vec3(run.laneX + TestCar().width * 0.5f, 0.6f, FrontAxleZ());
    Frame(impact, along);
    co_await WaitForSeconds(kSettleSeconds);

    go = car.Get();
    if (!go) co_return;
    body = go->GetComponent<Rigidbody>();
    damage = go->GetComponent<VehicleDamage>();
    body->SetVelocity(along * run.speed);
    body->SetAngularVelocity(Vec3(0));
    // Up the ramp and along its deck the car is driven, so it keeps its speed to the barrier.
    VehicleController* driven = go->GetComponent<VehicleController>();
    if (driven) driven->SetAccel(run.obstacle == Obstacle::RampBarrier ? 1.0f : 0.0f);
    Log::Info("crash-test: launched at {:.0f} m/s at t = {:.2f} s", run.speed, Time::time());
    const double launched = Time::time();
    co_await WaitUntil([this, launched] {
      const VehicleDamage* d = car ? car->GetComponent<VehicleDamage>() : nullptr;
      return (d && d->damageCompleteState != VehicleDamage::kIdle) || Time::time() - launched > 1.5;
    });
    if (run.obstacle == Obstacle::PoliceCar) {
      // Follow the wreck as it is thrown.
      const double rammed = Time::time();
      co_await WaitUntil([this, rammed] {
        if (GameObject* wreck = lastWreck.Get()) {
          if (GameObject* camera = GameObject::FindWithTag(flow::tags::kMainCamera)) {
            const Vec3 at = wreck->transform().position();
            camera->transform().SetPosition(at + Vec3(7, 4, -5));
            camera->transform().LookAt(at);
          }
        }
        return Time::time() - rammed > kHoldSeconds;
      });
    } else {
      co_await WaitForSeconds(kHoldSeconds);
    }
    go = car.Get();
    if (!go) co_return;
    if (auto* vc = go->GetComponent<VehicleController>()) vc->SetAccel(0);
    CrashReport report = MeasureDamage(*go, run.speed);
    Log::Info("{}", report.Line());
    if (run.obstacle == Obstacle::PoliceCar)
      Log::Info("police: rammed at {:.0f} m/s, wrecked {}, counted {}", run.speed, wrecksCounted > 0 ? "yes" : "no",
                wrecksCounted);
    reports.push_back(report);
  }
  finished = true;
  Log::Info("result: crash-test complete");
  if (AutoplayEnabled()) Application::Quit(0);
}

void BuildCrashTest() {
  auto concrete = SurfaceMaterial(Surface::Concrete, {Color::White(), 3});
  auto stripes = SurfaceMaterial(Surface::Chevron);
  auto ramp = SurfaceMaterial(Surface::Concrete, {Color(1, 0.6f, 0.2f, 1), 3});
  auto asphalt = SurfaceMaterial(Surface::Asphalt, {Color::White(), 12});

  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles(Vec3(45, -40, 0));
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->intensity = 1.15f;

  GameObject* ground = BuildFlatGround("Ground", Vec3(75, 0, 0), 400);
  ground->AddComponent<MeshFilter>(MeshBuilders::Plane(400, 400, 20, 20));
  ground->AddComponent<MeshRenderer>(asphalt)->castShadows = false;
  {
    // A proving ground walled in by hills; no dressing, so nothing stands in a run's way.
    career::WorldSettings world;
    world.min = Vec2(75 - 200, -200);
    world.max = Vec2(75 + 200, 200);
    world.seed = 41;
    world.dressing = false;
    career::BuildWorld(world, nullptr);
  }

  auto* director = GameObject::Create("CrashTest")->AddComponent<CrashTestDirector>();
  director->runs = CrashTestDirector::DefaultRuns();
  const float face = FaceZ();
  for (const CrashTestDirector::Run& run : director->runs) {
    const float x = run.laneX;
    switch (run.obstacle) {
      case CrashTestDirector::Obstacle::Wall:
        Block("Wall", Vec3(kWallWidth, 3, 1), Vec3(x, 1.5f, face + 0.5f), kQuatIdentity, concrete);
        Block("WallStripe", Vec3(kWallWidth + 0.02f, 0.3f, 1.02f), Vec3(x, 2.7f, face + 0.5f), kQuatIdentity, stripes);
        break;
      case CrashTestDirector::Obstacle::RampBarrier: {
        // A ramp up 1 m over 6 m onto a deck that ends at a barrier: the car scrapes the ramp
        // and has left that scrape behind (its damage gate open again) when it hits.
        const float length = 6, height = 1, rampFoot = face - length - kDeck;
        const float angle = std::asin(height / length) * kRad2Deg;
        const Quat tilt = AngleAxis(-angle, kVecRight);
        const Vec3 centre = Vec3(x, 0, rampFoot) + (tilt * kVecForward) * (length * 0.5f) - (tilt * kVecUp) * 0.3f;
        Block("Ramp", Vec3(4, 0.6f, length), centre, tilt, ramp);
        Block("Deck", Vec3(4, height, kDeck), Vec3(x, height * 0.5f, face - kDeck * 0.5f), kQuatIdentity, ramp);
        Block("Barrier", Vec3(8, 3.5f, 1), Vec3(x, 1.75f, face + 0.5f), kQuatIdentity, concrete);
        Block("BarrierStripe", Vec3(8.02f, 0.3f, 1.02f), Vec3(x, 3.2f, face + 0.5f), kQuatIdentity, stripes);
        break;
      }
      case CrashTestDirector::Obstacle::Pole:
        Block("Pole", Vec3(0.35f, 4, 0.35f), Vec3(x, 2, face + 0.175f), kQuatIdentity, stripes);
        break;
      case CrashTestDirector::Obstacle::SidePole: {
        // The car slides sideways on the sled into a pole level with its right front wheel.
        const float gap = std::max(0.05f, run.speed * kStep - kFirstStepDepth);
        Block("SidePole", Vec3(0.35f, 4, 0.35f), Vec3(x + TestCar().width * 0.5f + gap + 0.175f, 2, FrontAxleZ()),
              kQuatIdentity, stripes);
        break;
      }
      case CrashTestDirector::Obstacle::PoliceCar: {
        // Parked nose to nose with the car: the ram meets its full length.
        GameObject* police = Resources::Instantiate(kPoliceCarPrefab, Vec3(x, 0.6f, face + 2.3f),
                                                    LookRotation(kVecBack, kVecUp));
        if (police) {
          for (AudioSource* s : police->GetComponentsInChildren<AudioSource>(true)) s->playOnAwake = false;
          // Parked with its brakes on. It rides on free-rolling wheels and nobody drives it:
          // unbraked it creeps metres over the runs before the ram, and the ram then finds
          // its nose deep inside the police car and is pushed out upwards, not back.
          if (!police->GetComponent<StandBraked>()) police->AddComponent<StandBraked>();
        }
        break;
      }
    }
  }

  GameObject* car = Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + TestCar().name, Vec3(0, 0.6f, 0),
                                           kQuatIdentity);
  if (car) {
    if (auto* keys = car->GetComponent<VehicleKeyboardInput>()) keys->SetEnabled(false);
    director->car = car;
  }

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = flow::tags::kMainCamera;
  camera->transform().SetPosition(Vec3(5, 3, -3));
  camera->AddComponent<Camera>()->farClipPlane = 800;
  camera->AddComponent<AudioListener>();
}

void RegisterCrashTestScene(int buildIndex) {
  RegisterVehicleContent();
  SceneManager::Register(buildIndex, flow::kCrashTestName, [](Scene&) { BuildCrashTest(); });
}

}  // namespace content
