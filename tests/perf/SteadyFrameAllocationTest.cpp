// Once a level is running, a frame allocates nothing: every per-frame list, string and
// callback is served from storage kept between frames. The counter sees every operator new
// on the main thread, the standard library's included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SceneList.h"
#include "flow/LevelManager.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/app/RunStats.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "support/AllocationScope.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

TEST(SteadyFrame, TheAutopilotDrivingTheFirstCareerLevelAllocatesNothing) {
  test::HarnessOptions o;
  o.startScene = flow::kFirstCareerLevel;
  o.autoplay = true;
  test::GameHarness h(o);
  // The level starts, the car gets going and first-use caches fill. The counted stretch
  // that follows lies between the first and the second ring: taking a ring is an event
  // (a one-shot sound object, a ring switched off), not a steady frame.
  h.Seconds(2);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  auto* body = car->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_GT(Magnitude(body->velocity()), 3.0f) << "the car should be driving while counted";

  auto* level = FindObjectOfType<LevelManager>();
  ASSERT_NE(level, nullptr);
  const int ringsBefore = level->collectedRings;

  test::AllocationScope scope;
  h.Frames(120);
  const uint64_t count = scope.Count();
  const uint64_t bytes = scope.Bytes();
  ASSERT_EQ(level->collectedRings, ringsBefore) << "a ring was taken while counting: move the stretch";
  EXPECT_EQ(count, 0u) << bytes << " bytes over 120 frames";
  EXPECT_EQ(h.ActiveScene(), flow::kFirstCareerLevel) << "the level should still be running";
}

TEST(SteadyFrame, AWholeAutopilotedCareerLevelAllocatesNothingUntilItIsWon) {
  // The whole drive counted as --stats counts it: every frame that neither loads nor falls
  // in the warm-up after an activation. Rings taken (a one-shot sound, a ring switched off,
  // the arrow's next target), skids, crashes against the scenery and landed jumps all
  // come from storage made while the level loaded.
  test::HarnessOptions o;
  o.startScene = flow::kFirstCareerLevel;
  o.autoplay = true;
  test::GameHarness h(o);
  Engine& engine = h.engine();
  auto* level = FindObjectOfType<LevelManager>();
  ASSERT_NE(level, nullptr);
  const int rings = static_cast<int>(level->ringPosition.size());
  ASSERT_GT(rings, 1);

  struct Counted {
    int64_t frame;
    uint64_t allocations;
  };
  std::vector<Counted> allocating;
  allocating.reserve(64);
  int64_t steadyFrames = 0;
  bool won = false;
  for (int i = 0; i < 60 * 60 && !won; ++i) {
    const bool loadingBefore = engine.LoadInProgress();
    test::AllocationScope scope;
    h.Frame();
    const uint64_t count = scope.Count();
    // The frame that takes the last ring wins the level: progress is saved, the result is
    // reported to the analytics services and the finish sequence starts. That one frame is
    // an event of its own and is left out.
    won = level->collectedRings == rings;
    const bool steady = !loadingBefore && !engine.LoadInProgress() &&
                        engine.clock().frameCount > engine.LastActivationFrame() + RunStats::kWarmupFrames;
    if (!steady || won) continue;
    ++steadyFrames;
    if (count > 0) allocating.push_back({engine.clock().frameCount, count});
  }
  ASSERT_TRUE(won) << "the autopilot should win level 1 within a minute";
  EXPECT_GT(steadyFrames, 600) << "most of the drive should count";
  std::string report;
  for (const Counted& c : allocating)
    report += " frame " + std::to_string(c.frame) + ": " + std::to_string(c.allocations) + ";";
  EXPECT_TRUE(allocating.empty()) << "steady frames that allocated:" << report;
}

}  // namespace
}  // namespace cc
