#include "content/chase/ChaseScene.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chase/CarAIControl.h"
#include "chase/ChaseCameras.h"
#include "chase/FollowAI.h"
#include "chase/PoliceCarChase.h"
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
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "flow/WinPopUp.h"
#include "menus/SettingPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/DestructibleCarComponents.h"
#include "vehicle/VehicleHealth.h"
#include "vehicle/VehicleMenu.h"

namespace content {

using namespace cc;

namespace {

// The block: a grid of buildings between streets on x, z = 0, ±80 (30 m wide), inside a wall
// at ±210. The player starts at the centre junction heading +z.
constexpr float kStreet = 80;
constexpr float kBuilding = 50;
constexpr float kWall = 210;
const Vec3 kPlayerStart{0, 0.6f, 0};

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

void BuildCrates(const Vec3& at, int rows, const std::shared_ptr<Material>& look) {
  static const std::shared_ptr<Mesh> crate = MeshBuilders::Box({1.2f, 1.2f, 1.2f});
  for (int row = 0; row < rows; ++row)
    for (int i = 0; i < rows - row; ++i) {
      GameObject* box = GameObject::Create("Crate");
      box->transform().SetPosition(at + Vec3{(i - (rows - row - 1) * 0.5f) * 1.25f, 0.6f + row * 1.2f, 0});
      box->AddComponent<MeshFilter>(crate);
      box->AddComponent<MeshRenderer>(look);
      box->AddComponent<BoxCollider>()->SetSize({1.2f, 1.2f, 1.2f});
      box->AddComponent<Rigidbody>()->SetMass(40);
    }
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

void BuildCity() {
  career::BuildGround(0);
  const Color buildingColors[] = {{0.55f, 0.52f, 0.48f, 1}, {0.42f, 0.45f, 0.52f, 1}, {0.6f, 0.4f, 0.3f, 1},
                                  {0.35f, 0.4f, 0.38f, 1}};
  // Buildings: 4 × 4 blocks; two of them split by an alley.
  int n = 0;
  for (float x : {-120.0f, -40.0f, 40.0f, 120.0f})
    for (float z : {-120.0f, -40.0f, 40.0f, 120.0f}) {
      const float height = 10 + static_cast<float>((n * 7) % 4) * 6;
      const Color color = buildingColors[n % 4];
      ++n;
      const bool alley = (x == 40 && z == 40) || (x == -120 && z == -40);
      if (alley) {
        // Two halves with an 8 m alley between them, along z.
        const float half = (kBuilding - 8) * 0.5f;
        career::BuildTrackPiece(Box({x - 4 - half * 0.5f, height * 0.5f, z}, {half, height, kBuilding}, color));
        career::BuildTrackPiece(Box({x + 4 + half * 0.5f, height * 0.5f, z}, {half, height, kBuilding}, color));
      } else {
        career::BuildTrackPiece(Box({x, height * 0.5f, z}, {kBuilding, height, kBuilding}, color));
      }
    }
  // The wall round the block.
  const Color wall(0.3f, 0.3f, 0.32f, 1);
  career::BuildTrackPiece(Box({0, 3, kWall}, {2 * kWall + 4, 6, 2}, wall));
  career::BuildTrackPiece(Box({0, 3, -kWall}, {2 * kWall + 4, 6, 2}, wall));
  career::BuildTrackPiece(Box({kWall, 3, 0}, {2, 6, 2 * kWall + 4}, wall));
  career::BuildTrackPiece(Box({-kWall, 3, 0}, {2, 6, 2 * kWall + 4}, wall));
  // Ramps in the streets, each a kicker with a gap to land.
  career::BuildTrackPiece(Ramp({0, 0.1f, 30}, {0, 1.8f, 44}, 8));
  career::BuildTrackPiece(Ramp({kStreet, 0.1f, -30}, {kStreet, 1.8f, -44}, 8));
  career::BuildTrackPiece(Ramp({-30, 0.1f, kStreet}, {-44, 1.8f, kStreet}, 8));
  career::BuildTrackPiece(Ramp({160, 0.1f, 0}, {174, 1.8f, 0}, 8));
  // Props to crash through.
  auto crateLook = MakeMaterial(Color(0.85f, 0.6f, 0.25f), 0.3f);
  for (const Vec3& at : {Vec3{10, 0, -kStreet}, Vec3{-kStreet, 0, -12}, Vec3{kStreet, 0, 60}, Vec3{-60, 0, -kStreet},
                         Vec3{120, 0, kStreet}, Vec3{-kStreet, 0, 150}})
    BuildCrates(at, 3, crateLook);
  // Parked cars along the kerbs.
  const Color paints[] = {{0.8f, 0.15f, 0.1f, 1}, {0.15f, 0.35f, 0.8f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.2f, 0.6f, 0.3f, 1}};
  const std::array<Vec3, 6> parked = {Vec3{12, 0, 60}, Vec3{-12, 0, -60}, Vec3{kStreet + 12, 0, 20},
                                      Vec3{-kStreet - 12, 0, 100}, Vec3{60, 0, -kStreet - 12}, Vec3{-100, 0, kStreet + 12}};
  for (size_t i = 0; i < parked.size(); ++i)
    BuildParkedCar(parked[i], (parked[i].x == 12 || parked[i].x == -12) ? 0.0f : 90.0f, paints[i % 4]);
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
class RoamingChaser : public Component {
 public:
  void Update() override {
    if (made || !VehicleMenu::newVehicle) return;
    made = true;
    const std::string name = std::string(flow::names::kPlayerCarsFolder) + GarageCars()[1].name;
    GameObject* car = Resources::Instantiate(name, Vec3{-kStreet + 4, 0.6f, -150}, kQuatIdentity);
    if (!car) return;
    car->name = "RoamingChaser";
    car->tag = flow::tags::kUntagged;
    for (MobileInputGet* input : car->GetComponentsInChildren<MobileInputGet>(true)) Destroy(input);
    if (auto* health = car->GetComponent<VehicleHealth>()) health->isAI = true;
    auto* driver = car->AddComponent<FollowAI>();
    driver->followDistance = 6;
    driver->speed = 0.8f;
    Log::Info("chase: a roaming chaser joins the hunt");
  }

 private:
  bool made = false;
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
    // Police cars close in flat out: a ram at speed is what wrecks them.
    driver->m_BrakeCondition = CarAIControl::BrakeCondition::NeverBrake;
  });
  Resources::RegisterPrefab(flow::names::kStuntCameraPrefab, [] {
    GameObject* camera = BuildOverlayCamera(flow::names::kStuntCameraPrefab, 10);
    camera->AddComponent<StuntCamera>();
    return camera;
  });
  Resources::RegisterPrefab(flow::names::kHurdleCameraPrefab, [] { return BuildOverlayCamera(flow::names::kHurdleCameraPrefab, 9); });
}

void ChaseAutopilot::Update() {
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  if (!car) return;
  auto* driver = car->GetComponent<FollowAI>();
  if (!driver) {
    driver = car->AddComponent<FollowAI>();
    driver->resetReverseCount = -1;  // the scripted player never teleports
  }
  // The nearest police car still running.
  Transform* best = nullptr;
  float bestD2 = std::numeric_limits<float>::max();
  for (CarAIControl* police : FindObjectsOfType<CarAIControl>()) {
    if (!police->foundPlayer()) continue;
    const float d2 = SqrMagnitude(police->transform().position() - car->transform().position());
    if (d2 < bestD2) {
      bestD2 = d2;
      best = &police->transform();
    }
  }
  if (best != driver->target.Get() || !driver->foundTarget()) {
    driver->Follow(best);
    ++retargets;
    if (!best)
      if (auto* vc = car->GetComponent<VehicleController>()) vc->SetAccel(0);
  }
}

}  // namespace chase

void BuildChaseScene() {
  chase::RegisterChaseContent();
  hud::BuildLevelCamera();
  GameObject::Create("Change Shadows")->AddComponent<ChangeShadows>();
  BuildCity();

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
  chase->policeWaves_ = {{2}, {3}, {4}, {5}};
  chase->playerRewardEachCar = chase::kRewardPerCar;
  chase->levelTime = chase::kChaseSeconds;
  if (CanvasManager_* hud = canvas ? canvas->GetComponent<CanvasManager_>() : nullptr) BuildChasePopups(*hud, *chase);

  BuildHurdle({0, 0, 40}, {14, 6, 52}, {0, 2, 40});
  BuildHurdle({kStreet, 0, -40}, {kStreet - 14, 6, -52}, {kStreet, 2, -40});
  BuildHurdle({-40, 0, kStreet}, {-52, 6, kStreet + 14}, {-40, 2, kStreet});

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
