#include "content/welcome/WelcomeLevel.h"

#include <cmath>

#include "content/AutoPlayer.h"
#include "content/career/CareerContent.h"
#include "content/career/Scenery.h"
#include "content/career/TrackPieces.h"
#include "content/hud/LevelRig.h"
#include "flow/Tags.h"
#include "flow/timeLevel.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Surfaces.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace content {

using namespace cc;

namespace {

// The circle is centred on the world origin and the angle grows from +x towards +z: OnCircle(90,
// 70) is (0, 0, 70) apart from rounding.
Vec3 OnCircle(float degrees, float radius, float height = 0) {
  const float a = degrees * kDeg2Rad;
  return {std::cos(a) * radius, height, std::sin(a) * radius};
}

void BuildTrack() {
  career::BuildGround(0);
  // The ring road: 40 straight slabs round the circle (11 m each, so the joints stay
  // smooth), a hair above the ground.
  const int segments = 40;
  std::vector<Vec3> corners;
  career::WorldSettings world;
  for (int i = 0; i < segments; ++i) {
    career::TrackPiece road;
    road.kind = career::TrackPieceKind::Road;
    road.from = OnCircle(360.0f * i / segments, welcome::kRoadRadius, 0.05f);
    road.to = OnCircle(360.0f * (i + 1) / segments, welcome::kRoadRadius, 0.05f);
    road.width = 14;
    road.thickness = 0.4f;
    // The slabs carry the car; one smooth ribbon round the ring draws them.
    career::BuildTrackPiece(road, nullptr, /*drawn=*/false);
    corners.push_back(road.from);
    world.keepClear.push_back({road.from, road.to, 12});
  }
  const std::vector<career::RoadPoint> line = career::SmoothCentreLine(corners, 3, /*closed=*/true);
  career::BuildRoadRibbon(line, {14, 0.4f, 0.7f}, nullptr);
  // Kickers on the road: short ramps the car meets as it drives round.
  for (float at : {40.0f, 160.0f, 280.0f}) {
    career::TrackPiece ramp;
    ramp.kind = career::TrackPieceKind::Road;
    ramp.from = OnCircle(at, welcome::kRoadRadius, 0.1f);
    ramp.to = OnCircle(at + 6, welcome::kRoadRadius, 1.6f);
    ramp.width = 8;
    ramp.thickness = 0.5f;
    ramp.color = Color(1.0f, 0.55f, 0.1f, 1);
    career::BuildTrackPiece(ramp);
  }
  // Blocks inside the ring and crate stacks beside the road, to look at and to hit.
  const Color blockColors[] = {{0.2f, 0.5f, 0.95f, 1}, {0.9f, 0.25f, 0.2f, 1}, {0.2f, 0.75f, 0.35f, 1}};
  for (int i = 0; i < 6; ++i) {
    career::TrackPiece block;
    block.kind = career::TrackPieceKind::Box;
    block.center = OnCircle(60.0f * i + 15, 35, 2 + (i % 3) * 1.5f);
    block.size = {8, 4 + (i % 3) * 3.0f, 8};
    block.yaw = 60.0f * i;
    block.color = blockColors[i % 3];
    career::BuildTrackPiece(block);
  }
  auto crateLook = SurfaceMaterial(Surface::Crate);
  for (float at : {100.0f, 220.0f, 340.0f}) career::BuildCrateStack(OnCircle(at, welcome::kRoadRadius + 10), 3, crateLook);
  // Hills, barriers and countryside round the ground (the inside of the ring stays open).
  world.min = Vec2(-250, -250);
  world.max = Vec2(250, 250);
  world.seed = 5;
  world.roadsides.push_back(line);
  world.keepClear.push_back({Vec3(0), Vec3(0), welcome::kRoadRadius});
  career::BuildWorld(world, nullptr);
}

}  // namespace

void BuildWelcomeLevelScene() {
  hud::BuildLevelCamera();
  BuildTrack();
  GameObject* canvas = Resources::Instantiate(career::kLevelHudPrefab);

  GameObject* holder = GameObject::Create("timeLevel");
  auto* level = holder->AddComponent<timeLevel>();
  level->levelTime = welcome::kTimeLimit;
  if (canvas) {
    level->canvas_ = canvas->GetComponent<ui::Canvas>();
    if (Transform* group = canvas->transform().FindDeep(flow::names::kLevelTimerGroup)) {
      level->timerObject = &group->gameObject();
      group->gameObject().SetActive(true);  // the full time shows behind the welcome popup
    }
    if (Transform* text = canvas->transform().FindDeep(flow::names::kTimerText))
      level->timerText = text->gameObject().GetComponent<ui::Text>();
  }
  // On the road, heading anticlockwise round the ring.
  level->playerPosition = OnCircle(0, welcome::kRoadRadius, 0.6f);
  // The ring's tangent at angle 0, about (0, 0, 1), which points the way the angle grows.
  level->playerRotation = OnCircle(90, 1);
  if (AutoplayEnabled()) GameObject::Create("WelcomeAutopilot")->AddComponent<welcome::WelcomeAutopilot>();
  Log::Info("welcome level: {:.0f} s free drive", welcome::kTimeLimit);
}

namespace welcome {

void WelcomeAutopilot::Hold(const char* name, int finger, Thumb& thumb, bool hold) {
  if (thumb.held == hold) return;
  ui::EventSystem* events = ui::EventSystem::Current();
  if (!events) return;
  if (!hold) {
    events->PointerUp(finger, thumb.at);
    thumb.held = false;
    return;
  }
  GameObject* button = GameObject::Find(name);
  if (!button || !events->TapPosition(*button, thumb.at)) return;
  events->PointerDown(finger, thumb.at);
  thumb.held = true;
}

void WelcomeAutopilot::Update() {
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  auto* vc = car ? car->GetComponent<VehicleController>() : nullptr;
  GameObject* popup = GameObject::Find(flow::names::kWelcomePopup);
  GameObject* timeUp = GameObject::Find(flow::names::kGoToHomePopup);
  const bool driving = vc && !(popup && popup->activeInHierarchy()) && !(timeUp && timeUp->activeInHierarchy());
  if (!driving) {
    OnDisable();
    return;
  }
  // Aim at a point 25 m further round the ring, on the road's centre line.
  const Vec3 position = car->transform().position();
  const float angle = std::atan2(position.z, position.x) * kRad2Deg;
  const Vec3 aim = OnCircle(angle + 20, kRoadRadius, position.y);
  const Vec3 local = car->transform().InverseTransformPoint(aim);
  const float heading = std::atan2(local.x, local.z) * kRad2Deg;
  Hold(flow::names::kAccelButton, 1, accel, vc->localVelocity.z < cruiseSpeed);
  Hold(flow::names::kLeftButton, 2, left, heading < -4);
  Hold(flow::names::kRightButton, 3, right, heading > 4);
}

void WelcomeAutopilot::OnDisable() {
  Hold(flow::names::kAccelButton, 1, accel, false);
  Hold(flow::names::kLeftButton, 2, left, false);
  Hold(flow::names::kRightButton, 3, right, false);
}

}  // namespace welcome
}  // namespace content
