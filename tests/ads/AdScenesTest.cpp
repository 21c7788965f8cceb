// The ads where the player meets them: the interstitial countdown on the level selection
// screen, and the ad button set's messages answered by the ad object.
#include <gtest/gtest.h>

#include "ads/AdRewardManager.h"
#include "ads/AdsManager.h"
#include "ads/Buttons_Ads.h"
#include "ads/GoogleMobileAdsMediationScript.h"
#include "content/AdsContent.h"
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

}  // namespace
}  // namespace cc::test
