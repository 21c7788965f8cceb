// The ads where the player meets them: the interstitial countdown on the level selection
// screen, and the ad button set's messages answered by the ad object.
#include <gtest/gtest.h>

#include "ads/AdRewardManager.h"
#include "ads/AdsManager.h"
#include "ads/Buttons_Ads.h"
#include "ads/GoogleMobileAdsMediationScript.h"
#include "content/AdsContent.h"
#include "flow/CanvasManager_.h"
#include "flow/CareerTestSupport.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/ads/MobileAds.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

namespace cc::test {
namespace {

void StartAdsWithACreative() {
  flow::keys::AndroidRewarded.Set("unit-rewarded");
  flow::keys::AndriodInterstitial.Set("unit-interstitial");
  GameObject* object = content::AdObjects();
  if (!object) object = content::CreateAdObjects();
  ads::SetCreativeSource(
      [] { return std::optional<ads::HouseCreative>(ads::HouseCreative{"Racer", "https://play.example/details?id=racer", nullptr}); });
  object->SetActive(true);
}

TEST(AdScenes, LevelSelectionAnnouncesAnInterstitialInItsLastFiveSecondsAndShowsIt) {
  HarnessOptions o;
  o.startScene = flow::kMainMenu;
  GameHarness h(o);
  flow::keys::IsFirstRun.Set(1);
  StartAdsWithACreative();
  ASSERT_TRUE(h.RunUntil([] { return AdsManager::instance && AdsManager::instance->HasRewardedVideo(); }, 8));
  SceneManager::LoadScene(flow::kLevelSelection);
  ASSERT_TRUE(h.RunUntilScene(flow::kLevelSelection, 10));
  GameObject* banner = h.Find("AdCountdown");
  ASSERT_TRUE(banner);
  EXPECT_FALSE(banner->activeSelf());

  // The screen offers an interstitial as it opens (the player closes it after its 2 s); the
  // countdown runs on from the screen's start all the same.
  double shownAt = -1, adAt = -1;
  std::string firstText;
  bool entryAdClosed = !ads::Showing().has_value();
  for (int frame = 1; frame <= 60 * 13 && adAt < 0; ++frame) {
    h.Frame();
    const double t = frame / 60.0;
    if (!entryAdClosed && t >= 2.5) {
      ASSERT_TRUE(h.Press(ads::kCloseButtonName));
      entryAdClosed = true;
      continue;
    }
    if (shownAt < 0 && banner->activeInHierarchy()) {
      shownAt = t;
      firstText = h.Find("AdCountdownText")->GetComponent<ui::Text>()->text;
    }
    if (entryAdClosed && ads::Showing() && !ads::Showing()->rewarded) adAt = t;
  }
  EXPECT_NEAR(shownAt, 5.0, 0.2);
  EXPECT_EQ(firstText, "AD in 05 Sec(s)");
  EXPECT_NEAR(adAt, 11.0, 0.2);
  EXPECT_FALSE(banner->activeSelf());
}

TEST(AdScenes, TheAdButtonSetsMessagesShowAnInterstitialOrAVideoThatPaysNothing) {
  HarnessOptions o;
  o.startScene = flow::kMainMenu;
  GameHarness h(o);
  StartAdsWithACreative();
  ASSERT_TRUE(h.RunUntil([] { return AdsManager::instance && AdsManager::instance->HasRewardedVideo(); }, 8));
  ASSERT_TRUE(h.RunUntil([] { return AdsManager::instance->admobscript->InterstitialLoaded(); }, 8));

  auto* buttons = GameObject::Create("AdButtons")->AddComponent<Buttons_Ads>();
  buttons->Gameover();
  h.Frame();
  ASSERT_TRUE(ads::Showing().has_value());
  EXPECT_FALSE(ads::Showing()->rewarded);
  h.Seconds(2.5);
  ASSERT_TRUE(h.Press(ads::kCloseButtonName));
  h.Frames(3);

  // A kind left stored by an earlier requester is not paid by a video asked for by message.
  const int coins = flow::keys::Coins.Get(), gems = flow::keys::Gems.Get();
  AdRewardManager::RM->RequestReward(flow::RewardType::CoinReward);
  buttons->ShowVideoAds();
  h.Frame();
  ASSERT_TRUE(ads::Showing().has_value());
  EXPECT_TRUE(ads::Showing()->rewarded);
  h.Seconds(15.2);
  ASSERT_TRUE(h.Press(ads::kCloseButtonName));
  h.Frames(3);
  EXPECT_EQ(flow::keys::Coins.Get(), coins);
  EXPECT_EQ(flow::keys::Gems.Get(), gems);
  // Caching with an interstitial already there asks for nothing new and breaks nothing.
  buttons->CasheAds();
  h.Frame();
  EXPECT_FALSE(ads::Showing().has_value());
}

// The HUD's skip button on a real video: watched to the end it moves the car on to the next
// ring once; closed early it moves nothing.
TEST(AdScenes, SkipCheckpointVideoMovesTheCarOnOnceAndNotAtAllWhenClosedEarly) {
  struct Case {
    const char* what;
    double watch;
    bool moved;
  } cases[] = {{"watched to the end", 15.1, true}, {"closed with 5 s to go", 10, false}};
  for (const Case& c : cases) {
    CourseSetup setup;
    setup.rings = StraightCourse(4);
    CareerFixture f(setup);
    StartAdsWithACreative();
    ASSERT_TRUE(f.h().RunUntil([] { return AdsManager::instance && AdsManager::instance->HasRewardedVideo(); }, 8));
    ASSERT_TRUE(f.DriveThrough(1)) << c.what;
    const int collected = f.level().collectedRings;
    const Vec3 target = f.level().ringPosition.at(static_cast<size_t>(collected));
    CanvasManager_::instance->SkipBtn();
    f.h().Frame();
    ASSERT_TRUE(ads::Showing() && ads::Showing()->rewarded) << c.what;
    f.h().Seconds(c.watch);
    ASSERT_TRUE(f.h().Press(ads::kCloseButtonName)) << c.what;
    f.h().Frames(2);
    const float distance = Distance(f.car()->transform().position(), target);
    if (c.moved) {
      EXPECT_LT(distance, 3.0f) << c.what;
    } else {
      EXPECT_GT(distance, 10.0f) << c.what;
    }
    // Put at the ring, the car takes it: one ring on, never two.
    EXPECT_EQ(f.level().collectedRings, collected + (c.moved ? 1 : 0)) << c.what;
    // Nothing more arrives later (the next poll loads a new video, which pays nobody).
    f.h().Seconds(6);
    EXPECT_EQ(f.h().log().Count(LogLevel::Info, "HandleRewardedAdClosed event received"), 1) << c.what;
  }
}

}  // namespace
}  // namespace cc::test
