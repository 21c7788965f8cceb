// The scripted player's police chase, as --autoplay plays it: it must wreck police cars by
// driving alone. Watched every frame, its car never jumps (no reset, no teleport, no
// righting), its run's tape holds no tool press, and the chase pays for what it wrecked.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chase/FollowAI.h"
#include "chase/PoliceCarChase.h"
#include "content/chase/ChaseScene.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "replay/RunTape.h"
#include "replay/TapeStore.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

class ScriptedChase : public ::testing::TestWithParam<int> {};

TEST_P(ScriptedChase, WrecksThreeOrMoreByDrivingAloneAndIsPaidForEach) {
  test::GameHarness h{[] {
    test::HarnessOptions o;
    o.startScene = -1;
    o.autoplay = true;
    return o;
  }()};
  // The garage's choice, then straight into the chase as the command line starts it.
  flow::keys::CarSelected.Set(GetParam());
  h.Relaunch(flow::kPoliceChase);
  const int coinsBefore = flow::keys::Coins.Get();

  // Game time stands still under the popups; the chase itself lasts its countdown.
  PoliceCarChase* chase = nullptr;
  GameObject* car = nullptr;
  Vec3 last{0, 0, 0};
  float longestStep = 0;
  const bool ended = h.RunUntil(
      [&] {
        if (!chase) chase = FindObjectOfType<PoliceCarChase>();
        GameObject* now = GameObject::FindWithTag(flow::tags::kCar);
        if (now && now == car) {
          const float step = Magnitude(now->transform().position() - last);
          if (step > longestStep) longestStep = step;
        }
        car = now;
        if (car) last = car->transform().position();
        return h.log().Contains("result: chase over");
      },
      content::chase::kChaseSeconds + 60);
  ASSERT_TRUE(ended) << "the chase never ended";
  ASSERT_TRUE(chase && car);

  const int wrecked = chase->totalDestroyedAiCars;
  EXPECT_GE(wrecked, 3) << "car " << GetParam();
  EXPECT_EQ(flow::keys::Coins.Get(), coinsBefore + wrecked * content::chase::kRewardPerCar);
  EXPECT_TRUE(h.log().Contains("reason countdown")) << "the player's car was destroyed";

  // A frame is 1/60 s: even a car flung by a ram at 100 m/s moves under 2 m in one. A reset
  // or a teleport moves it much farther at once.
  EXPECT_LT(longestStep, 2.0f) << "the car jumped";
  auto* driver = car->GetComponent<FollowAI>();
  ASSERT_TRUE(driver) << "the scripted player drives on the chase AI driver";
  EXPECT_EQ(driver->reverseResets(), 0);
  EXPECT_EQ(driver->rotationResets(), 0);
  EXPECT_FALSE(h.log().Contains("autoplay: reset"));

  // The run's tape, kept as the player leaves the chase for the menu, holds every press
  // that changed the run: there is none.
  std::vector<std::string> runs;
  ASSERT_TRUE(h.RunUntil([&] { return !(runs = replay::ListRuns(h.dataDir())).empty(); }, 20)) << "the chase left no tape";
  replay::RunTape tape;
  ASSERT_TRUE(replay::DecodeTape(ReadFile(runs.front()), tape).Ok());
  EXPECT_TRUE(tape.presses.empty()) << tape.presses.size() << " presses, the first " << static_cast<int>(tape.presses.front().press);
  EXPECT_EQ(tape.coins, wrecked * content::chase::kRewardPerCar);
}

// The default car and three of the garage's others: a van, an off-roader and a wagon.
INSTANTIATE_TEST_SUITE_P(Cars, ScriptedChase, ::testing::Values(0, 2, 3, 5));

}  // namespace
}  // namespace cc
