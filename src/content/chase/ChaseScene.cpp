#include "content/chase/ChaseScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chase/CarAIControl.h"
#include "chase/ChaseCameras.h"
#include "chase/FollowAI.h"
#include "chase/PoliceCarChase.h"
#include "chase/PoliceRecovery.h"
#include "chase/SimpleAICars.h"
#include "content/AutoPlayer.h"
#include "content/career/CareerContent.h"
#include "content/career/LevelData.h"
#include "content/career/TrackPieces.h"
#include "content/cars/CarBody.h"
#include "content/cars/ExtraCars.h"
#include "content/cars/VehicleContent.h"
#include "content/hud/HudWidgets.h"
#include "content/hud/LevelRig.h"
#include "controls/MobileInputGet.h"
#include "flow/RunTapes.h"
#include "flow/AccessPoints.h"
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "flow/WinPopUp.h"
#include "menus/SettingPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Surfaces.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/DestructibleCarComponents.h"
#include "vehicle/VehicleHealth.h"
#include "vehicle/VehicleMenu.h"

namespace content {

using namespace cc;

namespace {

// The yard: open ground inside a wall at ±210 with warehouses round its edge, container rows
// and blocks with alleys, ramps and props. The player starts in the middle heading +z;
// kStreet is the distance of the lanes where the police come in.
constexpr float kStreet = 80;
constexpr float kWall = 210;
const Vec3 kPlayerStart{0, 0.6f, 0};
const Vec3 kStartGround{0, 0, 0};

career::TrackPiece Box(const Vec3& center, const Vec3& size, const Color& color, float yaw = 0) {
  career::TrackPiece p;
  p.kind = career::TrackPieceKind::Box;
  p.center = center;
  p.size = size;
  p.yaw = yaw;
  p.color = color;
  return p;
}

career::TrackPiece Ramp(const Vec3& from, const Vec3& to, float width) {
  career::TrackPiece p;
  p.kind = career::TrackPieceKind::Road;
  p.from = from;
  p.to = to;
  p.width = width;
  p.thickness = 0.5f;
  p.color = Color(1.0f, 0.55f, 0.1f, 1);
  return p;
}

// A parked car: a body on the ground with a brake light that flashes once it is hit.
void BuildParkedCar(const Vec3& at, float yaw, const Color& paint) {
  static const std::shared_ptr<Mesh> body = MeshBuilders::Box({1.8f, 1.0f, 4.2f});
  static const std::shared_ptr<Mesh> cabin = MeshBuilders::Box({1.6f, 0.6f, 2.0f});
  static const std::shared_ptr<Mesh> lamp = MeshBuilders::Box({1.4f, 0.15f, 0.05f});
  GameObject* car = GameObject::Create("IdleCar");
  car->transform().SetPositionAndRotation(at + Vec3(0, 0.7f, 0), Euler(0, yaw, 0));
  car->AddComponent<MeshFilter>(body);
  car->AddComponent<MeshRenderer>(MakeMaterial(paint, 0.6f, 0.2f));
  car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.0f, 4.2f});
  car->AddComponent<Rigidbody>()->SetMass(1200);
  GameObject* top = GameObject::Create("Cabin", &car->transform());
  top->transform().SetLocalPosition({0, 0.8f, -0.2f});
  top->AddComponent<MeshFilter>(cabin);
  top->AddComponent<MeshRenderer>(MakeMaterial(Color(0.15f, 0.18f, 0.22f), 0.8f, 0.1f));
  GameObject* light = GameObject::Create("BrakeLight", &car->transform());
  light->transform().SetLocalPosition({0, 0.2f, -2.12f});
  light->AddComponent<MeshFilter>(lamp);
  auto* lampRenderer = light->AddComponent<MeshRenderer>(MakeLamp(Color(0.3f, 0.02f, 0.02f)));
  auto* idle = car->AddComponent<IdleCar>();
  idle->brakeLight = lampRenderer;
}

// Gives a built piece's own surface (the look its first mesh is drawn in: a box's walls, a
// ramp's sections, the ground's sheet) the shared surface of `kind`, tiled in world metres.
// A building's finish (windows, trim, shop front) is drawn in looks of its own and keeps them.
void Dress(GameObject* piece, Surface kind, const Color& tint = Color::White(), float tileMetres = 4) {
  if (!piece) return;
  SurfaceOptions options;
  options.tint = tint;
  options.tileMetres = tileMetres;
  const std::shared_ptr<Material> look = SurfaceMaterial(kind, options);
  std::shared_ptr<Material> own;
  for (MeshRenderer* r : piece->GetComponentsInChildren<MeshRenderer>(true)) {
    if (!own) own = r->sharedMaterial();
    if (r->sharedMaterial() == own) r->SetSharedMaterial(look);
  }
}

// A piece of scenery to look at only: no collider (beyond the wall no car can reach it).
GameObject* Backdrop(const char* name, const Vec3& size, const Vec3& center, Surface kind, const Color& tint,
                     float yaw = 0, float pitch = 0) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPositionAndRotation(center, Euler(pitch, yaw, 0));
  go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
  SurfaceOptions options;
  options.tint = tint;
  options.tileMetres = 6;
  go->AddComponent<MeshRenderer>(SurfaceMaterial(kind, options));
  return go;
}

// What lies outside the yard's wall: a grass verge, an earth bank leaning on the wall so its
// edge reads as the end of the yard from any jump, and the backs of warehouses beyond.
void BuildYardSurroundings() {
  const Color grass(0.75f, 0.9f, 0.7f, 1), earth(0.8f, 0.7f, 0.55f, 1), far(0.7f, 0.72f, 0.78f, 1);
  GameObject* verge = GameObject::Create("Verge");
  verge->transform().SetPosition({0, -0.02f, 0});
  verge->AddComponent<MeshFilter>(MeshBuilders::Plane(1600, 1600, 16, 16));
  SurfaceOptions grassLook;
  grassLook.tint = grass;
  grassLook.tileMetres = 8;
  verge->AddComponent<MeshRenderer>(SurfaceMaterial(Surface::Grass, grassLook));
  // The bank: a slab tilted back from the top of the wall down to the verge, on each side.
  constexpr float kBankRun = 24, kBankRise = 7;
  const float slope = std::atan2(kBankRise, kBankRun) * kRad2Deg;
  const float slant = std::sqrt(kBankRun * kBankRun + kBankRise * kBankRise);
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * static_cast<float>(side);
    const Quat turn = Euler(0, yaw, 0);
    const Vec3 out = turn * Vec3(0, 0, 1);
    const Vec3 centre = out * (kWall + 1 + kBankRun * 0.5f) + Vec3(0, kBankRise * 0.5f - 0.5f, 0);
    Backdrop("Bank", {2 * kWall + 2 * kBankRun + 8, 1, slant}, centre, Surface::Dirt, earth, yaw, slope);
  }
  // Warehouse backs and a water tower on the skyline beyond the bank.
  const struct {
    Vec3 at, size;
  } sheds[] = {{{-120, 9, 300}, {90, 18, 40}}, {{80, 12, 320}, {70, 24, 50}}, {{310, 8, -60}, {40, 16, 120}},
               {{-320, 10, 40}, {50, 20, 100}}, {{40, 7, -300}, {140, 14, 40}}, {{-260, 11, -260}, {60, 22, 60}}};
  for (const auto& shed : sheds) Backdrop("FarShed", shed.size, shed.at, Surface::Metal, far);
  Backdrop("WaterTower", {8, 10, 8}, {250, 26, 250}, Surface::Metal, Color(0.85f, 0.85f, 0.8f, 1));
  for (float x : {-3.0f, 3.0f})
    for (float z : {-3.0f, 3.0f}) Backdrop("TowerLeg", {0.6f, 21, 0.6f}, {250 + x, 10.5f, 250 + z}, Surface::Metal, far);
}

void BuildYard() {
  Dress(career::BuildGround(0), Surface::Concrete, Color(0.85f, 0.85f, 0.85f, 1), 6);
  BuildYardSurroundings();
  // Warehouses round the edge of the yard; the middle is open ground for the chase.
  const Color shed(0.55f, 0.52f, 0.48f, 1), shedDark(0.42f, 0.45f, 0.52f, 1), brick(0.6f, 0.4f, 0.3f, 1);
  // They stand against the wall, so no car can get caught behind one.
  for (float x : {-181.0f, 181.0f})
    for (float z : {-181.0f, 181.0f})
      Dress(career::BuildTrackPiece(Box({x, 8, z}, {56, 16, 56}, shed)), x * z > 0 ? Surface::Metal : Surface::Brick,
            x * z > 0 ? shed : brick);
  Dress(career::BuildTrackPiece(Box({0, 6, 191}, {90, 12, 36}, shedDark)), Surface::Metal, shedDark);
  Dress(career::BuildTrackPiece(Box({0, 6, -191}, {90, 12, 36}, shed)), Surface::Metal, shed);
  Dress(career::BuildTrackPiece(Box({191, 6, 0}, {36, 12, 90}, brick)), Surface::Brick, brick);
  Dress(career::BuildTrackPiece(Box({-191, 6, 0}, {36, 12, 90}, shedDark)), Surface::Metal, shedDark);
  // Blocks split by alleys and the container rows stay near the edge: the middle is open.
  Dress(career::BuildTrackPiece(Box({-85, 5, 161}, {30, 10, 26}, brick)), Surface::Brick, brick);
  Dress(career::BuildTrackPiece(Box({-45, 5, 161}, {30, 10, 26}, shed)), Surface::Concrete, shed);
  Dress(career::BuildTrackPiece(Box({161, 5, -85}, {26, 10, 30}, shedDark)), Surface::Metal, shedDark);
  Dress(career::BuildTrackPiece(Box({161, 5, -45}, {26, 10, 30}, brick)), Surface::Brick, brick);
  // The wall round the yard.
  const Color wall(0.3f, 0.3f, 0.32f, 1);
  for (const career::TrackPiece& side : {Box({0, 3, kWall}, {2 * kWall + 4, 6, 2}, wall), Box({0, 3, -kWall}, {2 * kWall + 4, 6, 2}, wall),
                                          Box({kWall, 3, 0}, {2, 6, 2 * kWall + 4}, wall), Box({-kWall, 3, 0}, {2, 6, 2 * kWall + 4}, wall)}) {
    Dress(career::BuildTrackPiece(side), Surface::Concrete, Color(0.8f, 0.8f, 0.82f, 1), 3);
  }
  // Kickers with room to land.
  Dress(career::BuildTrackPiece(Ramp({0, 0.1f, 30}, {0, 1.8f, 44}, 8)), Surface::Chevron, Color::White(), 2);
  Dress(career::BuildTrackPiece(Ramp({kStreet, 0.1f, -30}, {kStreet, 1.8f, -44}, 8)), Surface::Chevron, Color::White(), 2);
  Dress(career::BuildTrackPiece(Ramp({-30, 0.1f, kStreet}, {-44, 1.8f, kStreet}, 8)), Surface::Chevron, Color::White(), 2);
  Dress(career::BuildTrackPiece(Ramp({110, 0.1f, 20}, {124, 1.8f, 20}, 8)), Surface::Chevron, Color::White(), 2);
  Dress(career::BuildTrackPiece(Ramp({-60, 0.1f, -20}, {-60, 1.8f, -34}, 8)), Surface::Chevron, Color::White(), 2);
  // Props to crash through.
  auto crateLook = SurfaceMaterial(Surface::Crate);
  for (const Vec3& at : {Vec3{10, 0, -kStreet}, Vec3{-kStreet, 0, -12}, Vec3{kStreet, 0, 40}, Vec3{-60, 0, -kStreet},
                         Vec3{120, 0, kStreet}, Vec3{-kStreet, 0, 130}, Vec3{40, 0, -20}, Vec3{-30, 0, 30}})
    career::BuildCrateStack(at, 3, crateLook);
  // Parked cars.
  const Color paints[] = {{0.8f, 0.15f, 0.1f, 1}, {0.15f, 0.35f, 0.8f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.2f, 0.6f, 0.3f, 1}};
  const std::array<Vec3, 6> parked = {Vec3{22, 0, 60}, Vec3{-22, 0, -60}, Vec3{kStreet + 12, 0, 20},
                                      Vec3{-kStreet - 12, 0, 100}, Vec3{60, 0, -kStreet - 12}, Vec3{-100, 0, kStreet + 12}};
  for (size_t i = 0; i < parked.size(); ++i) BuildParkedCar(parked[i], i % 2 ? 0.0f : 90.0f, paints[i % 4]);
}

// Hurdle triggers: a box the car drives through, with a viewpoint beside it.
void BuildHurdle(const Vec3& at, const Vec3& view, const Vec3& lookAt) {
  GameObject* trigger = GameObject::Create("Hurdle");
  trigger->transform().SetPosition(at + Vec3(0, 2, 0));
  auto* box = trigger->AddComponent<BoxCollider>();
  box->SetSize({12, 4, 4});
  box->SetTrigger(true);
  GameObject* viewpoint = GameObject::Create("HurdleView", &trigger->transform());
  viewpoint->transform().SetPositionAndRotation(view, LookRotation(lookAt - view));
  auto* hurdle = trigger->AddComponent<HurdleCamera>();
  hurdle->hurdleCameraTransform = &viewpoint->transform();
}

// A camera drawn over the follow camera (the templates of the wreck shot and the hurdle view).
GameObject* BuildOverlayCamera(const char* name, float depth) {
  GameObject* root = GameObject::Create(name);
  auto* camera = root->AddComponent<Camera>();
  camera->depth = depth;
  camera->fieldOfView = 55;
  camera->clearFlags = CameraClearFlags::Skybox;
  return root;
}

// The chase's popups on the level HUD: the objective, the wave and the level end.
void BuildChasePopups(CanvasManager_& hud, PoliceCarChase& chase) {
  Transform* root = &hud.transform();
  Ref<PoliceCarChase> chaseRef(&chase);
  Ref<CanvasManager_> hudRef(&hud);
  Transform* panel = nullptr;

  GameObject* objective = hud::Popup(flow::names::kChaseObjectivePanel, root, "POLICE CHASE", {760, 470}, &panel);
  hud::Label("objectiveBody", panel,
             "The police are after you! Ram their cars hard to wreck them. Every wave you clear brings a "
             "bigger one. Each wreck pays <color=#ffb040>" +
                 std::to_string(chase.playerRewardEachCar) + " coins</color>.",
             {660, 170}, {0, 30}, 28)
      ->raycastTarget = false;
  hud::LabelButton(flow::names::kChaseObjectiveButton, panel, "LET'S GO", hud::kGreen, {300, 84}, {0, -150}, [chaseRef] {
    if (PoliceCarChase* c = chaseRef.Get()) c->AcceptObjetive();
  }, hud::Icon::Play);
  hud.policeCarChase = objective;

  GameObject* wave = hud::Popup(flow::names::kChaseWavePopup, root, "INCOMING!", {640, 400}, &panel, hud::kRed);
  hud.waveCount = hud::Label("waveCount", panel, "", {560, 50}, {0, 70}, 34);
  hud.currentWaveTarget = hud::Label("currentWaveTarget", panel, "", {560, 50}, {0, 10}, 34);
  hud::LabelButton(flow::names::kChaseWaveButton, panel, "CHASE", hud::kGreen, {280, 84}, {0, -110}, [chaseRef] {
    if (PoliceCarChase* c = chaseRef.Get()) c->AcceptMission();
  }, hud::Icon::Play);
  hud.carChaseWavePopUp = wave;

  GameObject* end = hud::Popup(flow::names::kChaseEndPopup, root, "CHASE OVER", {680, 440}, &panel);
  hud.showTotalDestroyedCars = hud::Label("showTotalDestroyedCars", panel, "", {600, 50}, {0, 80}, 34);
  hud.playerReward = hud::Label("playerReward", panel, "", {600, 50}, {0, 20}, 34);
  auto withWin = [hudRef](auto action) {
    return [hudRef, action] {
      if (CanvasManager_* m = hudRef.Get())
        if (WinPopUp* w = m->winPopUp.Get()) action(*w);
    };
  };
  hud::LabelButton(flow::names::kChaseEndRestartButton, panel, "RETRY", hud::kBlue, {240, 76}, {-135, -110},
                   withWin([](WinPopUp& w) { w.Restart(); }), hud::Icon::Reset, hud::Click::ByHandler);
  hud::LabelButton(flow::names::kChaseEndHomeButton, panel, "HOME", hud::kSlate, {240, 76}, {135, -110},
                   withWin([](WinPopUp& w) { w.Home(); }), hud::Icon::Home, hud::Click::ByHandler);
  hud.levelEndPopUp = end;

  // The wreck counter, top centre under the countdown.
  ui::Text* counter = hud::Label("destroyedAIcount", root, "0", {220, 50}, {0, 0}, 34);
  counter->rectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
  counter->rectTransform().anchoredPosition = {0, -125};
  counter->color = Color(1, 0.4f, 0.35f, 1);
  hud.destroyedAIcount = counter;
  hud.destroyedAIBG = &counter->gameObject();
}

// Spawn points: on the streets round the start, each facing the centre junction.
std::vector<ChaseSpawnPoint> SpawnPoints() {
  std::vector<ChaseSpawnPoint> points;
  const float along[] = {-160, -120, 120, 160};
  for (float street : {-kStreet, 0.0f, kStreet})
    for (float d : along) {
      for (int axis = 0; axis < 2; ++axis) {
        const Vec3 at = axis == 0 ? Vec3{street + 4, 0.6f, d} : Vec3{d, 0.6f, street - 4};
        if (std::fabs(at.x) > kWall - 10 || std::fabs(at.z) > kWall - 10) continue;
        ChaseSpawnPoint p;
        p.position = at;
        const Vec3 toward = Vec3(-at.x, 0, -at.z);
        p.rotation = LookRotation(Normalized(toward));
        points.push_back(p);
      }
    }
  return points;
}

// The roaming chaser: a car of the player's kind with the chase AI driver, made once the
// player's car exists so the driver takes it as its target.
// Joins at the first physics step of the player's car, so it comes into the world at the
// same point of every run of the chase (after the wave's police, before the car moves).
class RoamingChaser : public Component {
 public:
  void FixedUpdate() override {
    if (made || !VehicleMenu::newVehicle) return;
    made = true;
    const std::string name = std::string(flow::names::kPlayerCarsFolder) + GarageCars()[1].name;
    GameObject* car = Resources::Instantiate(name, Vec3{-kStreet + 4, 0.6f, -150}, kQuatIdentity);
    if (!car) return;
    car->name = "RoamingChaser";
    car->tag = flow::tags::kUntagged;
    for (MobileInputGet* input : car->GetComponentsInChildren<MobileInputGet>(true)) Destroy(input);
    if (auto* health = car->GetComponent<VehicleHealth>()) health->isAI = true;
    // Its reverse attempts back out on the brake, and nobody changes its gears for it.
    if (auto* controller = car->GetComponent<VehicleController>()) controller->brakeIsReverse = true;
    if (auto* gears = car->GetComponentInChildren<Transmission>()) gears->automatic = true;
    auto* driver = car->AddComponent<FollowAI>();
    driver->followDistance = 6;
    driver->speed = 0.8f;
    Log::Info("chase: a roaming chaser joins the hunt");
  }

 private:
  bool made = false;
};

// Lays the HUD out for the chase once the HUD has chosen its layout: a chase started
// straight from the command line on a fresh install would otherwise get the first-run one.
// That one hides the pause button, which the chase layout leaves as it finds it: it comes
// back here, as a chase entered from the menu has it.
class ChaseHudLayout : public Component {
 public:
  void Update() override {
    CanvasManager_* hud = CanvasManager_::instance.Get();
    if (!hud || hud->hudMode().empty()) return;
    if (hud->hudMode() != flow::modes::kPoliceCarChase) {
      if (ui::Button* pause = hud->pauseButton.Get()) pause->gameObject().SetActive(true);
      hud->HudInit(flow::modes::kPoliceCarChase);
    }
    SetEnabled(false);
  }
};

}  // namespace

namespace chase {

void RegisterChaseContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterVehicleContent();
  AddPoliceCarBuildHook([](PoliceCarParts& parts) {
    if (parts.wreck) return;
    auto* driver = parts.root->AddComponent<CarAIControl>();
    parts.root->AddComponent<PoliceRecovery>();
    // Police cars close in flat out: they mean to ram, and a ram at speed is what wrecks them.
    // With this torque one tops out near 47 m/s on a long run (4200 N·m held it near 43), so
    // a head-on meeting with a car that is only just rolling can pass the 50 m/s a wreck takes.
    driver->m_BrakeCondition = CarAIControl::BrakeCondition::NeverBrake;
    if (auto* controller = parts.root->GetComponent<CarController>()) {
      controller->fullTorqueOverAllWheels = 6000;
      controller->tractionControl = 0.3f;
    }
  });
  Resources::RegisterPrefab(flow::names::kStuntCameraPrefab, [] {
    GameObject* camera = BuildOverlayCamera(flow::names::kStuntCameraPrefab, 10);
    camera->AddComponent<StuntCamera>();
    return camera;
  });
  Resources::RegisterPrefab(flow::names::kHurdleCameraPrefab, [] { return BuildOverlayCamera(flow::names::kHurdleCameraPrefab, 9); });
}

namespace {
// Within this distance a police car coming at the player is met head on, metres: a
// police car needs about that much road to reach its top speed.
constexpr float kChargeDistance = 150;
// Within this distance any police car coming at the player is met, metres.
constexpr float kCloseIn = 40;
// Speeds at which a police car counts as coming from afar, and as coming from near, m/s.
constexpr float kComingHard = 10, kComingSlow = 5;
// Seconds the player waits facing a police car before going to meet it anyway.
constexpr float kMaxFace = 10;
// Throttle while turning to face a police car: a tight circle at walking pace.
constexpr float kFaceThrottle = 0.5f;
// Cosine of the widest angle off the nose at which the car counts as pointing at its quarry.
constexpr float kFacing = 0.93f;
// A police car nearer than this is too close to build up ramming speed, metres.
constexpr float kRunUp = 50;
// Below this speed a ram at a police car that close will not wreck it, m/s.
constexpr float kRamSpeed = 12;
// Seconds of a fight too slow to wreck anything before the player drives off for a run-up.
constexpr float kScuffleTime = 1.5f;
// A police car this near moving with the player's car within this speed is locked to it.
constexpr float kLocked = 10, kLockedSpeed = 6;
// Seconds nearly stopped (the chase AI driver backing out meanwhile) before the player
// looks for open ground elsewhere.
constexpr float kStuckTime = 5;
// Open ground for run-ups: each at least 40 m from the walls, the sheds, the ramps, the
// parked cars and the crate stacks, spread round the yard.
const Vec3 kOpenGround[] = {{70, 0, 115}, {-120, 0, -95}, {-105, 0, 40}, {100, 0, -125},
                            {10, 0, 110},  {-10, 0, -120}, {0, 0, -10},  {130, 0, 50}};
// A charge from a standstill at a police car nearer than this is too short to reach
// ramming speed without the boost, metres.
constexpr float kShortCharge = 120;
// A run-up is over this near its spot, metres.
constexpr float kSpotReached = 15;
// Another car on the way within this reach and this far either side of the line is driven
// round, this far to its side, metres.
constexpr float kBlockerReach = 25, kBlockerWidth = 3.5f, kPassWide = 5;
// Seconds between looks for the other cars of the player's kind.
constexpr float kLookForCars = 1;

// Distance from `p` to the segment from `a` to `b`, on the ground.
float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab(b.x - a.x, 0, b.z - a.z), ap(p.x - a.x, 0, p.z - a.z);
  const float len2 = SqrMagnitude(ab);
  const float t = len2 > 0 ? Clamp01(Dot(ap, ab) / len2) : 0.0f;
  return Magnitude(ap - ab * t);
}

struct PoliceSeen {
  Transform* transform;
  Vec3 position;
  float distance;
  Vec3 velocity;
};
}  // namespace

void ChaseAutopilot::Begin(Plan next) {
  plan_ = next;
  shortCharge = false;
  planFor = 0;
  scuffle = 0;
}

Vec3 ChaseAutopilot::RunUpSpot(const Vec3& at) const {
  // The spot whose way there keeps farthest from every police car, among those far enough
  // to build up speed and near enough to reach soon.
  std::vector<Vec3> police;
  for (CarAIControl* p : CarAIControl::All())
    if (!p->IsDestroying() && p->gameObject().activeInHierarchy() && p->foundPlayer() && p->m_Driving)
      police.push_back(p->transform().position());
  Vec3 best = kOpenGround[0];
  float bestScore = -std::numeric_limits<float>::max();
  for (const Vec3& spot : kOpenGround) {
    const float d = Magnitude(Vec3(spot.x - at.x, 0, spot.z - at.z));
    if (d < 40) continue;
    float clear = 200;
    for (const Vec3& p : police) clear = std::min(clear, DistanceToSegment(p, at, spot));
    const float score = clear - 0.2f * d;
    if (score > bestScore) {
      bestScore = score;
      best = spot;
    }
  }
  return best;
}

Transform* ChaseAutopilot::PastBlockers(const GameObject& car, const Vec3& at, Transform* aim) {
  const Vec3 goal = aim->position();
  Vec3 way(goal.x - at.x, 0, goal.z - at.z);
  const float length = Magnitude(way);
  if (length < 1) return aim;
  way = way / length;
  const Vec3 right(way.z, 0, -way.x);
  // The cars of the player's kind are looked up now and then, not every frame: a search of
  // the whole scene costs more than the rest of the player's frame.
  if (!(lookedForCars > 0)) {
    otherCars.clear();
    for (VehicleController* other : FindObjectsOfType<VehicleController>())
      if (&other->gameObject() != &car) otherCars.emplace_back(other);
    lookedForCars = kLookForCars;
  }
  for (const Ref<VehicleController>& ref : otherCars) {
    VehicleController* other = ref.Get();
    if (!other || !other->gameObject().activeInHierarchy()) continue;
    const Vec3 d = other->transform().position() - at;
    const float along = Dot(d, way), across = Dot(d, right);
    if (along < 0 || along > std::min(kBlockerReach, length) || std::fabs(across) > kBlockerWidth) continue;
    // Keep to the side chosen while passing it; else the side away from it, or the side
    // the car already turns to.
    if (passSide == 0) {
      if (std::fabs(across) > 0.5f) passSide = across > 0 ? -1 : 1;
      else passSide = Dot(car.transform().forward(), right) >= 0 ? 1 : -1;
    }
    if (!detour) detour = &GameObject::Create("AutopilotDetour")->transform();
    detour->SetPosition(other->transform().position() + right * (passSide * kPassWide) + way * 2.0f);
    return detour.Get();
  }
  passSide = 0;
  return aim;
}

void ChaseAutopilot::Update() {
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  if (!car) return;
  auto* driver = car->GetComponent<FollowAI>();
  if (!driver) {
    driver = car->AddComponent<FollowAI>();
    driver->resetReverseCount = -1;  // the scripted player never teleports
    driver->rollResetTime = -1;      // nor rights its car by magic
    // Backing out of a wall needs the brake to reverse at a standstill.
    if (auto* controller = car->GetComponent<VehicleController>()) controller->brakeIsReverse = true;
    if (auto* gears = car->GetComponentInChildren<Transmission>()) gears->automatic = true;
  }
  auto* vc = car->GetComponent<VehicleController>();
  const float dt = Time::deltaTime();
  const Vec3 at = car->transform().position();
  const float speed = vc ? vc->velMag : 0;
  if (!runUp) runUp = &GameObject::Create("AutopilotRunUp")->transform();
  planFor += dt;
  lookedForCars -= dt;

  // The police cars still running, nearest first.
  std::vector<PoliceSeen> police;
  for (CarAIControl* p : CarAIControl::All()) {
    if (p->IsDestroying() || !p->gameObject().activeInHierarchy()) continue;
    if (!p->foundPlayer() || !p->m_Driving) continue;
    const Vec3 pos = p->transform().position();
    const Rigidbody* body = p->gameObject().GetComponent<Rigidbody>();
    police.push_back({&p->transform(), pos, Magnitude(pos - at), body ? body->velocity() : Vec3(0)});
  }
  std::sort(police.begin(), police.end(), [](const PoliceSeen& x, const PoliceSeen& y) { return x.distance < y.distance; });
  const PoliceSeen* nearest = police.empty() ? nullptr : &police.front();
  // The car being charged or run away from for a run-up, as long as it runs; while facing
  // the police, the nearest.
  const PoliceSeen* hunted = nearest;
  if (plan_ != Plan::Face)
    for (const PoliceSeen& p : police)
      if (p.transform == quarry.Get()) hunted = &p;

  stuckFor = speed < 1 ? stuckFor + dt : 0;
  // How fast the hunted car comes at the player's car, m/s (negative: it draws away).
  const float coming = hunted ? Dot(hunted->velocity, Normalized(at - hunted->position)) : 0.0f;
  // How straight the player's car points at the hunted one (1: dead ahead).
  const Vec3 toHunted = hunted ? Normalized(hunted->position - at) : Vec3(0);
  const float facing = hunted ? Dot(car->transform().forward(), toHunted) : 0.0f;
  // A police car coming from not too far, or coming at all from near: meet it, once the
  // car points at it (a charge that starts with a turn arrives too slow).
  const bool meetIt = hunted && (facing > kFacing || speed > kRamSpeed) &&
                      ((hunted->distance < kChargeDistance && coming > kComingHard) ||
                       (hunted->distance < kCloseIn && coming > kComingSlow));
  // Too near to get going and too slow to wreck it, or locked to it side by side: a fight
  // that wrecks nothing.
  const bool tangled = hunted && plan_ != Plan::RunUp &&
                       ((hunted->distance < kRunUp && speed < kRamSpeed && plan_ == Plan::Charge) ||
                        (hunted->distance < kLocked && Magnitude(hunted->velocity - (vc ? vc->velocity : Vec3(0))) < kLockedSpeed));
  scuffle = tangled ? scuffle + dt : 0;
  if (plan_ != Plan::RunUp && (scuffle > kScuffleTime || stuckFor > kStuckTime)) {
    // Break off and drive to open ground for a run-up.
    runUp->SetPosition(RunUpSpot(at));
    ++runUps;
    Log::Info("autoplay: drives off for a run-up to ({:.0f}, {:.0f})", runUp->position().x, runUp->position().z);
    Begin(Plan::RunUp);
    stuckFor = 0;
  }
  switch (plan_) {
    case Plan::Face:
      if (meetIt || (hunted && planFor > kMaxFace)) {
        Log::Info("autoplay: charges the police car {:.0f} m off", hunted->distance);
        Begin(Plan::Charge);
        shortCharge = speed < kRamSpeed && hunted->distance < kShortCharge && hunted->distance > kRunUp;
      }
      break;
    case Plan::Charge:
      if (!hunted) {
        Begin(Plan::Face);
        break;
      }
      // Charging a car that drives off is wasted: face it and wait for it to come round.
      drawingOff = hunted->distance > kCloseIn && coming < kComingSlow ? drawingOff + dt : 0;
      if (drawingOff > 1) {
        drawingOff = 0;
        Begin(Plan::Face);
      }
      break;
    case Plan::RunUp: {
      const Vec3 flat(at.x - runUp->position().x, 0, at.z - runUp->position().z);
      if (Magnitude(flat) < kSpotReached || planFor > 15) Begin(Plan::Face);
      else if (meetIt && hunted->distance > kRunUp) {
        Log::Info("autoplay: turns the run-up into a charge at the police car {:.0f} m off", hunted->distance);
        Begin(Plan::Charge);
      }
      break;
    }
  }
  if (hunted) quarry = hunted->transform;

  Transform* aim = plan_ == Plan::RunUp ? runUp.Get() : hunted ? quarry.Get() : nullptr;
  // Facing a police car the player turns on a tight circle to point at it, then stands.
  const bool standing = plan_ == Plan::Face && facing > kFacing && speed < kRamSpeed;
  if (standing) aim = nullptr;
  if (aim) aim = PastBlockers(*car, at, aim);
  if (aim != driver->target.Get() || driver->foundTarget() != (aim != nullptr)) {
    driver->Follow(aim);
    ++retargets;
  }
  driver->speed = plan_ == Plan::Face ? kFaceThrottle : 1.0f;
  // The boost is short: it is kept for the last stretch of a charge.
  if (vc) vc->boostButton = plan_ == Plan::Charge && hunted && (hunted->distance < 60 || shortCharge);
  if (!aim && vc) {
    vc->SetAccel(0);
    vc->SetBrake(0);
    vc->SetSteer(0);
    vc->SetEbrake(1);
  }
}

}  // namespace chase

void BuildChaseScene() {
  chase::RegisterChaseContent();
  hud::BuildLevelCamera();
  GameObject::Create("Change Shadows")->AddComponent<ChangeShadows>();
  BuildYard();

  GameObject* canvas = Resources::Instantiate(career::kLevelHudPrefab);
  VehicleMenu* spawner = canvas ? canvas->GetComponent<VehicleMenu>() : nullptr;
  if (spawner) {
    spawner->spawnPoint = kPlayerStart;
    spawner->spawnRot = Vec3(0, 0, 1);
  }

  GameObject* holder = GameObject::Create("PoliceCarChase");
  auto* chase = holder->AddComponent<PoliceCarChase>();
  chase->aiCars_NonDC = {kPoliceCarPrefab};
  chase->aiCars_DC = {kPoliceCarWreckPrefab};
  chase->aiCarsPos = SpawnPoints();
  chase->policeWaves_ = {{1}, {1}, {2}, {3}, {4}};
  chase->playerRewardEachCar = chase::kRewardPerCar;
  chase->levelTime = chase::kChaseSeconds;
  if (CanvasManager_* hud = canvas ? canvas->GetComponent<CanvasManager_>() : nullptr) BuildChasePopups(*hud, *chase);

  BuildHurdle({0, 0, 40}, {14, 6, 52}, {0, 2, 40});
  BuildHurdle({kStreet, 0, -40}, {kStreet - 14, 6, -52}, {kStreet, 2, -40});
  BuildHurdle({-40, 0, kStreet}, {-52, 6, kStreet + 14}, {-40, 2, kStreet});

  GameObject::Create("ChaseHudLayout")->AddComponent<ChaseHudLayout>();
  GameObject::Create("RoamingChaser")->AddComponent<RoamingChaser>();
  if (AutoplayEnabled()) GameObject::Create("ChaseAutopilot")->AddComponent<chase::ChaseAutopilot>();
  Log::Info("police chase: {} waves, {} spawn points, {:.0f} s", chase->policeWaves_.size(), chase->aiCarsPos.size(),
            chase->levelTime);
}

void RegisterChaseScene(int buildIndex) {
  chase::RegisterChaseContent();
  SceneManager::Register(buildIndex, "", [](Scene&) { BuildChaseScene(); });
}

}  // namespace content
