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
#include "platform/core/Application.h"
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

TEST(SteadyFrame, AWholeAutopilotedCareerLevelAllocatesNothingFromStartToTheMenu) {
  // The whole drive counted as --stats counts it: every frame that neither loads nor falls
  // in the warm-up after an activation. Rings taken (a one-shot sound, a ring switched off,
  // the arrow's next target), skids, crashes against the scenery and the dents they start,
  // landed jumps, the winning ring (progress saved, the result reported to the analytics
  // file and the log, the finish sequence started) and the level-complete message all come
  // from storage made while the level loaded. The count goes on through the win and the
  // autopilot's way home into the main menu, where it ends the run.
  test::HarnessOptions o;
  o.startScene = flow::kFirstCareerLevel;
  o.autoplay = true;
  test::GameHarness h(o);
  Engine& engine = h.engine();
  auto* level = FindObjectOfType<LevelManager>();
  ASSERT_NE(level, nullptr);
  const int rings = static_cast<int>(level->ringPosition.size());
  ASSERT_GT(rings, 1);
  const Ref<LevelManager> levelRef(level);

  struct Counted {
    int64_t frame;
    uint64_t allocations;
  };
  std::vector<Counted> allocating;
  allocating.reserve(64);
  int64_t steadyFrames = 0, steadyAfterWin = 0;
  bool won = false;
  bool menuReached = false;
  // The run keeps no log lines (the harness's capture would copy each "result:" line).
  h.log().SetRecording(false);
  // The autopilot quits once it is back in the menu, which ends a real run.
  for (int i = 0; i < 60 * 80 && !Application::QuitRequested(); ++i) {
    const bool loadingBefore = engine.LoadInProgress();
    test::AllocationScope scope;
    h.Frame();
    const uint64_t count = scope.Count();
    menuReached = menuReached || h.ActiveScene() == flow::kMainMenu;
    if (const LevelManager* l = levelRef.Get()) won = won || l->collectedRings == rings;
    const bool steady = !loadingBefore && !engine.LoadInProgress() &&
                        engine.clock().frameCount > engine.LastActivationFrame() + RunStats::kWarmupFrames;
    if (!steady) continue;
    ++steadyFrames;
    if (won) ++steadyAfterWin;
    if (count > 0) allocating.push_back({engine.clock().frameCount, count});
  }
  ASSERT_TRUE(won) << "the autopilot should win level 1";
  h.log().SetRecording(true);
  EXPECT_TRUE(menuReached) << "the autopilot should go home after the win";
  EXPECT_TRUE(Application::QuitRequested()) << "the autopilot should end the run in the menu";
  EXPECT_GT(steadyFrames, 600) << "most of the drive should count";
  EXPECT_GT(steadyAfterWin, 60) << "the level-complete stretch should count";
  std::string report;
  for (const Counted& c : allocating)
    report += " frame " + std::to_string(c.frame) + ": " + std::to_string(c.allocations) + ";";
  EXPECT_TRUE(allocating.empty()) << "steady frames that allocated:" << report;
}

}  // namespace
}  // namespace cc
