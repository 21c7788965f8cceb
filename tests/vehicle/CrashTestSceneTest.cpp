// The crash-test scene played through: harder crashes dent more, glass breaks and panels
// come off from 30 m/s, a wheel comes off at 50 m/s, and the rammed police car is wrecked
// and counted once; the parked police car waits where it was parked, and the ram dents
// the rammer too.
#include <gtest/gtest.h>

#include "content/CrashTest.h"
#include "flow/Scenes.h"
#include "platform/core/GameObject.h"
#include "support/GameHarness.h"
#include "vehicle/DestructibleCarComponents.h"

namespace cc {
namespace {

TEST(CrashTestScene, EveryRunDentsMoreThanTheSlowerOneAndThePoliceCarIsWrecked) {
  test::HarnessOptions o;
  o.startScene = flow::kCrashTestScene;
  o.autoplay = true;
  test::GameHarness h(o);
  // The police car rides on free-rolling wheels; standing parked it must not creep away
  // from where the ram is aimed over the runs before it.
  ASSERT_TRUE(h.RunUntil([&] { return h.log().Contains("launched at 5 m/s"); }, 10));
  auto* parked = FindObjectOfType<DestructibleCarComponents>();
  ASSERT_NE(parked, nullptr);
  const Vec3 parkedAt = parked->transform().position();
  ASSERT_TRUE(h.RunUntil([&] { return h.log().Contains("launched at 55 m/s"); }, 40));
  parked = FindObjectOfType<DestructibleCarComponents>();
  ASSERT_NE(parked, nullptr);
  EXPECT_LT(Distance(parked->transform().position(), parkedAt), 0.05f);
  ASSERT_TRUE(h.RunUntil([&] { return h.log().Contains("result: crash-test complete"); }, 60));
  auto* director = FindObjectOfType<content::CrashTestDirector>();
  ASSERT_NE(director, nullptr);
  const std::vector<content::CrashReport>& runs = director->reports;
  ASSERT_EQ(runs.size(), 6u);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_TRUE(h.log().Contains(runs[i].Line())) << runs[i].Line();
    if (i == 0 || i == 5) continue;  // the ram is into a car, not a wall
    EXPECT_GT(runs[i].verticesMoved, runs[i - 1].verticesMoved) << runs[i].Line();
    EXPECT_GT(runs[i].maxDent, runs[i - 1].maxDent) << runs[i].Line();
  }
  for (const content::CrashReport& r : runs) {
    if (r.speed < 30) continue;
    EXPECT_GE(r.glass, 1) << r.Line();
    EXPECT_GE(r.detached, 1) << r.Line();
  }
  EXPECT_GE(runs[4].wheelsOff, 1) << runs[4].Line();
  // The ram meets the police car's face head on: the rammer's nose dents deeper than in
  // the 30 m/s wall crash.
  EXPECT_GT(runs[5].maxDent, runs[3].maxDent) << runs[5].Line();
  EXPECT_GT(runs[5].verticesMoved, runs[3].verticesMoved) << runs[5].Line();
  EXPECT_EQ(director->wrecksCounted, 1);
  EXPECT_TRUE(h.log().Contains("police: rammed at 55 m/s, wrecked yes, counted 1"));
}

}  // namespace
}  // namespace cc
