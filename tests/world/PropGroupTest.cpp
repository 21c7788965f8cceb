// Pooled prop groups: switching on the car's distance, placing and removing a layout from
// the pool, breakable walls that are whole again on the next visit, the fourth brick hit
// releasing the group's barrels and balls, and copies loaded by name going one a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/freemode/ParkProps.h"
#include "platform/core/Transform.h"
#include "flow/ParkingData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/ObjectPool.h"
#include "world/BrickBreak.h"
#include "world/CreateInstance.h"
#include "world/PoolPrefabHandler.h"
#include "world/PropNames.h"
#include "world/WorldTestSupport.h"

namespace cc {
namespace {

using test::GameHarness;
using test::BareWithContent;
using test::MakeTestCar;
using test::PlaceCar;

struct Group {
  PoolPrefabHandler* handler = nullptr;
  CreateInstance* instance = nullptr;
};

// A group at `at` with the layout `items`, and a pool with the park's items.
Group MakeGroup(const Vec3& at, PoolPrefabHandler::Objecttype type, std::vector<ScriptableItem> items,
                std::vector<std::string> copies = {}) {
  content::freemode::BuildParkPool();
  GameObject* holder = GameObject::Create("Group");
  holder->transform().SetPosition(at);
  Group g;
  g.instance = holder->AddComponent<CreateInstance>();
  auto layout = std::make_shared<ParkingData>();
  layout->itemList = std::move(items);
  g.instance->itemsList = {layout};
  g.instance->load_ByName = std::move(copies);
  g.handler = holder->AddComponent<PoolPrefabHandler>();
  g.handler->objectType_ = type;
  return g;
}

ScriptableItem Item(const char* name, const Vec3& pos, float yaw = 0) { return {name, pos, {0, yaw, 0}, {1, 1, 1}}; }

TEST(PropGroup, SwitchesAtTheRadiusAndKeepsItsStateExactlyOnIt) {
  GameHarness h(BareWithContent());
  Group g = MakeGroup({0, 0, 0}, PoolPrefabHandler::Objecttype::NonRigidBodyBig,
                      {Item(world::kBarrelItem, {0, 0, 5}), Item(world::kSphereItem, {0, 0, -5})});
  GameObject* car = MakeTestCar({0, 500, 0});
  h.Seconds(0.6);
  ASSERT_TRUE(g.handler->canCheckDistance());
  EXPECT_EQ(g.handler->visibleRadius(), 400);
  // Car positions along x in turn, and whether the props are out after each.
  const struct {
    float x;
    bool placed;
  } steps[] = {{500, false}, {400, false}, {399, true}, {400, true}, {401, false}, {400, false}, {10, true}};
  for (const auto& s : steps) {
    PlaceCar(h, *car, {s.x, 0, 0}, 20);  // a third of a second: at least one 0.25 s check
    EXPECT_EQ(g.handler->transformHandled(), s.placed) << "car at " << s.x;
    EXPECT_EQ(g.instance->items_loaded.size(), s.placed ? 2u : 0u) << "car at " << s.x;
  }
  ObjectPool* pool = ObjectPool::Current();
  EXPECT_EQ(pool->SpawnedCount(world::kBarrelItem), 1);
  GameObject* barrel = g.instance->items_loaded[0].Get();
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->name.rfind(world::kBarrelItem, 0), 0u);
  const Vec3 at = barrel->transform().position();
  EXPECT_LT(Distance(Vec3(at.x, 0, at.z), Vec3(0, 0, 5)), 0.1f);  // no ground here: it falls
}

TEST(PropGroup, AWallAndACrateStackKnockedDownOnTheLastVisitAreWholeOnTheNext) {
  GameHarness h(BareWithContent());
  const char* stackItem = content::freemode::kCrateStackPrefab;
  Group g = MakeGroup({0, 0, 0}, PoolPrefabHandler::Objecttype::RigidBody,
                      {Item(world::kCrackerItem, {0, 0, 20}), Item(stackItem, {12, 0, 20})});
  GameObject* car = MakeTestCar({0, 0, -40});
  ASSERT_TRUE(h.RunUntil([&] { return g.handler->transformHandled(); }, 1));
  ASSERT_EQ(g.instance->items_loaded.size(), 2u);
  auto* wall = g.instance->items_loaded[0].Get()->GetComponent<BrickBreak>();
  ASSERT_NE(wall, nullptr);
  ASSERT_TRUE(wall->IsWhole());
  std::vector<Vec3> whole;
  for (const Ref<Rigidbody>& b : wall->breakableRB) whole.push_back(b.Get()->transform().localPosition());
  const Ref<GameObject> stack = g.instance->items_loaded[1];
  ASSERT_TRUE(stack);
  std::vector<Vec3> stacked;
  for (Transform* crate : stack->transform().Children()) stacked.push_back(crate->localPosition());
  ASSERT_EQ(stacked.size(), 6u);

  PlaceCar(h, *car, {0, 1, 20}, 24);  // into the wall
  EXPECT_FALSE(wall->IsWhole());
  ASSERT_TRUE(stack);
  // With no ground here the crates have been coming down since they were put out.
  EXPECT_LT(stack->transform().GetChild(0)->localPosition().y, stacked[0].y - 0.5f);
  PlaceCar(h, *car, {0, 0, 300}, 90);  // away: the group goes back to the pool
  EXPECT_FALSE(g.handler->transformHandled());
  PlaceCar(h, *car, {0, 0, -40}, 1);  // back: checked the frame the group comes on
  ASSERT_TRUE(h.RunUntil([&] { return g.handler->transformHandled(); }, 1));
  ASSERT_EQ(g.instance->items_loaded.size(), 2u);
  auto* again = g.instance->items_loaded[0].Get()->GetComponent<BrickBreak>();
  EXPECT_EQ(again, wall);  // the same wall, from the pool
  EXPECT_TRUE(again->IsWhole());
  for (size_t i = 0; i < whole.size(); ++i) {
    Rigidbody* brick = again->breakableRB[i].Get();
    EXPECT_LT(Distance(brick->transform().localPosition(), whole[i]), 1e-3f) << "brick " << i;
    EXPECT_TRUE(brick->gameObject().GetComponent<BoxCollider>()->isTrigger());
    EXPECT_TRUE(brick->gameObject().GetComponent<BrickBreak>()->Enabled());
  }
  // The same stack, put back together the moment it came out of the pool.
  EXPECT_EQ(g.instance->items_loaded[1].Get(), stack.Get());
  ASSERT_EQ(stack->transform().childCount(), 6);
  for (size_t i = 0; i < stacked.size(); ++i) {
    Transform* crate = stack->transform().GetChild(static_cast<int>(i));
    EXPECT_LT(Distance(crate->localPosition(), stacked[i]), 1e-3f) << "crate " << i;
    EXPECT_LT(Magnitude(crate->gameObject().GetComponent<Rigidbody>()->velocity()), 1e-3f) << "crate " << i;
  }
  // And it breaks again.
  PlaceCar(h, *car, {0, 1, 20}, 4);
  EXPECT_FALSE(again->IsWhole());
}

TEST(PropGroup, TheFourthBrickHitReleasesTheBarrelsAndBalls) {
  GameHarness h(BareWithContent());
  std::vector<ScriptableItem> items;
  for (int i = 0; i < 4; ++i) items.push_back(Item(world::kCrackerItem, {30.0f * static_cast<float>(i), 0, 20}));
  items.push_back(Item(world::kBarrelItem, {0, 0, -20}));
  items.push_back(Item(world::kSphereItem, {10, 0, -20}));
  Group g = MakeGroup({0, 0, 0}, PoolPrefabHandler::Objecttype::RigidBody, items);
  g.handler->iskinematic = true;
  g.handler->isFreezeConstraints = true;
  // A probe smaller than a brick, so each touch is one brick's hit.
  GameObject* car = MakeTestCar({40, 0, -50}, {0.2f, 0.2f, 0.2f});
  h.Seconds(0.6);
  ASSERT_EQ(g.instance->items_loaded.size(), 6u);
  const Vec3 firstBrick = g.instance->items_loaded[0].Get()->GetComponent<BrickBreak>()->breakableRB[0].Get()->transform().position();
  Rigidbody* barrel = g.instance->items_loaded[4].Get()->GetComponent<Rigidbody>();
  Rigidbody* ball = g.instance->items_loaded[5].Get()->GetComponent<Rigidbody>();
  EXPECT_TRUE(barrel->isKinematic());
  EXPECT_EQ(ball->constraints(), 122u);
  for (int wall = 0; wall < 4; ++wall) {
    PlaceCar(h, *car, firstBrick + Vec3(30.0f * static_cast<float>(wall), 0, 0), 3);
    EXPECT_EQ(g.handler->crackerCollisionCount_, wall + 1) << "hit " << wall + 1;
    EXPECT_FALSE(g.instance->items_loaded[static_cast<size_t>(wall)].Get()->GetComponent<BrickBreak>()->IsWhole());
    // The first three hits only bring their walls down.
    EXPECT_EQ(barrel->isKinematic(), wall < 3) << "hit " << wall + 1;
    EXPECT_EQ(ball->constraints(), wall < 3 ? 122u : 0u) << "hit " << wall + 1;
    PlaceCar(h, *car, {40, 0, -50}, 2);
  }
}

TEST(PropGroup, CopiesLoadedByNameGoOneAFrameAndAMissingPoolIsReported) {
  GameHarness h(BareWithContent());
  const std::string stack = content::freemode::kCrateStackPrefab;
  Group g = MakeGroup({0, 0, 0}, PoolPrefabHandler::Objecttype::RigidBody, {}, {stack, stack, stack});
  g.instance->itemsList.clear();  // copies only
  GameObject* car = MakeTestCar({0, 0, 10});
  h.Seconds(0.6);
  ASSERT_EQ(g.instance->items_Instantiated.size(), 3u);
  EXPECT_EQ(test::CountActive(stack), 3);
  car->transform().SetPosition({0, 0, 200});
  // Run to the check that switches the group off, then count the copies left after each frame.
  ASSERT_TRUE(h.RunUntil([&] { return !g.handler->transformHandled(); }, 1));
  std::vector<int> left;
  for (int frame = 0; frame < 5; ++frame) {
    left.push_back(test::CountActive(stack));
    h.Frame();
  }
  // One a frame, the first at the end of the frame the group switched off.
  EXPECT_EQ(left, (std::vector<int>{2, 1, 0, 0, 0}));

  // Switched on again with the pool gone: the error says so and the lists stay as they were.
  Group pooled = MakeGroup({500, 0, 0}, PoolPrefabHandler::Objecttype::RigidBody, {Item(world::kBarrelItem, {500, 0, 5})});
  for (ObjectPool* pool : FindObjectsOfType<ObjectPool>()) DestroyImmediate(&pool->gameObject());
  car->transform().SetPosition({500, 0, 10});
  h.Seconds(0.6);
  EXPECT_TRUE(h.log().Contains("the object pool was not found"));
  EXPECT_TRUE(pooled.instance->items_loaded.empty());
}

}  // namespace
}  // namespace cc
