// A recorded career run played back: the tape drives the car to the same pose and the same
// result, the player's saved game is left as it was, and the replay screen's controls work
// on it.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/replay/ReplayContent.h"
#include "flow/Keys.h"
#include "flow/RunTapes.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "replay/TapePlayer.h"
#include "replay/TapeRecorder.h"
#include "replay/TapeStore.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

std::string ResultLine(test::GameHarness& h) {
  for (const LogLine& line : h.log().Lines())
    if (line.text.rfind("result:", 0) == 0) return line.text;
  return {};
}

struct Pose {
  Vec3 position;
  Quat rotation;
};

Pose CarPose() {
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  if (!car) return {Vec3(NAN), Quat{}};
  return {car->transform().position(), car->transform().rotation()};
}

class ReplayPlayback : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempDir("crashcourse-replay"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Plays career level 1 with the scripted driver until its result; returns the tape.
  std::string RecordLevelOne(std::string& result, Pose& pose) {
    test::HarnessOptions o;
    o.startScene = flow::kFirstCareerLevel;
    o.autoplay = true;
    o.dataDir = dir;
    {
      test::GameHarness h(o);
      EXPECT_TRUE(h.RunUntil([&] { return !ResultLine(h).empty(); }, 120)) << "the scripted driver finishes level 1";
      result = ResultLine(h);
      pose = CarPose();
    }  // the tape is written when the car goes with the level
    return replay::TapeRecorder::LastSavedPath();
  }
  std::string dir;
};

TEST_F(ReplayPlayback, ARecordedCareerRunPlaysBackToTheSamePoseAndResult) {
  std::string recordedResult;
  Pose recordedPose;
  const std::string tapePath = RecordLevelOne(recordedResult, recordedPose);
  ASSERT_FALSE(tapePath.empty());
  ASSERT_NE(recordedResult.find("complete"), std::string::npos) << recordedResult;
  EXPECT_TRUE(std::filesystem::exists(replay::BestTapePath(dir, flow::kFirstCareerLevel)))
      << "a completed level keeps its best run apart";

  test::HarnessOptions o;
  o.startScene = flow::kMainMenu;
  o.dataDir = dir;
  test::GameHarness h(o);
  h.Frames(5);
  const int coinsBefore = flow::keys::Coins.Get();
  ASSERT_TRUE(content::replay::WatchTape(tapePath));
  EXPECT_TRUE(flow::Replaying());
  ASSERT_TRUE(h.RunUntil([&] { return !ResultLine(h).empty(); }, 120)) << "the replay reaches the level's end";
  EXPECT_EQ(ResultLine(h), recordedResult);
  const Pose replayed = CarPose();
  // Bit for bit: the same inputs at the same steps give the same car.
  EXPECT_EQ(replayed.position, recordedPose.position);
  EXPECT_EQ(replayed.rotation, recordedPose.rotation);
  EXPECT_FALSE(h.log().Contains("diverged"));

  // The replay paid its level reward into a copy of the store, never into the saved game.
  h.Frames(30);
  EXPECT_FALSE(PlayerPrefs::IsOpen()) << "the saved game is closed while a replay plays";
  ASSERT_TRUE(h.Press(content::replay::kReplayExit));
  h.Frames(3);
  EXPECT_FALSE(flow::Replaying());
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  EXPECT_EQ(flow::keys::Coins.Get(), coinsBefore);
}

TEST_F(ReplayPlayback, TheBestRunDrivesAlongAsAGhostThatNothingTouchesUnlessSwitchedOff) {
  std::string result;
  Pose pose;
  ASSERT_FALSE(RecordLevelOne(result, pose).empty());

  test::HarnessOptions o;
  o.startScene = flow::kFirstCareerLevel;
  o.dataDir = dir;
  test::GameHarness h(o);
  ASSERT_TRUE(h.RunUntil([] { return GameObject::FindWithTag(flow::tags::kCar) != nullptr; }, 5));
  GameObject* ghost = GameObject::Find(content::replay::kGhostCar);
  ASSERT_NE(ghost, nullptr) << "the level's best run drives along";
  EXPECT_TRUE(ghost->GetComponentsInChildren<Collider>(true).empty()) << "nothing can hit the ghost";
  EXPECT_EQ(ghost->GetComponentInChildren<Rigidbody>(true), nullptr);
  const Vec3 start = ghost->transform().position();
  h.Seconds(3);
  // The player stands still; the ghost drives off along the best run.
  EXPECT_GT(Magnitude(ghost->transform().position() - start), 10.0f);
  EXPECT_LT(Magnitude(CarPose().position - start), 2.0f);

  // The settings switch (its store key) takes the ghost away from the next start.
  flow::keys::GhostCar.Set(0);
  h.Relaunch(flow::kFirstCareerLevel);
  ASSERT_TRUE(h.RunUntil([] { return GameObject::FindWithTag(flow::tags::kCar) != nullptr; }, 5));
  EXPECT_EQ(GameObject::Find(content::replay::kGhostCar), nullptr);
}

TEST_F(ReplayPlayback, TheEndPopupOffersTheRunJustDrivenOnTheReplayScreen) {
  test::HarnessOptions o;
  o.startScene = flow::kFirstCareerLevel;
  o.autoplay = true;
  o.dataDir = dir;
  test::GameHarness h(o);
  ASSERT_TRUE(h.RunUntil(
      [&] {
        GameObject* button = h.Find(content::replay::kReplayButton);
        return button && button->activeInHierarchy();
      },
      120))
      << "the complete popup shows the replay button";
  ASSERT_TRUE(h.Press(content::replay::kReplayButton));
  ASSERT_TRUE(h.RunUntil([&] { return h.Find(content::replay::kReplayCanvas) != nullptr; }, 5));
  EXPECT_TRUE(flow::Replaying());
  EXPECT_EQ(h.ActiveScene(), flow::kFirstCareerLevel);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  EXPECT_NE(car->GetComponent<replay::TapePlayer>(), nullptr) << "the tape drives the car";
  ASSERT_TRUE(h.Press(content::replay::kReplayExit));
  EXPECT_TRUE(h.RunUntilScene(flow::kLevelSelection, 10));
  EXPECT_FALSE(flow::Replaying());
}

TEST_F(ReplayPlayback, TheReplayScreenPlaysSlowPausesScrubsAndSwitchesCameras) {
  std::string result;
  Pose pose;
  const std::string tapePath = RecordLevelOne(result, pose);
  ASSERT_FALSE(tapePath.empty());

  test::HarnessOptions o;
  o.startScene = flow::kMainMenu;
  o.dataDir = dir;
  test::GameHarness h(o);
  h.Frames(3);
  ASSERT_TRUE(content::replay::WatchTape(tapePath));
  auto player = [] {
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    return car ? car->GetComponent<replay::TapePlayer>() : nullptr;
  };
  ASSERT_TRUE(h.RunUntil([&] { return player() && player()->step() > 100; }, 20));

  struct Speed {
    const char* button;
    float scale;
  } speeds[] = {{content::replay::kReplaySlowQuarter, 0.25f}, {content::replay::kReplaySlowHalf, 0.5f},
                {content::replay::kReplayNormalSpeed, 1.0f}};
  for (const Speed& s : speeds) {
    ASSERT_TRUE(h.Press(s.button)) << s.button;
    const uint32_t before = player()->step();
    h.Frames(60);
    EXPECT_FLOAT_EQ(Time::timeScale(), s.scale) << s.button;
    // A second of frames drives the car a second of steps times the speed (±1 for the phase).
    EXPECT_NEAR(static_cast<float>(player()->step() - before), 50 * s.scale, 1.5f) << s.button;
  }
  ASSERT_TRUE(h.Press(content::replay::kReplayPlayPause));
  h.Frame();  // the frame of the tap may still have run its step
  const uint32_t paused = player()->step();
  h.Frames(30);
  EXPECT_EQ(player()->step(), paused) << "paused, the car stands";
  ASSERT_TRUE(h.Press(content::replay::kReplayPlayPause));

  // Scrubbing back starts the level again and plays fast to the whole second asked for.
  const uint32_t here = player()->step();
  ASSERT_TRUE(h.Press(content::replay::kReplayBack));
  ASSERT_TRUE(h.RunUntil([&] { return player() && player()->step() < here; }, 5)) << "the level started over";
  ASSERT_TRUE(h.RunUntil([&] { return Time::timeScale() == 1.0f && player() && player()->step() > 0; }, 20));
  const uint32_t target = (here / 50 > 5 ? here / 50 - 5 : 0) * 50;
  EXPECT_GE(player()->step(), target);
  EXPECT_LT(player()->step(), target + 20);
  EXPECT_FALSE(h.log().Contains("diverged")) << "the run played again is the same run";

  struct View {
    const char* button;
    const char* shown;
  } views[] = {{content::replay::kReplayOrbitCamera, "ORBIT"},
               {content::replay::kReplayTracksideCamera, "TRACKSIDE"},
               {content::replay::kReplayFollowCamera, "FOLLOW"}};
  for (const View& v : views) {
    ASSERT_TRUE(h.Press(v.button)) << v.button;
    GameObject* camera = GameObject::FindWithTag(flow::tags::kMainCamera);
    ASSERT_NE(camera, nullptr);
    h.Frames(20);
    GameObject* status = h.Find(content::replay::kReplayStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_NE(status->GetComponent<ui::Text>()->text.find(v.shown), std::string::npos) << v.button;
    // Whichever camera films, it looks at the car.
    const Vec3 toCar = CarPose().position - camera->transform().position();
    EXPECT_GT(Dot(Normalized(toCar), camera->transform().forward()), 0.8f) << v.button;
  }
  ASSERT_TRUE(h.Press(content::replay::kReplayExit));
  h.Frames(3);
  EXPECT_FALSE(flow::Replaying());
}

}  // namespace
}  // namespace cc
