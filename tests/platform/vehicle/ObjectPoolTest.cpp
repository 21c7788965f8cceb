// The object pool: spawn by name, despawn, and spawn the same copy again.
#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "platform/core/Log.h"
#include "platform/vehicle/ObjectPool.h"

namespace cc {
namespace {

// Checks the pool from outside, using a small component that counts its OnEnable calls so that a
// reused copy can be told from one that merely stayed active. The tests that spawn successfully
// register a prefab and fill the item list before stepping the world. After that, results are read
// from the returned Transform, the idle and spawned counts, and the log.
struct EnableCounter : Component {
  int enables = 0;
  void OnEnable() override { ++enables; }
};

TEST(ObjectPool, SpawnsPlacesDespawnsAndReEnablesTheSameCopy) {
  test::VehicleWorld w;
  Resources::RegisterPrefab("PoolTestProp", [] {
    GameObject* go = GameObject::Create("PoolTestProp");
    go->AddComponent<EnableCounter>();
    return go;
  });
  auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
  // The entry holds the name to spawn by, the prefab behind it and the number of copies to make in
  // advance. With zero here, the first Spawn has to create its copy.
  pool->items.push_back({"Prop", "PoolTestProp", 0});
  EXPECT_EQ(ObjectPool::Current(), pool);
  w.Steps(1);

  Transform* first = pool->Spawn("Prop", Vec3(1, 2, 3), Vec3(0, 90, 0), Vec3(2, 2, 2));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject().activeInHierarchy());
  EXPECT_NEAR(Distance(first->position(), Vec3(1, 2, 3)), 0, 1e-5f);
  // A yaw of 90 degrees turns the forward axis from +Z to +X, which shows that the second vector
  // is read as Euler angles in degrees.
  EXPECT_NEAR(Distance(first->forward(), Vec3(1, 0, 0)), 0, 1e-4f);
  EXPECT_EQ(first->localScale(), Vec3(2, 2, 2));
  auto* counter = first->gameObject().GetComponent<EnableCounter>();
  EXPECT_EQ(counter->enables, 1);
  EXPECT_EQ(pool->SpawnedCount("Prop"), 1);

  EXPECT_TRUE(pool->Despawn(first));
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_FALSE(first->gameObject().IsDestroying()) << "kept, not destroyed";
  EXPECT_EQ(pool->IdleCount("Prop"), 1);
  EXPECT_FALSE(pool->Despawn(first)) << "already back in the pool";

  Transform* again = pool->Spawn("Prop", Vec3(5, 0, 0), Vec3(0), Vec3(1));
  EXPECT_EQ(again, first) << "the idle copy is reused";
  EXPECT_TRUE(again->gameObject().activeSelf());
  // The counter fetched before the despawn is still valid because the copy was kept. One enable
  // from the first spawn and one from this one make 2.
  EXPECT_EQ(counter->enables, 2) << "its enable callback ran again";
  Transform* second = pool->Spawn("Prop", Vec3(0), Vec3(0), Vec3(1));
  EXPECT_NE(second, first) << "a new copy while the first is out";
  EXPECT_EQ(pool->SpawnedCount("Prop"), 2);
}

TEST(ObjectPool, RefusesUnknownItemsAndForeignObjects) {
  test::VehicleWorld w;
  auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
  Log::Capture& log = w.harness.log();
  EXPECT_EQ(pool->Spawn("NoSuchItem", Vec3(0), Vec3(0), Vec3(1)), nullptr);
  EXPECT_TRUE(log.Contains("no item named \"NoSuchItem\""));
  GameObject* stranger = GameObject::Create("Stranger");
  EXPECT_FALSE(pool->Despawn(&stranger->transform()));
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_TRUE(log.Contains("Stranger was not spawned by the pool"));
}

TEST(ObjectPool, PreloadsCopiesAndServesTemplatesByTheirOwnName) {
  test::VehicleWorld w;
  Resources::RegisterPrefab("Barrel", [] { return GameObject::Create("Barrel"); });
  auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
  pool->items.push_back({"Barrel", "", 3});
  w.Steps(1);
  EXPECT_EQ(pool->IdleCount("Barrel"), 3);
  Transform* t = pool->Spawn("Barrel", Vec3(0), Vec3(0), Vec3(1));
  ASSERT_NE(t, nullptr);
  // Three idle copies less the one handed out leave 2, so the spawn drew on the preloaded stock
  // instead of building a fourth.
  EXPECT_EQ(pool->IdleCount("Barrel"), 2);
  EXPECT_EQ(t->parent(), nullptr);
}

}  // namespace
}  // namespace cc
