#include "content/TestTrack.h"

#include <algorithm>
#include <cmath>

#include "content/AutoPlayer.h"
#include "content/cars/CarBody.h"
#include "content/cars/CarTable.h"
#include "content/cars/ExtraCars.h"
#include "content/cars/TestTrackDriver.h"
#include "content/cars/VehicleContent.h"
#include "content/career/Scenery.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Surfaces.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/ObjectPool.h"
#include "platform/vehicle/OrbitCamera.h"
#include "platform/vehicle/VehicleGlobals.h"
#include "platform/vehicle/VehicleKeyboardInput.h"
#include "platform/vehicle/Waypoint.h"

namespace content {

using namespace cc;

namespace {

constexpr int kLoopPoints = 16;
const Vec3 kLoopCentre{60, 0, 100};
constexpr float kLoopHalfWidth = 60, kLoopHalfLength = 110;
constexpr float kLoopRoadWidth = 18;

// The box gets one segment per whole 4 m of width and length, and at least one: a 7 by 12 ramp has
// 1 by 3, a 0.4 m marker 1 by 1. With `solid` false no collider is added and cars pass through.
GameObject* Block(const char* name, const Vec3& size, const Vec3& position, const Quat& rotation,
                  const std::shared_ptr<Material>& material, bool solid = true) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPositionAndRotation(position, rotation);
  go->AddComponent<MeshFilter>(MeshBuilders::Box(size, {std::max(1, static_cast<int>(size.x / 4)), 1,
                                                        std::max(1, static_cast<int>(size.z / 4))}));
  go->AddComponent<MeshRenderer>(material);
  if (solid) go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

// A ramp rising along +z from `foot` to `height` over `length`, `width` wide.
void Ramp(const char* name, const Vec3& foot, float length, float height, float width,
          const std::shared_ptr<Material>& material) {
  constexpr float kThickness = 0.6f;
  const float angle = std::asin(height / length) * kRad2Deg;
  const Quat tilt = AngleAxis(-angle, kVecRight);
  const Vec3 along = tilt * kVecForward, up = tilt * kVecUp;
  // The top face's low edge sits on the ground at the foot.
  const Vec3 centre = foot + along * (length * 0.5f) - up * (kThickness * 0.5f);
  GameObject* ramp = Block(name, Vec3(width, kThickness, length), centre, tilt, material);
  // Warning stripes down the edges and across the lip.
  const auto stripes = SurfaceMaterial(Surface::Chevron);
  auto trim = [&](const Vec3& size, const Vec3& at) {
    GameObject* go = GameObject::Create("Trim", &ramp->transform());
    go->transform().SetLocalPosition(at);
    go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
    go->AddComponent<MeshRenderer>(stripes)->castShadows = false;
  };
  const float top = kThickness * 0.5f + 0.01f;
  for (float side : {-1.0f, 1.0f}) trim(Vec3(0.6f, 0.03f, length), Vec3(side * (width * 0.5f - 0.3f), top, 0));
  trim(Vec3(width, 0.03f, 0.6f), Vec3(0, top, length * 0.5f - 0.3f));
}

// The car the player chose in the garage ("CarSelected" counts in garage order).
const CarSpec& StoredCar() {
  // A stored number outside the garage's range, such as one below 0, falls back to the first
  // garage car, so the index stays valid.
  const int stored = flow::keys::CarSelected.Get();
  return GarageCars()[static_cast<size_t>(stored >= 0 && stored < kGarageCarCount ? stored : 0)];
}

}  // namespace

// Adds the collision shape only. A caller that wants to see the ground adds its own mesh filter
// and renderer, as BuildTestTrack does.
GameObject* BuildFlatGround(const char* name, const Vec3& centre, float size) {
  GameObject* ground = GameObject::Create(name);
  ground->transform().SetPosition(centre);
  // Cells of about 20 m keep the triangles small next to the cars.
  const int cells = std::max(1, static_cast<int>(size / 20));
  auto plane = MeshBuilders::Plane(size, size, cells, cells);
  auto shape = std::make_shared<CollisionMesh>();
  shape->vertices = plane->vertices;
  shape->indices = plane->triangles;
  ground->AddComponent<MeshCollider>()->SetMesh(shape);
  return ground;
}

TestTrack BuildTestTrack(const TestTrackOptions& options) {
  TestTrack track;
  auto grass = SurfaceMaterial(Surface::Grass, {Color::White(), 10});
  auto padPaint = SurfaceMaterial(Surface::Concrete, {Color::White(), 6});
  auto rampPaint = SurfaceMaterial(Surface::Concrete, {Color(1, 0.65f, 0.2f, 1), 3});
  auto markPaint = SurfaceMaterial(Surface::Concrete, {Color(1.3f, 1.3f, 1.3f, 1), 2});

  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles(Vec3(50, -30, 0));
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->intensity = 1.1f;

  // Ground at y = 0.
  constexpr float kGroundSize = 900;
  const Vec3 groundCentre(0, 0, 100);
  GameObject* ground = BuildFlatGround("Ground", groundCentre, kGroundSize);
  ground->AddComponent<MeshFilter>(MeshBuilders::Plane(kGroundSize, kGroundSize, 36, 36));
  ground->AddComponent<MeshRenderer>(grass)->castShadows = false;
  GameObject* pad = GameObject::Create("Pad");
  pad->transform().SetPosition(kPadCentre + Vec3(0, 0.005f, 0));
  pad->AddComponent<MeshFilter>(MeshBuilders::Plane(100, 220, 10, 22));
  pad->AddComponent<MeshRenderer>(padPaint);

  // The jump ramp on the pad, a kicker on the loop's far straight and a landing hill.
  Ramp("JumpRamp", kJumpRampFoot, 12, kJumpRampHeight, 7, rampPaint);
  Ramp("Kicker", Vec3(0, 0, 135), 8, 0.6f, 8, rampPaint);
  Block("Wall", Vec3(30, 3, 1), kPadCentre + Vec3(0, 1.5f, 105), kQuatIdentity, markPaint);

  // The loop: waypoints on an oval, slower round the ends.
  GameObject* route = GameObject::Create("Waypoints");
  for (int i = 0; i < kLoopPoints; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kLoopPoints;
    const Vec3 p = kLoopCentre + Vec3(-kLoopHalfWidth * std::cos(a), 0, kLoopHalfLength * std::sin(a));
    GameObject* go = GameObject::Create("Waypoint " + std::to_string(i), &route->transform());
    go->transform().SetPosition(p);
    auto* wp = go->AddComponent<Waypoint>();
    wp->radius = 9;
    // The bends are at the ends of the oval's long axis (i around 4 and 12).
    const float bend = std::fabs(std::sin(a));
    wp->speed = Lerp(1.0f, 0.6f, bend * bend);
    track.loop.push_back(wp);
    // The followers steer for the waypoint on the road's centre line; what the driver sees is
    // a white post just off the outside edge of the road beside it.
    const Vec3 outward = Normalized(Vec3(-std::cos(a) / kLoopHalfWidth, 0, std::sin(a) / kLoopHalfLength));
    Block("Marker", Vec3(0.4f, 1.2f, 0.4f), p + outward * (kLoopRoadWidth * 0.5f + 1.5f) + Vec3(0, 0.6f, 0), kQuatIdentity,
          markPaint, false);
  }
  for (int i = 0; i < kLoopPoints; ++i) track.loop[static_cast<size_t>(i)]->nextPoint = track.loop[static_cast<size_t>((i + 1) % kLoopPoints)];

  // The loop drawn as a closed asphalt ribbon on the ground (the ground itself is the
  // surface the cars drive on), and the countryside round the test ground.
  {
    std::vector<Vec3> corners;
    for (Waypoint* wp : track.loop) corners.push_back(wp->transform().position());
    const std::vector<career::RoadPoint> line = career::SmoothCentreLine(corners, 3, /*closed=*/true);
    career::BuildRoadRibbon(line, {kLoopRoadWidth, 0.01f, 0.8f}, nullptr);
    career::WorldSettings world;
    world.min = Vec2(groundCentre.x - kGroundSize * 0.5f, groundCentre.z - kGroundSize * 0.5f);
    world.max = Vec2(groundCentre.x + kGroundSize * 0.5f, groundCentre.z + kGroundSize * 0.5f);
    world.seed = 23;
    world.roadHalfWidth = kLoopRoadWidth * 0.5f;
    world.roadsides.push_back(line);
    for (size_t i = 0; i < corners.size(); ++i) world.keepClear.push_back({corners[i], corners[(i + 1) % corners.size()], 16});
    // The pad, the line-up and the run from the start onto the loop.
    world.keepClear.push_back({kPadCentre - Vec3(0, 0, 120), kPadCentre + Vec3(0, 0, 120), 60});
    world.keepClear.push_back({Vec3(0, 0, -40), Vec3(140, 0, -40), 12});
    world.keepClear.push_back({kTestTrackStart, kLoopCentre, 10});
    career::BuildWorld(world, nullptr);
  }

  GameObject* poolObject = GameObject::Create("ObjectPool");
  poolObject->AddComponent<ObjectPool>();

  // The line-up: every car of the table and the police car, parked south of the loop.
  if (options.lineUp) {
    for (int i = 0; i <= kCarCount; ++i) {
      const std::string prefab = i < kCarCount ? std::string(flow::names::kPlayerCarsFolder) + kCarTable[static_cast<size_t>(i)].name
                                               : std::string(kPoliceCarPrefab);
      GameObject* car = Resources::Instantiate(prefab, Vec3(5.0f * static_cast<float>(i) + 15, 0.6f, -40),
                                               kQuatIdentity);
      if (!car) continue;
      car->tag = flow::tags::kUntagged;
      car->name = "LineUp " + car->name;
      if (auto* keys = car->GetComponent<VehicleKeyboardInput>()) keys->SetEnabled(false);
      for (AudioSource* s : car->GetComponentsInChildren<AudioSource>(true)) {
        s->playOnAwake = false;
        s->SetEnabled(false);
      }
      track.lineUp.push_back(car);
    }
  }

  if (!options.noPlayer) {
    const bool chosen = options.playerCar >= 0 && options.playerCar < kCarCount;
    const CarSpec& entry = chosen ? kCarTable[static_cast<size_t>(options.playerCar)] : StoredCar();
    track.player = Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + entry.name, kTestTrackStart,
                                          LookRotation(kVecForward, VehicleGlobals::worldUpDir));
    if (track.player && options.driver) {
      auto* driver = track.player->AddComponent<TestTrackDriver>();
      driver->target = track.loop.front();
      Log::Info("test track: {} laps the loop of {} waypoints", entry.title, kLoopPoints);
    }
  }

  if (options.camera) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = flow::tags::kMainCamera;
    camera->transform().SetPosition(kTestTrackStart + Vec3(0, 3, -8));
    camera->AddComponent<Camera>()->farClipPlane = 1500;
    camera->AddComponent<AudioListener>();
    camera->AddComponent<OrbitCamera>();
  }
  return track;
}

void RegisterTestTrackScene(int buildIndex) {
  RegisterVehicleContent();
  SceneManager::Register(buildIndex, flow::kTestTrackName, [](Scene&) {
    TestTrackOptions options;
    options.driver = AutoplayEnabled();
    AddLoopFollower(BuildTestTrack(options).loop);
  });
}

}  // namespace content
