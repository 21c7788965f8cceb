// Once a level is running, a frame allocates nothing: every per-frame list, string and
// callback is served from storage kept between frames. The counter sees every operator new
// on the main thread, the standard library's included.
#include <gtest/gtest.h>

#include "content/SceneList.h"
#include "flow/LevelManager.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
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

}  // namespace
}  // namespace cc
