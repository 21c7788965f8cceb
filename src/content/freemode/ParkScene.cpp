#include "content/freemode/ParkScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "achievements/StuntManager.h"
#include "content/AutoPlayer.h"
#include "content/career/CareerContent.h"
#include "content/cars/CarBody.h"
#include "content/freemode/ParkAutopilot.h"
#include "content/freemode/ParkHazards.h"
#include "content/freemode/ParkHud.h"
#include "content/freemode/ParkProps.h"
#include "content/hud/LevelRig.h"
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/ParkingData.h"
#include "flow/RunTapes.h"
#include "menus/SettingPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Surfaces.h"
#include "vehicle/VehicleMenu.h"
#include "world/CreateInstance.h"
#include "world/CreateRandomObj.h"
#include "world/GiftBOx.h"
#include "world/NavigationFlare.h"
#include "world/PoolPrefabHandler.h"
#include "world/RandomLevel.h"
#include "world/hazards/DelayedMoveBox.h"

namespace content::freemode {

using namespace cc;

namespace {

// Ground and walls are laid in pieces no longer than this: the physics loses contact
// precision on very long boxes.
constexpr float kLongestPiece = 40;
constexpr float kGroundTile = 100;
constexpr float kGroundThickness = 4;
constexpr float kWallHeight = 9;

struct Look {
  Surface surface;
  Color tint = Color::White();
  float tile = 4;
};

GameObject* Slab(const char* name, const Vec3& center, const Vec3& size, const Quat& rotation, const Look& look,
                 Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetPositionAndRotation(center, rotation);
  go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
  go->AddComponent<MeshRenderer>(SurfaceMaterial(look.surface, {look.tint, look.tile}));
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

// A slab whose top surface's centre line runs from `from` to `to` (a sloped one is a
// ramp), laid in sections.
void Road(const char* name, const Vec3& from, const Vec3& to, float width, const Look& look, Transform* parent,
          float thickness = 0.6f) {
  const Vec3 along = to - from;
  const float length = Magnitude(along);
  const Quat rotation = LookRotation(along / length, kVecUp);
  const Vec3 down = rotation * Vec3(0, -thickness * 0.5f, 0);
  const int sections = std::max(1, static_cast<int>(std::ceil(length / kLongestPiece)));
  const float piece = length / static_cast<float>(sections);
  for (int i = 0; i < sections; ++i) {
    const Vec3 center = from + along * ((static_cast<float>(i) + 0.5f) / static_cast<float>(sections)) + down;
    Slab(name, center, {width, thickness, piece}, rotation, look, parent);
  }
}

// A box standing on the ground (or on `base`), in pieces along its longer side.
void Block(const char* name, const Vec3& footCenter, const Vec3& size, const Look& look, Transform* parent) {
  const bool alongX = size.x >= size.z;
  const float longSide = alongX ? size.x : size.z;
  const int pieces = std::max(1, static_cast<int>(std::ceil(longSide / kLongestPiece)));
  const float piece = longSide / static_cast<float>(pieces);
  for (int i = 0; i < pieces; ++i) {
    const float offset = (static_cast<float>(i) + 0.5f) * piece - longSide * 0.5f;
    const Vec3 center = footCenter + Vec3(alongX ? offset : 0, size.y * 0.5f, alongX ? 0 : offset);
    Slab(name, center, alongX ? Vec3(piece, size.y, size.z) : Vec3(size.x, size.y, piece), kQuatIdentity, look, parent);
  }
}

void BuildGroundAndWall(Transform* root) {
  const Look grass{Surface::Grass, Color::White(), 6};
  const Look asphalt{Surface::Asphalt, Color::White(), 8};
  const Look concrete{Surface::Concrete, Color::White(), 6};
  const float half = kParkHalfSize;
  for (float x = -half; x < half; x += kGroundTile)
    for (float z = -half; z < half; z += kGroundTile) {
      const Vec3 center{x + kGroundTile * 0.5f, -kGroundThickness * 0.5f, z + kGroundTile * 0.5f};
      // The plaza round the start is asphalt, the hazard field concrete, the rest grass.
      const bool plaza = std::fabs(center.x) < 150 && std::fabs(center.z) < 150;
      const bool field = center.x > kHazardFieldOrigin.x && center.x < kHazardFieldOrigin.x + 200 &&
                         std::fabs(center.z - kHazardFieldOrigin.z) < 100;
      GameObject* tile = Slab("GroundTile", center, {kGroundTile, kGroundThickness, kGroundTile}, kQuatIdentity,
                              field ? concrete : plaza ? asphalt : grass, root);
      // The ground casts no shadow: all it could shade lies under it. Its top faces the sun
      // and never reaches the shadow map anyway, so this only saves a dozen draws a frame.
      tile->GetComponent<MeshRenderer>()->castShadows = false;
    }
  // The wall round the park: nothing can drive off the edge of the world.
  const Look wall{Surface::Concrete, Color(0.8f, 0.8f, 0.85f, 1), 4};
  for (float sign : {-1.0f, 1.0f}) {
    Block("ParkWall", {0, 0, sign * (half + 2)}, {2 * half + 8, kWallHeight, 4}, wall, root);
    Block("ParkWall", {sign * (half + 2), 0, 0}, {4, kWallHeight, 2 * half + 8}, wall, root);
  }
}

// Kickers and ramps of every size in front of the start, with room to land.
void BuildRamps(Transform* root) {
  const Look ramp{Surface::Chevron, Color::White(), 3};
  const Look wood{Surface::Wood, Color::White(), 2};
  Road("KickerSmall", {-40, 0.05f, -10}, {-40, 1.5f, 0}, 8, ramp, root);
  Road("RampMedium", {0, 0.05f, 0}, {0, 3.5f, 18}, 10, ramp, root);
  Road("RampBig", {45, 0.05f, 0}, {45, 8, 35}, 12, ramp, root);
  Road("RampBigLanding", {45, 6, 75}, {45, 0.05f, 105}, 14, wood, root);
  // Side kickers by the open ground for jumps across the grass.
  Road("KickerEast", {110, 0.05f, -200}, {125, 2.5f, -200}, 8, ramp, root);
  Road("KickerSouth", {40, 0.05f, -250}, {40, 3, -232}, 9, ramp, root);
}

// A ramp up to a platform, a gap to jump and a landing platform with a ramp down.
void BuildGapJump(Transform* root) {
  const Look ramp{Surface::Chevron, Color::White(), 3};
  const Look deck{Surface::Metal, Color(0.75f, 0.78f, 0.82f, 1), 4};
  const float x = -150;
  Road("GapRampUp", {x, 0.05f, -90}, {x, 6, -50}, 14, ramp, root);
  Block("GapTakeOff", {x, 0, -35}, {14, 6, 30}, deck, root);
  Block("GapLanding", {x, 0, 22.5f}, {14, 5, 35}, deck, root);
  Road("GapRampDown", {x, 5, 40}, {x, 0.05f, 80}, 14, ramp, root);
}

// A raised road along the west side: up at the south end, down at the north, kerbs on
// both edges and pillars under it.
void BuildRaisedTrack(Transform* root) {
  const Look road{Surface::Asphalt, Color::White(), 8};
  const Look kerb{Surface::Kerb, Color::White(), 2};
  const Look pillar{Surface::Concrete, Color::White(), 4};
  const float x = -300, height = 10, width = 14;
  Road("TrackRampUp", {x, 0.05f, -330}, {x, height, -240}, width, road, root);
  Road("RaisedTrack", {x, height, -240}, {x, height, 240}, width, road, root, 1.0f);
  Road("TrackRampDown", {x, height, 240}, {x, 0.05f, 330}, width, road, root);
  for (float side : {-1.0f, 1.0f})
    for (float z = -240; z < 240; z += kLongestPiece)
      Slab("TrackKerb", {x + side * (width * 0.5f - 0.4f), height + 0.4f, z + kLongestPiece * 0.5f},
           {0.8f, 0.8f, kLongestPiece}, kQuatIdentity, kerb, root);
  for (float z = -220; z <= 220; z += 40) Block("TrackPillar", {x, 0, z}, {4, height - 1, 4}, pillar, root);
}

// A half-pipe running along x: a flat floor between two curved walls.
void BuildHalfPipe(Transform* root) {
  const Look wall{Surface::Concrete, Color(0.85f, 0.9f, 1.0f, 1), 3};
  const float z0 = 250, floorHalf = 10, radius = 9, x0 = -150, x1 = 90;
  constexpr int kSteps = 8;
  constexpr float kTopAngle = 80;
  for (float side : {-1.0f, 1.0f}) {
    auto point = [&](float degrees) {
      const float a = degrees * kDeg2Rad;
      return Vec3(0, radius * (1 - std::cos(a)), z0 + side * (floorHalf + radius * std::sin(a)));
    };
    for (int k = 0; k < kSteps; ++k) {
      const Vec3 a = point(kTopAngle * static_cast<float>(k) / kSteps);
      const Vec3 b = point(kTopAngle * static_cast<float>(k + 1) / kSteps);
      const Vec3 chord = b - a;
      const Quat rotation = LookRotation(Normalized(chord), kVecUp);
      const Vec3 down = rotation * Vec3(0, -0.3f, 0);
      for (float x = x0; x < x1; x += kLongestPiece)
        Slab("HalfPipe", Vec3(x + kLongestPiece * 0.5f, 0, 0) + (a + b) * 0.5f + down,
             {kLongestPiece, 0.6f, Magnitude(chord) + 0.05f}, rotation, wall, root);
    }
  }
}

// Buildings along the wall on every side (none beside the hazard field's east edge).
void BuildBuildings(Transform* root) {
  const Look looks[] = {{Surface::Brick, Color::White(), 3},
                        {Surface::Concrete, Color(0.9f, 0.85f, 0.75f, 1), 5},
                        {Surface::Brick, Color(0.8f, 0.75f, 0.9f, 1), 3},
                        {Surface::Metal, Color(0.7f, 0.8f, 0.9f, 1), 4}};
  const float heights[] = {14, 26, 18, 34, 12, 22};
  int n = 0;
  const float edge = kParkHalfSize - 22;
  for (float along = -340; along <= 340; along += 68, ++n) {
    const Look& look = looks[n % 4];
    const float h = heights[n % 6];
    Block("Building", {along, 0, edge}, {52, h, 36}, look, root);
    Block("Building", {along, 0, -edge}, {52, heights[(n + 3) % 6], 36}, looks[(n + 1) % 4], root);
    Block("Building", {-edge - 4, 0, along}, {30, heights[(n + 2) % 6], 52}, looks[(n + 2) % 4], root);
    if (std::fabs(along) > 120) Block("Building", {edge, 0, along}, {36, heights[(n + 4) % 6], 52}, looks[(n + 3) % 4], root);
  }
}

// Gift slots: empty objects under one GiftBOx each.
GiftBOx* Gifts(const char* name, GiftBOx::ObjectType kind, std::initializer_list<Vec3> slots) {
  GameObject* holder = GameObject::Create(name);
  for (const Vec3& at : slots) GameObject::Create("Slot", &holder->transform())->transform().SetPosition(at);
  auto* box = holder->AddComponent<GiftBOx>();
  box->giftBox_ = kGiftPrefab;
  box->EggPrefab = kEggPrefab;
  box->objectType = kind;
  return box;
}

void BuildGifts() {
  RegisterParkProps();
  Gifts("GiftBoxes", GiftBOx::ObjectType::Gem,
        {{-60, 0, -40}, {60, 0, -95}, {-100, 0, 60}, {90, 0, 130}, {0, 0, 165}, {-200, 0, -150}, {-150, 6, -38},
         {200, 0, -250}, {-300, 10, 0}, {-20, 0, 250}, {300, 0, -300}, {-250, 0, 250}});
  Gifts("EggBoxes", GiftBOx::ObjectType::Egg, {{130, 0, -190}, {-230, 0, 130}, {230, 0, 200}});
  GiftBOx* random = Gifts("RandomGifts", GiftBOx::ObjectType::RandomGem,
                          {{30, 0, -140}, {-90, 0, -120}, {100, 0, 60}, {-120, 0, 180}, {150, 0, 250}, {-40, 0, 90}});
  random->maxRandomObjects = 2;
}

struct GroupSetup {
  const char* name;
  Vec3 at;
  PoolPrefabHandler::Objecttype type;
  const char* layout;
  bool kinematicBarrels;
  bool freezeBalls;
};

void BuildPropGroups() {
  const GroupSetup groups[] = {
      {"PlazaProps", {0, 0, 100}, PoolPrefabHandler::Objecttype::NonRigidBodyNear, kPlazaLayout, true, true},
      {"GapProps", {-150, 0, 120}, PoolPrefabHandler::Objecttype::RigidBody, kGapLayout, false, false},
      {"SouthProps", {150, 0, -250}, PoolPrefabHandler::Objecttype::RigidBody, kSouthLayout, true, false},
      {"HalfPipeProps", {-20, 0, 200}, PoolPrefabHandler::Objecttype::RigidBody, kHalfPipeLayout, false, true},
      {"TrackProps", {-260, 0, -150}, PoolPrefabHandler::Objecttype::RigidBody, kTrackLayout, false, false},
  };
  for (const GroupSetup& g : groups) {
    GameObject* holder = GameObject::Create(g.name);
    holder->transform().SetPosition(g.at);
    auto* instance = holder->AddComponent<CreateInstance>();
    instance->itemsList = {Resources::LoadData<ParkingData>(g.layout)};
    instance->itemNumner = 0;
    auto* handler = holder->AddComponent<PoolPrefabHandler>();
    handler->objectType_ = g.type;
    handler->iskinematic = g.kinematicBarrels;
    handler->isFreezeConstraints = g.freezeBalls;
  }
}

// Balls dropped from above the plaza's corner every few seconds.
void BuildBallDrop() {
  static const std::shared_ptr<Mesh> mesh = MeshBuilders::Sphere(0.7f, 16, 12);
  GameObject* ball = GameObject::Create("DropBall");
  ball->AddComponent<MeshFilter>(mesh);
  ball->AddComponent<MeshRenderer>(SurfaceMaterial(Surface::CarPaint, {Color(1, 0.85f, 0.1f, 1), 0}));
  ball->AddComponent<SphereCollider>()->SetRadius(0.7f);
  ball->AddComponent<Rigidbody>()->SetMass(8);
  ball->SetActive(false);  // the template; its copies fall
  GameObject* spawner = GameObject::Create("BallDrop");
  auto* drop = spawner->AddComponent<CreateRandomObj>();
  drop->pos_ = {Vec3{-120, 18, -120}, Vec3{-80, 24, -80}};
  drop->Obj_ = ball;
  drop->delay_ = 6;
  // A minute of balls: then the one that fell first drops again.
  drop->maxCopies = 10;
}

// Two rows of markers leading to the big ramp, lit one pair after the other.
void BuildRampMarkers(Transform* root) {
  static const std::shared_ptr<Mesh> mesh = MeshBuilders::Box({0.8f, 0.3f, 1.4f});
  const auto look = SurfaceMaterial(Surface::Concrete, {Color(0.35f, 0.35f, 0.4f, 1), 0});
  GameObject* holder = GameObject::Create("RampMarkers", root);
  auto* flare = holder->AddComponent<NavigationFlare>();
  flare->transitionDelay = 0.08f;
  flare->transitionMat = MakeLamp(Color(1.0f, 0.75f, 0.2f, 1));
  for (float z = -44; z <= -4; z += 4)
    for (int row = 0; row < 2; ++row) {
      GameObject* marker = GameObject::Create("Marker", &holder->transform());
      marker->transform().SetPosition({45 + (row ? 7.5f : -7.5f), 0.15f, z});
      marker->AddComponent<MeshFilter>(mesh);
      auto* renderer = marker->AddComponent<MeshRenderer>(look);
      (row ? flare->navRow2 : flare->navRow).emplace_back(renderer);
    }
}

// A field of crate stacks beside the start, shaken up on every load: a few stacks are
// missing a crate or two, and every crate left comes down a few seconds after the car (or
// a crate falling from above) knocks into it.
void BuildCrateField(Transform* root) {
  static const std::shared_ptr<Mesh> mesh = MeshBuilders::Box(Vec3(kShakeUpCrate));
  const auto look = SurfaceMaterial(Surface::Crate, {});
  GameObject* field = GameObject::Create(kShakeUpField, root);
  field->transform().SetPosition(kShakeUpFieldOrigin);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 5; ++column)
      for (int level = 0; level < 2; ++level) {
        // Every other row is moved half a gap along, so there is no straight way through.
        const float x = static_cast<float>(row) * 7;
        const float z = static_cast<float>(column) * 6 + (row % 2 ? 3.0f : 0.0f);
        GameObject* crate = GameObject::Create("ShakeUpCrate", &field->transform());
        crate->transform().SetLocalPosition({x, kShakeUpCrate * (static_cast<float>(level) + 0.5f), z});
        crate->AddComponent<MeshFilter>(mesh);
        crate->AddComponent<MeshRenderer>(look);
        crate->AddComponent<BoxCollider>()->SetSize(Vec3(kShakeUpCrate - 0.02f));
      }
  auto* shake = field->AddComponent<RandomLevel>();
  shake->makeFallingBox = [](GameObject& crate) { crate.AddComponent<DelayedMoveBox>()->mass = 60; };
}

}  // namespace

void BuildParkScene() {
  RegisterParkProps();
  hud::BuildLevelCamera();
  GameObject::Create("Change Shadows")->AddComponent<ChangeShadows>();
  const bool stunt = flow::keys::IsStuntMode.Get() == 1;
  if (stunt) GameObject::Create("StuntManager")->AddComponent<StuntManager>();

  GameObject* park = GameObject::Create("Park");
  BuildGroundAndWall(&park->transform());
  BuildRamps(&park->transform());
  BuildGapJump(&park->transform());
  BuildRaisedTrack(&park->transform());
  BuildHalfPipe(&park->transform());
  BuildBuildings(&park->transform());
  BuildRampMarkers(&park->transform());
  BuildCrateField(&park->transform());
  PlaceParkHazards(kHazardFieldOrigin);

  BuildParkPool();
  BuildGifts();
  BuildPropGroups();
  BuildBallDrop();

  GameObject* canvas = Resources::Instantiate(career::kLevelHudPrefab);
  if (VehicleMenu* spawner = canvas ? canvas->GetComponent<VehicleMenu>() : nullptr) {
    spawner->spawnPoint = kParkStart;
    spawner->spawnRot = kParkStartHeading;
  }
  if (canvas) BuildParkHud(*canvas);
  // The tally prints the run's result line: for the scripted player, and for a replay of
  // a recorded park run, which must print the same line.
  if (AutoplayEnabled() || flow::Replaying()) GameObject::Create("ParkTally")->AddComponent<ParkTally>();
  if (AutoplayEnabled()) GameObject::Create("ParkAutopilot")->AddComponent<ParkAutopilot>();
  Log::Info("free mode: the stunt park, {}", stunt ? "stunt mode with the stunt score" : "free roam");
}

void RegisterParkScene(int buildIndex) {
  RegisterParkProps();
  SceneManager::Register(buildIndex, "", [](Scene&) { BuildParkScene(); });
}

}  // namespace content::freemode
