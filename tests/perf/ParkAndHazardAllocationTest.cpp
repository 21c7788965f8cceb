// The stunt park and the hazard field run without allocating once they are warm: prop
// groups going out and coming back take their props from the pool, and launch pads that
// switch their colliders on and off every cycle keep the shapes they were built with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/Scenes.h"
#include "platform/core/GameObject.h"
#include "support/AllocationScope.h"
#include "support/GameHarness.h"
#include "world/CreateInstance.h"
#include "world/PoolPrefabHandler.h"

namespace cc {
namespace {

struct AllocatingFrame {
  int frame;
  uint64_t allocations;
};

// Runs `frames` frames and names every one that allocated.
std::string AllocatingFrames(test::GameHarness& h, int frames) {
  std::vector<AllocatingFrame> found;
  found.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    test::AllocationScope scope;
    h.Frame();
    if (const uint64_t count = scope.Count(); count > 0) found.push_back({i, count});
  }
  std::string report;
  for (const AllocatingFrame& f : found)
    report += " frame " + std::to_string(f.frame) + ": " + std::to_string(f.allocations) + ";";
  return report;
}

// A placed group whose props all come from the pool (no copies made on placing).
PoolPrefabHandler* PlacedPooledGroup() {
  for (PoolPrefabHandler* group : FindObjectsOfType<PoolPrefabHandler>()) {
    auto* instance = group->gameObject().GetComponent<CreateInstance>();
    if (!group->transformHandled() || !instance || !instance->load_ByName.empty()) continue;
    for (const Ref<GameObject>& prop : instance->items_loaded)
      if (prop.Get()) return group;
  }
  return nullptr;
}

TEST(SteadyParkFrame, TheParkAllocatesNothingStandingStillOrWithAGroupSwitchedOffAndOnAgain) {
  test::HarnessOptions o;
  o.startScene = flow::kFreeMode;
  test::GameHarness h(o);
  h.Seconds(3);
  EXPECT_EQ(h.ActiveScene(), flow::kFreeMode);
  EXPECT_EQ(AllocatingFrames(h, 240), "") << "standing still";

  PoolPrefabHandler* group = PlacedPooledGroup();
  ASSERT_NE(group, nullptr) << "a prop group near the start should be out";
  const Ref<PoolPrefabHandler> groupRef(group);
  // Once off and on again warms the pool's spare lists and the group's own.
  group->HandleTransform(false);
  h.Frames(30);
  group->HandleTransform(true);
  h.Frames(30);

  for (int round = 0; round < 2; ++round) {
    PoolPrefabHandler* g = groupRef.Get();
    ASSERT_NE(g, nullptr);
    std::string off, on;
    {
      test::AllocationScope scope;
      g->HandleTransform(false);
      if (scope.Count() > 0) off = " switching off: " + std::to_string(scope.Count()) + ";";
    }
    off += AllocatingFrames(h, 30);
    {
      test::AllocationScope scope;
      g->HandleTransform(true);
      if (scope.Count() > 0) on = " switching on: " + std::to_string(scope.Count()) + ";";
    }
    on += AllocatingFrames(h, 60);
    EXPECT_EQ(off, "") << "round " << round << ", group " << g->gameObject().name << " off";
    EXPECT_EQ(on, "") << "round " << round << ", group " << g->gameObject().name << " on";
  }
}

TEST(SteadyParkFrame, TheHazardFieldAllocatesNothingWhileItsPadsCycleAndItsBallsFloat) {
  // The scripted player drives the lanes: launch pads rise with their colliders on, sink
  // with them off, balls bob in the wind lane and the fans turn. Three seconds see every
  // pad through a cycle, which is when its shape was first built.
  test::HarnessOptions o;
  o.startScene = flow::kHazardTestScene;
  o.autoplay = true;
  test::GameHarness h(o);
  h.Seconds(3);
  ASSERT_EQ(h.ActiveScene(), flow::kHazardTestScene);
  EXPECT_EQ(AllocatingFrames(h, 300), "");
}

}  // namespace
}  // namespace cc
