// The park once warm allocates nothing while the car goes round it: every prop group
// (walls, barrels, balls and crate stacks alike) is put out from the pool as the car comes
// near and handed back as it leaves, and the ball drop reuses its own copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "support/AllocationScope.h"
#include "support/GameHarness.h"
#include "world/CreateRandomObj.h"
#include "world/PoolPrefabHandler.h"

namespace cc {
namespace {

// Puts the player's car down at rest at `at`, as a respawn would.
void MoveCar(GameObject& car, const Vec3& at) {
  car.transform().SetPositionAndRotation(at, kQuatIdentity);
  if (auto* body = car.GetComponent<Rigidbody>()) {
    body->SetPosition(at);
    body->SetRotation(kQuatIdentity);
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  }
}

struct Lap {
  std::string allocations;  // "stop: count;" for each stop where a frame allocated
  int groupsSwitched = 0;
};

// Takes the car to each prop group in turn and back to the start, a second at each stop,
// with two drops of the ball drop at every stop.
Lap GoRound(test::GameHarness& h, GameObject& car, CreateRandomObj& drop) {
  Lap lap;
  std::vector<Vec3> stops;
  std::vector<std::string> names;
  for (PoolPrefabHandler* group : FindObjectsOfType<PoolPrefabHandler>()) {
    // Beside the group, clear of its props.
    stops.push_back(group->transform().position() + Vec3(30, 0.8f, 0));
    names.push_back(group->gameObject().name);
  }
  stops.push_back({0, 0.8f, -60});
  names.emplace_back("start");
  std::vector<bool> placed;
  for (PoolPrefabHandler* group : FindObjectsOfType<PoolPrefabHandler>()) placed.push_back(group->transformHandled());
  for (size_t stop = 0; stop < stops.size(); ++stop) {
    uint64_t count = 0;
    {
      test::AllocationScope scope;
      MoveCar(car, stops[stop]);
      for (int frame = 0; frame < 60; ++frame) {
        if (frame == 10 || frame == 40) drop.InstantiateObj();
        h.Frame();
      }
      count = scope.Count();
    }
    if (count > 0) lap.allocations += " " + names[stop] + ": " + std::to_string(count) + ";";
    size_t i = 0;
    for (PoolPrefabHandler* group : FindObjectsOfType<PoolPrefabHandler>()) {
      if (group->transformHandled() != placed[i]) ++lap.groupsSwitched;
      placed[i++] = group->transformHandled();
    }
  }
  return lap;
}

TEST(ParkAllocation, GoingRoundThePropGroupsWithTheBallDropRunningAllocatesNothingOnceWarm) {
  test::HarnessOptions o;
  o.startScene = flow::kFreeMode;
  test::GameHarness h(o);
  h.Seconds(3);
  ASSERT_EQ(h.ActiveScene(), flow::kFreeMode);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  auto* drop = FindObjectOfType<CreateRandomObj>();
  ASSERT_NE(drop, nullptr);
  ASSERT_GT(drop->maxCopies, 0);
  const Ref<GameObject> carRef(car);
  const Ref<CreateRandomObj> dropRef(drop);

  // The first lap warms the pool's lists, the contacts and the ball drop's ring.
  GoRound(h, *car, *drop);
  ASSERT_TRUE(carRef && dropRef);
  const Lap lap = GoRound(h, *carRef.Get(), *dropRef.Get());
  EXPECT_EQ(lap.allocations, "");
  // Each group came on as the car arrived and went off as it left (the plaza's wide
  // radius keeps it on over the nearer stops).
  EXPECT_GE(lap.groupsSwitched, 8);

  // Twenty-four drops later the ball drop still has only its own copies out.
  int balls = 0;
  for (const Ref<GameObject>& copy : dropRef->pooledCopies())
    if (GameObject* go = copy.Get(); go && go->activeSelf()) ++balls;
  EXPECT_EQ(balls, dropRef->maxCopies);
  EXPECT_EQ(static_cast<int>(dropRef->pooledCopies().size()), dropRef->maxCopies);
}

}  // namespace
}  // namespace cc
