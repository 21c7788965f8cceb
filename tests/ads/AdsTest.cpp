// The ad client, the facade and the reward dispatcher on the house-ad network: loading and
// the 5 s poll, consent, rewarded videos that pay once or not at all, the ad countdown and
// the watch-video button state.
#include <gtest/gtest.h>

#include "ads/AdNotification.h"
#include "ads/AdRewardManager.h"
#include "ads/AdsManager.h"
#include "ads/GoogleMobileAdsMediationScript.h"
#include "ads/VideoAdsButton.h"
#include "content/AdsContent.h"
#include "flow/CanvasManager_.h"
#include "flow/CareerTestSupport.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "flow/WinPopUp.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Application.h"
#include "platform/ui/UiFactory.h"
#include "support/FakeAdService.h"
#include "support/GameHarness.h"

namespace cc::test {
namespace {

// Starts in the main menu, whose scene pays the garage's gem and coin rewards.
HarnessOptions MenuOptions() {
  HarnessOptions o;
  o.startScene = flow::kMainMenu;
  return o;
}

// Ad unit ids in the store and one creative in the promotion cache, then the ad object on.
GoogleMobileAdsMediationScript* StartAds(bool withIds = true) {
  // With `withIds` false the two keys are left alone, which gives the tests a client that has no
  // ad unit ids.
  if (withIds) {
    flow::keys::AndroidRewarded.Set("unit-rewarded");
    flow::keys::AndriodInterstitial.Set("unit-interstitial");
  }
  // Reuses the ad object if there already is one, so that a second client isn't created beside it.
  GameObject* object = content::AdObjects();
  if (!object) object = content::CreateAdObjects();
  // The source hands out the same creative on each call, so repeated loads can all be filled. A
  // test may replace it after StartAds(), as long as it does so before the first load check.
  ads::SetCreativeSource([] { return std::optional<ads::HouseCreative>(ads::HouseCreative{"Racer", "https://play.example/details?id=racer", nullptr}); });
  // Activation comes last: the client starts from here and must find the ids and the creative
  // source in place.
  object->SetActive(true);
  return object->GetComponent<GoogleMobileAdsMediationScript>();
}

// Shows the requested kind's video and watches it for `seconds`, then taps close.
void WatchVideo(GameHarness& h, flow::RewardType kind, double seconds) {
  // The kind is registered before the video is shown, because the dispatcher pays whichever kind
  // was requested last.
  AdRewardManager::RM->RequestReward(kind);
  AdsManager::instance->ShowRewardedVideo();
  h.Frame();
  // An ASSERT in this helper leaves only the helper; the calling test carries on with its own
  // checks.
  ASSERT_TRUE(ads::Showing().has_value());
  ASSERT_TRUE(ads::Showing()->rewarded);
  // The video lasts 15 s, so 15.1 earns the reward and 10 leaves it unearned.
  h.Seconds(seconds);
  ASSERT_TRUE(h.Press(ads::kCloseButtonName));
  // Gives the close and reward callbacks a few frames to arrive before the caller compares
  // balances.
  h.Frames(3);
  ASSERT_FALSE(ads::Showing().has_value());
}

TEST(AdClient, FirstLoadCheckComesFiveSecondsAfterInitialisationAndLoadsBoth) {
  GameHarness h(MenuOptions());
  StartAds();
  h.Frames(2);  // Start, then the initialisation callback
  EXPECT_EQ(ads::LoadsRequested("rewarded"), 0);
  // The two waits straddle the 5 s mark: nothing may be requested at 4.9 s, and both kinds must be
  // at 5.1 s.
  h.Seconds(4.9);
  EXPECT_EQ(ads::LoadsRequested("rewarded"), 0);
  EXPECT_EQ(ads::LoadsRequested("interstitial"), 0);
  h.Seconds(0.2);
  EXPECT_EQ(ads::LoadsRequested("rewarded"), 1);
  EXPECT_EQ(ads::LoadsRequested("interstitial"), 1);
  // Loading finishes some time after the request, so the loaded state and its events are checked a
  // second later.
  h.Seconds(1);
  EXPECT_TRUE(AdsManager::instance->HasRewardedVideo());
  EXPECT_TRUE(h.log().Contains("HandleRewardedAdLoaded event received"));
  EXPECT_TRUE(h.log().Contains("HandleInterstitialLoaded event received"));
  // Loaded ads are not asked for again.
  h.Seconds(5);
  // About 11 s have passed by now, so the second poll at 10 s has run and left the loaded video
  // alone.
  EXPECT_EQ(ads::LoadsRequested("rewarded"), 1);
}

TEST(AdClient, WithoutAdUnitIdsOnlyTheInterstitialIsRequestedAndRetried) {
  GameHarness h(MenuOptions());
  StartAds(/*withIds=*/false);
  // Covers the first poll at 5 s and the failure reply that follows it. A rewarded video without
  // an id isn't even requested, while an interstitial is requested and turned down.
  h.Seconds(6.5);
  EXPECT_EQ(ads::LoadsRequested("rewarded"), 0);
  EXPECT_EQ(ads::LoadsRequested("banner"), 0);
  EXPECT_EQ(ads::LoadsRequested("interstitial"), 1);
  EXPECT_TRUE(h.log().Contains("HandleInterstitialFailedToLoad event received with message: Invalid ad unit id"));
  // Now at about 11.5 s, past the poll at 10 s. A failed load leaves nothing ready, so that poll
  // asks again and the count becomes 2.
  h.Seconds(5);
  EXPECT_EQ(ads::LoadsRequested("interstitial"), 2);
  EXPECT_EQ(h.log().Count(LogLevel::Error, ""), 0);
  // The facade answers "nothing" and asking for a video does nothing.
  EXPECT_FALSE(AdsManager::instance->HasRewardedVideo());
  AdsManager::instance->ShowRewardedVideo();
  AdsManager::instance->ShowInterstitial();
  h.Frame();
  EXPECT_FALSE(ads::Showing().has_value());
}

TEST(AdClient, NoCreativeCachedMeansNothingLoadedAndTheGameGoesOn) {
  GameHarness h(MenuOptions());
  StartAds();
  // Takes the creative away again before the first poll. The ids are valid here, so the failure
  // has to read "No fill" and not "Invalid ad unit id".
  ads::SetCreativeSource(nullptr);
  h.Seconds(6.5);
  EXPECT_FALSE(AdsManager::instance->HasRewardedVideo());
  EXPECT_TRUE(h.log().Contains("HandleRewardedAdFailedToLoad event received with message: No fill"));
}

TEST(AdClient, AcceptedConsentReachesThePartnersOnceOnTheNextStart) {
  GameHarness h(MenuOptions());
  // The key holds 1 once the player has accepted and 2 once the partners have been told. That step
  // from 1 to 2 is what limits the call to a single start.
  flow::keys::ConsentPopUp.Set(1);
  StartAds();
  h.Frames(2);
  const ads::partners::State& partners = ads::partners::Current();
  EXPECT_EQ(partners.consentCalls, 1);
  EXPECT_EQ(flow::keys::ConsentPopUp.Get(), 2);
  EXPECT_EQ(partners.furtherNetworkConsent, true);
  EXPECT_EQ(partners.appLovinConsent, true);
  EXPECT_EQ(partners.ironSourceConsent, true);
  // InMobi takes its consent as text pairs, so both values are strings and not a bool and a
  // number.
  const std::map<std::string, std::string> given{{"gdpr_consent_available", "true"}, {"gdpr", "1"}};
  EXPECT_EQ(partners.inMobiConsent, given);
  EXPECT_TRUE(partners.appLovinInitialized);

  h.Relaunch(flow::kMainMenu);
  StartAds();
  h.Frames(2);
  // The partner state begins afresh with the relaunch, so 0 means that this start made no consent
  // call at all; the stored 2 held it back.
  EXPECT_EQ(ads::partners::Current().consentCalls, 0);
  EXPECT_EQ(flow::keys::ConsentPopUp.Get(), 2);

  // Called directly, without the key, to check that a refusal is passed on explicitly instead of
  // being left unsaid.
  GoogleMobileAdsMediationScript::Consent(false);
  const std::map<std::string, std::string> refused{{"gdpr_consent_available", "false"}, {"gdpr", "0"}};
  EXPECT_EQ(ads::partners::Current().inMobiConsent, refused);
  EXPECT_EQ(ads::partners::Current().appLovinConsent, false);
}

TEST(AdClient, RequestsCarryNoFactsAboutThePlayerAndNoTestDevicesByDefault) {
  // The client is a plain local with no game object and no start-up, so the request is built
  // purely from its defaults.
  GoogleMobileAdsMediationScript client;
  ads::AdRequest request = client.CreateAdRequest();
  EXPECT_TRUE(request.testDevices.empty());
  EXPECT_EQ(request.keywords, std::vector<std::string>{"game"});
  EXPECT_FALSE(request.childDirected);
  // The extras must hold the colour and nothing more; any player data added to a request would
  // raise this count. ASSERT also protects the index below.
  ASSERT_EQ(request.extras.size(), 1u);
  EXPECT_EQ(request.extras[0], (std::pair<std::string, std::string>{"color_bg", "9B30FF"}));
}

// The garage's kinds pay through the main menu: earned once, paid once; closed early, nothing.
TEST(RewardedVideo, GarageRewardsPayExactlyOnceAndNothingWhenClosedEarly) {
  struct Case {
    flow::RewardType kind;
    int coins, gems;
  } cases[] = {{flow::RewardType::GemReward, 0, 1}, {flow::RewardType::CoinReward, 5000, 0}};
  for (const Case& c : cases) {
    GameHarness h(MenuOptions());
    StartAds();
    // Eight seconds leave room for the first poll at 5 s plus the load time.
    ASSERT_TRUE(h.RunUntil([] { return AdsManager::instance && AdsManager::instance->HasRewardedVideo(); }, 8));
    // Balances are compared as differences from here, so the test doesn't depend on what a new
    // player starts with.
    const int coins = flow::keys::Coins.Get(), gems = flow::keys::Gems.Get();
    WatchVideo(h, c.kind, 15.1);
    EXPECT_EQ(flow::keys::Coins.Get() - coins, c.coins);
    EXPECT_EQ(flow::keys::Gems.Get() - gems, c.gems);
    EXPECT_TRUE(h.log().Contains("HandleRewardedAdRewarded event received for 1 Reward"));
    // Nothing more later, and the next poll loads a new video.
    h.Seconds(6);
    // The 6 s wait spans one 5 s poll. A reward paid again by a late callback would show here as
    // 10000 coins or 2 gems.
    EXPECT_EQ(flow::keys::Coins.Get() - coins, c.coins);
    EXPECT_EQ(flow::keys::Gems.Get() - gems, c.gems);
    ASSERT_TRUE(AdsManager::instance->HasRewardedVideo());

    // Closed with 5 s still to go: nothing is paid.
    WatchVideo(h, c.kind, 10);
    h.Seconds(1);
    // Still the difference from the first video alone, so the second one added nothing.
    EXPECT_EQ(flow::keys::Coins.Get() - coins, c.coins);
    EXPECT_EQ(flow::keys::Gems.Get() - gems, c.gems);
    // Both videos report a close, the earned one and the abandoned one, so a close by itself must
    // not trigger payment.
    EXPECT_EQ(h.log().Count(LogLevel::Info, "HandleRewardedAdClosed event received"), 2);
  }
}

// The level kinds pay through the HUD: the doubled reward adds 2000 and reads "4000".
TEST(RewardedVideo, DoubledLevelRewardAddsTwoThousandAndShowsFourThousand) {
  CourseSetup setup;
  setup.rings = StraightCourse(3);
  // The level kinds need a level's HUD and win popup, so this test runs in a career level and not
  // in the menu.
  CareerFixture f(setup);
  StartAds();
  ASSERT_TRUE(f.h().RunUntil([] { return AdsManager::instance && AdsManager::instance->HasRewardedVideo(); }, 8));
  CanvasManager_* hud = CanvasManager_::instance.Get();
  ASSERT_NE(hud, nullptr);
  WinPopUp* popup = hud->winPopUp.Get();
  ASSERT_NE(popup, nullptr);
  const int coins = flow::keys::Coins.Get();
  // The text is the doubled total of 4000, but only the extra 2000 is added to the coins by the
  // video.
  WatchVideo(f.h(), flow::RewardType::Reward2x, 15.1);
  EXPECT_EQ(flow::keys::Coins.Get() - coins, 2000);
  EXPECT_EQ(popup->rewardText->text, "4000");
  // The button goes away once used, so that the same reward can't be doubled a second time.
  EXPECT_FALSE(popup->btn2x->activeSelf());
  // Revive and None pay nothing.
  for (flow::RewardType kind : {flow::RewardType::Revive, flow::RewardType::None}) {
    // Sets the kind and calls the payout directly, without a video. The total must stay at the
    // 2000 already added.
    AdRewardManager::RM->rewardType = kind;
    AdRewardManager::RM->RewardMananger(true);
  }
  EXPECT_EQ(flow::keys::Coins.Get() - coins, 2000);
}

TEST(RewardedVideo, PausedAppHoldsTheCountdown) {
  GameHarness h(MenuOptions());
  StartAds();
  ASSERT_TRUE(h.RunUntil([] { return AdsManager::instance && AdsManager::instance->HasRewardedVideo(); }, 8));
  AdRewardManager::RM->RequestReward(flow::RewardType::GemReward);
  AdsManager::instance->ShowRewardedVideo();
  h.Seconds(5);
  h.SendAppEvent(Application::AppEvent::EnteredBackground);
  // 20 s is longer than the 10 s still to go, so a countdown that ran on in the background would
  // have reached its end.
  h.Seconds(20);
  h.SendAppEvent(Application::AppEvent::EnteredForeground);
  h.Frame();
  ASSERT_TRUE(ads::Showing().has_value());
  // 15 s less the 5 s watched leaves 10; the tolerance absorbs the odd frame around the app
  // events.
  EXPECT_NEAR(ads::Showing()->secondsLeft, 10, 0.2);
}

TEST(AdNotificationCountdown, TenSecondCycleAnnouncesTheAdAndShowsItAtMinusOne) {
  GameHarness h(HarnessOptions::Bare());
  // Stands in for the ad service and counts the interstitials asked for, so no ad client or
  // loading is involved.
  FakeAdService fake;
  // 1 marks a launch after the first one. Without it the countdown never runs, as the next test
  // shows.
  flow::keys::IsFirstRun.Set(1);
  ui::Canvas* canvas = ui::CreateCanvas("Canvas");
  GameObject* holder = &ui::CreateUiObject("Banner", &canvas->transform())->gameObject();
  // Hidden at first, so that the loop can catch the moment the countdown turns the banner on.
  holder->SetActive(false);
  ui::Text* text = ui::CreateText("Text", &canvas->transform(), "", {200, 40});
  auto* notification = GameObject::Create("AdNotification")->AddComponent<AdNotification>();
  notification->totalTime = 10;
  notification->holder = holder;
  notification->currTimeText = text;

  // -1 means not seen yet; each variable keeps the first time its event happens.
  double shownAt = -1, zeroAt = -1, adAt = -1;
  std::vector<std::string> numbers;
  // Stops at the first ad. The 13 s limit lies beyond the expected 11 s, so a missing ad fails the
  // checks below instead of looping forever.
  for (int frame = 1; frame <= 60 * 13 && adAt < 0; ++frame) {
    h.Frame();
    const double t = frame / 60.0;
    if (shownAt < 0 && holder->activeSelf()) shownAt = t;
    if (holder->activeSelf()) {
      // "AD in " is six characters long, so the two digits sit at offset 6: "AD in 05 Sec(s)"
      // gives "05". The text must be filled whenever the banner is on, since substr throws if the
      // offset is past the end.
      std::string n = text->text.substr(6, 2);
      // Stores a number only when it changes, which turns hundreds of frames into the sequence the
      // player reads.
      if (numbers.empty() || numbers.back() != n) numbers.push_back(n);
      if (zeroAt < 0 && n == "00") zeroAt = t;
    }
    if (fake.interstitials > 0) adAt = t;
  }
  // The banner comes on with 5 of the 10 s left.
  EXPECT_NEAR(shownAt, 5.0, 0.05);
  EXPECT_EQ(numbers, (std::vector<std::string>{"05", "04", "03", "02", "01", "00"}));
  // The number is rounded, not cut: "00" appears with half a second left, at 9.5 s. Cutting off
  // the fraction would show it from just after 9 s.
  EXPECT_NEAR(zeroAt, 9.5, 0.05);
  // The ad waits until the timer reaches -1, which is 11 s into a 10 s cycle.
  EXPECT_NEAR(adAt, 11.0, 0.05);
  EXPECT_NEAR(adAt - zeroAt, 1.5, 0.05);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_EQ(text->text.rfind("AD in ", 0), 0u);
  EXPECT_NE(text->text.find(" Sec(s)"), std::string::npos);
  // The next cycle shows the next ad.
  h.Seconds(11.1);
  // A full cycle is 11 s including the second below zero, so 11.1 s is enough for exactly one more
  // ad.
  EXPECT_EQ(fake.interstitials, 2);
}

TEST(AdNotificationCountdown, FirstEverLaunchShowsNoCountdown) {
  GameHarness h(HarnessOptions::Bare());
  FakeAdService fake;
  auto* notification = GameObject::Create("AdNotification")->AddComponent<AdNotification>();
  // With a 2 s cycle an ad would be due every 3 s, so 8 s without one can't be a matter of timing.
  notification->totalTime = 2;
  h.Seconds(8);
  EXPECT_EQ(fake.interstitials, 0);
}

TEST(VideoButton, CanvasGroupIsHalfTransparentWithoutAVideoAndFullWithOne) {
  GameHarness h(MenuOptions());
  // Without ids no rewarded video is ever requested, so the "no video" state holds for the whole
  // test.
  StartAds(/*withIds=*/false);
  ui::Canvas* canvas = ui::CreateCanvas("Canvas");
  ui::Button* button = ui::CreateButton("Watch", &canvas->transform(), "Watch", {200, 60});
  auto* group = button->gameObject().AddComponent<ui::CanvasGroup>();
  auto* check = button->gameObject().AddComponent<VideoAdsButton>();
  // Selects what the check acts on: the canvas group's alpha and interactable flag when true, the
  // button's interactable flag when false.
  check->isCanvasGroup = true;
  check->adsGroup = group;
  // The short waits here and below give the component time to look at the video state again.
  h.Seconds(0.3);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(group->interactable);
  // In the development editor a video always counts as ready.
  Application::SetPlatform(RuntimePlatform::Editor);
  h.Seconds(0.2);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  // Back to a phone, where no video is ready, so that the button branch is tested in its disabled
  // state.
  Application::SetPlatform(RuntimePlatform::Android);
  check->isCanvasGroup = false;
  check->adsButton = button;
  h.Seconds(0.2);
  EXPECT_FALSE(button->interactable);
}

}  // namespace
}  // namespace cc::test
