#include "content/HazardTestScene.h"

#include <algorithm>

#include "content/AutoPlayer.h"
#include "content/TestTrack.h"
#include "content/cars/CarTable.h"
#include "content/cars/ExtraCars.h"
#include "content/cars/VehicleContent.h"
#include "content/freemode/ParkHazards.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Surfaces.h"
#include "platform/vehicle/OrbitCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKeyboardInput.h"

namespace content {

using namespace cc;

namespace {
// The car counts as thrown once its body is this high above where it drives, metres.
constexpr float kLaunchHeight = 1.0f;
// Steering towards the lane's middle line: full lock at this many metres off it.
constexpr float kSteerMetres = 4;

// The car the player chose in the garage ("CarSelected" counts in garage order).
const CarSpec& ChosenCar() {
  const int stored = flow::keys::CarSelected.Get();
  return GarageCars()[static_cast<size_t>(stored >= 0 && stored < kGarageCarCount ? stored : 0)];
}
}  // namespace

void HazardRunDriver::Start() {
  laneZ = transform().position().z;
  groundY = transform().position().y;
}

void HazardRunDriver::FixedUpdate() {
  auto* vc = gameObject().GetComponent<VehicleController>();
  if (!vc) return;
  const Vec3 at = transform().position();
  const Vec3 forward = transform().forward();
  // Aim at a point 15 m down the lane's middle line.
  const Vec3 aim = Vec3(at.x + 15, at.y, laneZ) - at;
  const float across = Cross(forward, Normalized(aim)).y;
  vc->SetAccel(1);
  vc->SetSteer(std::clamp(across * 15.0f / kSteerMetres, -1.0f, 1.0f));

  // The car settles lower than it is spawned: heights count from the lowest it has been.
  groundY = std::min(groundY, at.y);
  const float height = at.y - groundY;
  if (height > kLaunchHeight) {
    airborne = true;
    flightPeak = std::max(flightPeak, height);
  } else if (airborne && height < kLaunchHeight * 0.5f) {
    airborne = false;
    lastFlightHeight = flightPeak;
    ++launches;
    Log::Info("hazard-test: launched to {:.1f} m at x {:.0f}", flightPeak, at.x);
    flightPeak = 0;
  }
}

namespace {
// Stands along both sides of the field and a wall of hoardings at its far end, so the
// open ground has edges and a fast car has something to read its speed against.
void BuildGrandstands() {
  const auto concrete = SurfaceMaterial(Surface::Concrete, {Color::White(), 4});
  const auto seats = SurfaceMaterial(Surface::CarPaint, {Color(0.15f, 0.3f, 0.8f, 1), 0});
  const auto roof = SurfaceMaterial(Surface::Metal, {Color(0.9f, 0.9f, 0.92f, 1), 2});
  const auto boards = SurfaceMaterial(Surface::Chevron, {Color::White(), 2});
  auto block = [](const char* name, const Vec3& size, const Vec3& at, const std::shared_ptr<Material>& m) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
    go->AddComponent<MeshRenderer>(m);
    go->AddComponent<BoxCollider>()->SetSize(size);
  };
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 4; ++i) {
      const Vec3 at = kHazardFieldOrigin + Vec3(15 + 50 * static_cast<float>(i), 0, side * 118);
      block("StandBase", Vec3(40, 3, 8), at + Vec3(0, 1.5f, 0), concrete);
      block("StandSeats", Vec3(40, 3, 5), at + Vec3(0, 4.5f, side * 1.5f), seats);
      block("StandRoof", Vec3(42, 0.4f, 9), at + Vec3(0, 9, side * 1.0f), roof);
    }
  for (int i = 0; i < 9; ++i)
    block("Hoarding", Vec3(1, 4, 20), kHazardFieldOrigin + Vec3(230, 2, -90 + 22.5f * static_cast<float>(i)), boards);
}
}  // namespace

void BuildHazardTestScene() {
  RenderSettings::Current() = RenderSettings();
  GameObject* sun = GameObject::Create(flow::names::kSunName);
  sun->transform().SetEulerAngles(Vec3(48, -35, 0));
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->intensity = 1.15f;

  // Open grass around the field, flat and solid everywhere the car can reach.
  const Vec3 groundCentre = kHazardFieldOrigin + Vec3(80, 0, 0);
  GameObject* ground = BuildFlatGround("Ground", groundCentre, 700);
  ground->AddComponent<MeshFilter>(MeshBuilders::Plane(700, 700, 35, 35));
  ground->AddComponent<MeshRenderer>(SurfaceMaterial(Surface::Grass, {Color::White(), 6}));
  // A run-up of asphalt to the lanes.
  GameObject* apron = GameObject::Create("Apron");
  apron->transform().SetPosition(kHazardFieldOrigin + Vec3(-25, 0.008f, 0));
  apron->AddComponent<MeshFilter>(MeshBuilders::Plane(50, 200, 5, 20));
  apron->AddComponent<MeshRenderer>(SurfaceMaterial(Surface::Concrete, {Color::White(), 6}));

  freemode::PlaceParkHazards(kHazardFieldOrigin);
  BuildGrandstands();

  GameObject* car = Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + ChosenCar().name, kHazardTestStart,
                                           LookRotation(kVecRight, kVecUp));
  if (car && AutoplayEnabled()) {
    if (auto* keys = car->GetComponent<VehicleKeyboardInput>()) keys->SetEnabled(false);
    car->AddComponent<HazardRunDriver>();
  }

  GameObject* camera = GameObject::Create(flow::names::kMainCameraObject);
  camera->tag = flow::tags::kMainCamera;
  camera->transform().SetPosition(kHazardTestStart + Vec3(-8, 3, 0));
  camera->transform().LookAt(kHazardTestStart);
  camera->AddComponent<Camera>()->farClipPlane = 900;
  camera->AddComponent<AudioListener>();
  camera->AddComponent<OrbitCamera>();
}

void RegisterHazardTestScene(int buildIndex) {
  RegisterVehicleContent();
  SceneManager::Register(buildIndex, flow::kHazardTestName, [](Scene&) { BuildHazardTestScene(); });
}

}  // namespace content
