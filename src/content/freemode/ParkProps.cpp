#include "content/freemode/ParkProps.h"

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClips.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Surfaces.h"
#include "platform/vehicle/ObjectPool.h"
#include "world/BrickBreak.h"
#include "world/PropNames.h"
#include "world/RandomboxCollect.h"

namespace content::freemode {

using namespace cc;

namespace {

// A brick is a third of a metre deep; the wall stands 2.4 m high and 6 m wide.
constexpr Vec3 kBrick{1.0f, 0.6f, 0.35f};

GameObject* Visual(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> look) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>(std::move(look));
  return go;
}

// A gift: the instance named after its slot, and under it the spinning collectible with
// its trigger (the collectible is the instance's first child).
GameObject* BuildGift(bool special) {
  static const std::shared_ptr<Mesh> box = MeshBuilders::Box({1.4f, 1.4f, 1.4f});
  static const std::shared_ptr<Mesh> ribbon = MeshBuilders::Box({1.5f, 0.3f, 1.5f});
  static const std::shared_ptr<Mesh> egg = MeshBuilders::Sphere(0.8f, 20, 14);
  GameObject* gift = GameObject::Create(special ? kEggPrefab : kGiftPrefab);
  GameObject* item = GameObject::Create("Collectible", &gift->transform());
  item->transform().SetLocalPosition({0, 1.4f, 0});
  auto* trigger = item->AddComponent<BoxCollider>();
  trigger->SetSize({2.6f, 2.8f, 2.6f});
  trigger->SetTrigger(true);
  auto* collect = item->AddComponent<RandomboxCollect>();
  collect->smooth = 90;
  collect->axisToRotate = RandomboxCollect::AxisToRotate::yAxis;
  if (special) {
    GameObject* shell = Visual("Egg", &item->transform(), egg,
                               SurfaceMaterial(Surface::CarPaint, {Color(1.0f, 0.8f, 0.25f, 1), 0}));
    shell->transform().SetLocalScale({1, 1.35f, 1});
    collect->rewardTypes = RandomboxCollect::RewardTypes::Coins;
    collect->rewardCash = kEggCoins;
    // The shell bursts into glass; the burst stays on the gift after the egg is gone.
    ParticleSettings burst;
    burst.shape = ParticleShape::Shard;
    burst.duration = 0.2f;
    burst.bursts = {{0, 40}};
    burst.lifetimeMin = 0.6f, burst.lifetimeMax = 1.2f;
    burst.speedMin = 4, burst.speedMax = 9;
    burst.sizeMin = 0.08f, burst.sizeMax = 0.2f;
    burst.gravityModifier = 1;
    burst.coneAngle = 80;
    burst.startColor = Color(1.0f, 0.85f, 0.4f, 1);
    GameObject* shatter = GameObject::Create("GlassShatter", &gift->transform());
    shatter->transform().SetLocalPosition({0, 1.4f, 0});
    collect->glassShatter.emplace_back(shatter->AddComponent<ParticleSystem>(burst));
    auto* sound = item->AddComponent<AudioSource>();
    sound->clip = LoadClip(clips::kGlassBreak);
    sound->spatialBlend = 1;
  } else {
    Visual("Box", &item->transform(), box, SurfaceMaterial(Surface::Crate, {Color(0.55f, 0.85f, 1.0f, 1), 0}));
    Visual("Ribbon", &item->transform(), ribbon, SurfaceMaterial(Surface::CarPaint, {Color(0.9f, 0.15f, 0.3f, 1), 0}));
    collect->rewardTypes = RandomboxCollect::RewardTypes::Gems;
    collect->rewardCash = kGiftGems;
  }
  return gift;
}

// A brick wall: the wall object lists its bricks; each brick is a kinematic trigger with
// its own BrickBreak until the car touches the wall.
GameObject* BuildCrackerWall() {
  static const std::shared_ptr<Mesh> brickMesh = MeshBuilders::Box(kBrick);
  GameObject* wall = GameObject::Create(world::kCrackerItem);
  auto* breaker = wall->AddComponent<BrickBreak>();
  const auto look = SurfaceMaterial(Surface::Brick, {Color::White(), 0});
  for (int row = 0; row < kWallRows; ++row)
    for (int column = 0; column < kWallColumns; ++column) {
      GameObject* brick = Visual("Brick", &wall->transform(), brickMesh, look);
      // Every other row is laid half a brick along, as a mason lays them.
      const float shift = row % 2 ? 0.25f : -0.25f;
      brick->transform().SetLocalPosition(
          {(static_cast<float>(column) - (kWallColumns - 1) * 0.5f) * kBrick.x + shift, kBrick.y * (static_cast<float>(row) + 0.5f), 0});
      auto* box = brick->AddComponent<BoxCollider>();
      box->SetSize(kBrick);
      box->SetTrigger(true);
      auto* body = brick->AddComponent<Rigidbody>();
      body->SetMass(12);
      body->SetKinematic(true);
      brick->AddComponent<BrickBreak>();
      breaker->breakableRB.emplace_back(body);
    }
  return wall;
}

GameObject* BuildBarrel() {
  static const std::shared_ptr<Mesh> mesh = MeshBuilders::Cylinder(0.45f, 1.2f, 18);
  GameObject* barrel = GameObject::Create(world::kBarrelItem);
  GameObject* drum = Visual("Drum", &barrel->transform(), mesh, SurfaceMaterial(Surface::Metal, {Color(0.85f, 0.2f, 0.15f, 1), 0}));
  drum->transform().SetLocalPosition({0, 0.6f, 0});
  auto* box = barrel->AddComponent<BoxCollider>();
  box->SetSize({0.9f, 1.2f, 0.9f});
  box->SetCenter({0, 0.6f, 0});
  barrel->AddComponent<Rigidbody>()->SetMass(30);
  return barrel;
}

// A ball stands on its lowest point, so layouts dropped onto the ground sit it there.
GameObject* BuildBall() {
  static const std::shared_ptr<Mesh> mesh = MeshBuilders::Sphere(1.0f, 20, 14);
  GameObject* ball = GameObject::Create(world::kSphereItem);
  GameObject* shell = Visual("Ball", &ball->transform(), mesh, SurfaceMaterial(Surface::CarPaint, {Color(0.2f, 0.5f, 1.0f, 1), 0}));
  shell->transform().SetLocalPosition({0, 1, 0});
  auto* collider = ball->AddComponent<SphereCollider>();
  collider->SetRadius(1.0f);
  collider->SetCenter({0, 1, 0});
  ball->AddComponent<Rigidbody>()->SetMass(25);
  return ball;
}

// A crate stack served by the pool stands whole again each time it is spawned: every crate
// goes back to where it stood in the stack when the stack was first put out, at rest. The
// poses are kept by child index, so a copy of a stack restores its own crates.
class CrateStackReset : public Component {
 public:
  void OnEnable() override {
    const int count = transform().childCount();
    if (!recorded) {
      recorded = true;
      poses.reserve(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) {
        const Transform* crate = transform().GetChild(i);
        poses.push_back({crate->localPosition(), crate->localRotation()});
      }
      return;
    }
    for (int i = 0; i < count && i < static_cast<int>(poses.size()); ++i) {
      Transform* crate = transform().GetChild(i);
      crate->SetLocalPosition(poses[static_cast<size_t>(i)].position);
      crate->SetLocalRotation(poses[static_cast<size_t>(i)].rotation);
      if (auto* body = crate->gameObject().GetComponent<Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
      }
    }
  }

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  std::vector<Pose> poses;
  bool recorded = false;
};

// A pyramid of crates (three rows) that groups place from their layouts.
GameObject* BuildCrateStack() {
  static const std::shared_ptr<Mesh> mesh = MeshBuilders::Box({1.2f, 1.2f, 1.2f});
  GameObject* stack = GameObject::Create(kCrateStackPrefab);
  const auto look = SurfaceMaterial(Surface::Crate, {Color::White(), 0});
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 3 - row; ++i) {
      GameObject* crate = Visual("Crate", &stack->transform(), mesh, look);
      crate->transform().SetLocalPosition({(static_cast<float>(i) - (2 - row) * 0.5f) * 1.25f, 0.6f + 1.2f * row, 0});
      crate->AddComponent<BoxCollider>()->SetSize({1.2f, 1.2f, 1.2f});
      crate->AddComponent<Rigidbody>()->SetMass(40);
    }
  stack->AddComponent<CrateStackReset>();
  return stack;
}

}  // namespace

void RegisterParkProps() {
  static bool done = false;
  if (done) return;
  done = true;
  Resources::RegisterPrefab(kGiftPrefab, [] { return BuildGift(false); });
  Resources::RegisterPrefab(kEggPrefab, [] { return BuildGift(true); });
  Resources::RegisterPrefab(world::kCrackerItem, BuildCrackerWall);
  Resources::RegisterPrefab(world::kBarrelItem, BuildBarrel);
  Resources::RegisterPrefab(world::kSphereItem, BuildBall);
  Resources::RegisterPrefab(kCrateStackPrefab, BuildCrateStack);
}

GameObject* BuildParkPool() {
  RegisterParkProps();
  GameObject* holder = GameObject::Create("PoolManager");
  auto* pool = holder->AddComponent<ObjectPool>();
  // Enough of each for the groups that can be on at once, built while the scene loads, so
  // switching groups while driving builds nothing.
  pool->items = {{world::kCrackerItem, "", 12},
                 {world::kBarrelItem, "", 40},
                 {world::kSphereItem, "", 16},
                 {kCrateStackPrefab, "", 2}};
  return holder;
}

}  // namespace content::freemode
