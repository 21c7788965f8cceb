/*
 * Builds a small lit street to be looked at and moves the main camera round it on a timer. The
 * builder lays ground, road, showcase pieces and a parked car, then turns each piece's foot and
 * size into a camera stop. The tour component reads those stops in its Update, choosing one from
 * the game clock. Registration only stores a callback, so nothing is built until the scene loads.
 */
#include "content/SceneryTestScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/TestTrack.h"
#include "content/career/Scenery.h"
#include "content/cars/CarTable.h"
#include "content/cars/ExtraCars.h"
#include "content/cars/VehicleContent.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Surfaces.h"
#include "platform/vehicle/VehicleKeyboardInput.h"

namespace content {

using namespace cc;

namespace {

// The road runs along x; the street's fronts stand a pavement's width behind its far kerb.
constexpr float kRoadZ = -8;
const Vec3 kStreetOrigin{0, 0, 1};
const Vec3 kParkedCar{10, 0.6f, kRoadZ};

// A stored index outside the garage's range falls back to car 0, so a stale or negative preference
// can't index past the table.
const CarSpec& ChosenCar() {
  const int stored = flow::keys::CarSelected.Get();
  return GarageCars()[static_cast<size_t>(stored >= 0 && stored < kGarageCarCount ? stored : 0)];
}

}  // namespace

void SceneryTour::Update() {
  if (stops.empty()) return;
  // The stop comes from the clock rather than a counter, and the modulo repeats the tour: with 3 s
  // stops and 10 of them, 31 s gives floor(10.3) % 10 = 0.
  const int stop = static_cast<int>(std::floor(Time::time() / stopSeconds)) % static_cast<int>(stops.size());
  // The camera moves and logs only when the stop changes; `shown` starts at -1, so the first
  // update does both.
  if (stop == shown) return;
  shown = stop;
  const Stop& s = stops[static_cast<size_t>(stop)];
  transform().SetPosition(s.eye);
  transform().LookAt(s.target);
  Log::Info("scenery-test: stop {} ({}) until {:.0f} s", stop, s.what, (stop + 1) * stopSeconds);
}

void BuildSceneryTestScene() {
  // These settings are shared state, so they are reset to defaults before anything is built.
  RenderSettings::Current() = RenderSettings();
  GameObject* sun = GameObject::Create(flow::names::kSunName);
  sun->transform().SetEulerAngles(Vec3(42, -30, 0));
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  light->intensity = 1.15f;

  // BuildFlatGround gives only a collider; the visible plane added to it must keep the same 400 m
  // size.
  GameObject* ground = BuildFlatGround("Ground", Vec3(60, 0, 0), 400);
  ground->AddComponent<MeshFilter>(MeshBuilders::Plane(400, 400, 20, 20));
  ground->AddComponent<MeshRenderer>(SurfaceMaterial(Surface::Grass, {Color::White(), 6}));
  const std::vector<career::RoadPoint> road = career::SmoothCentreLine({Vec3(-60, 0, kRoadZ), Vec3(220, 0, kRoadZ)});
  career::BuildRoadRibbon(road, {}, nullptr);
  const std::vector<career::ShowcasePiece> pieces = career::BuildShowcase(kStreetOrigin, nullptr);

  // The car parked on the road facing -x, so the tour sees its nose and its tail.
  GameObject* car = Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + ChosenCar().name, kParkedCar,
                                           LookRotation(kVecLeft, kVecUp));
  // With its keyboard input off, the car ignores driving keys and stays where the stops expect it.
  if (car)
    if (auto* keys = car->GetComponent<VehicleKeyboardInput>()) keys->SetEnabled(false);

  GameObject* camera = GameObject::Create(flow::names::kMainCameraObject);
  camera->tag = flow::tags::kMainCamera;
  camera->AddComponent<Camera>()->farClipPlane = 900;
  camera->AddComponent<AudioListener>();
  auto* tour = camera->AddComponent<SceneryTour>();
  const Vec3 nose = kParkedCar + Vec3(-2.1f, -0.1f, 0), tail = kParkedCar + Vec3(2.1f, -0.1f, 0);
  tour->stops.push_back({"head lamps", nose + Vec3(-2.4f, 0.55f, -1.3f), nose});
  tour->stops.push_back({"tail lamps", tail + Vec3(2.4f, 0.6f, 1.3f), tail});
  for (const career::ShowcasePiece& p : pieces) {
    // Larger pieces are viewed from further back: a 10 m wide, 8 m high front gives 10 * 1.15 + 4
    // = 15.5 m, plus half its depth.
    const float back = std::max(p.size.x, p.size.y) * 1.15f + 4;
    const Vec3 middle = p.foot + Vec3(0, p.size.y * 0.45f, 0);
    // The stop keeps a bare pointer to the name, so that text must outlive the tour.
    tour->stops.push_back({p.what, middle + Vec3(-back * 0.35f, 1.5f, -back - p.size.z * 0.5f), middle});
  }
  tour->stops.push_back({"street", Vec3(-25, 14, -38), Vec3(40, 2, 10)});
  // Show the first stop from the first frame.
  camera->transform().SetPosition(tour->stops.front().eye);
  camera->transform().LookAt(tour->stops.front().target);
}

void RegisterSceneryTestScene(int buildIndex) {
  RegisterVehicleContent();
  SceneManager::Register(buildIndex, flow::kSceneryTestName, [](Scene&) { BuildSceneryTestScene(); });
}

}  // namespace content
