// Every career level, played to the end by the autopilot: the level files load, the course
// and the track are built, and the autopilot completes each level within its time limit
// (destruction and speed-trap goals included), paying the reward.
#include <gtest/gtest.h>

#include <cstdio>

#include "content/AutoPlayer.h"
#include "content/SceneList.h"
#include "content/career/CareerAutopilot.h"
#include "content/career/CareerContent.h"
#include "content/career/LevelData.h"
#include "content/cars/VehicleContent.h"
#include "flow/Keys.h"
#include "flow/LevelManager.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

class CareerLevel : public ::testing::TestWithParam<int> {};

TEST_P(CareerLevel, AutopilotCompletesItWithinTheTimeLimit) {
  const int levelNumber = GetParam();
  const int index = flow::CareerLevelScene(levelNumber);
  test::HarnessOptions o;
  o.startScene = -1;
  o.autoplay = true;
  test::GameHarness h(o);
  content::RegisterVehicleContent();
  content::RegisterCareerContent();
  SceneManager::Register(index, "", [index](Scene&) { content::BuildCareerLevelScene(index); });
  SceneManager::LoadScene(index);
  h.Frame();

  std::optional<content::career::LevelData> data = content::career::LoadLevel(levelNumber);
  ASSERT_TRUE(data.has_value());
  auto* manager = GameObject::FindWithTag(flow::tags::kLevelManager)->GetComponent<LevelManager>();
  ASSERT_NE(manager, nullptr);
  const double start = Time::time();
  const bool ended = h.RunUntil([&] { return h.log().Contains("result: "); }, data->timeLimit + 7);
  const double seconds = Time::time() - start;
  ASSERT_TRUE(ended) << "level " << levelNumber << " did not end within " << data->timeLimit + 7
                     << " s; rings " << manager->collectedRings << " of " << manager->ringPosition.size();
  EXPECT_TRUE(h.log().Contains("result: level " + std::to_string(levelNumber) + " complete"))
      << "rings " << manager->collectedRings << " of " << manager->ringPosition.size();
  EXPECT_FALSE(manager->gameover);
  // The reward comes 5 s after the last ring, so the course itself took seconds - 5.
  EXPECT_LE(seconds - 5, data->timeLimit) << "level " << levelNumber;
  EXPECT_EQ(flow::keys::LevelComplete.Get(), levelNumber + 1);
  EXPECT_EQ(flow::keys::Coins.Get(), 2000);
  // The result comes with the complete popup, which the scripted player leaves through its
  // home button, as a player would.
  EXPECT_TRUE(h.Find(flow::names::kCompletePopup)->activeInHierarchy());
  EXPECT_TRUE(h.RunUntil([&] { return h.log().Contains("autoplay: went home"); }, 3)) << "level " << levelNumber;
  std::printf("level %d: %.1f s of %.0f\n", levelNumber, seconds - 5, data->timeLimit);
}

INSTANTIATE_TEST_SUITE_P(AllSixteen, CareerLevel, ::testing::Range(1, 17),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace cc
