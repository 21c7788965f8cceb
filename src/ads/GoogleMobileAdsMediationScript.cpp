/*
 * Owns the ad objects and drives them from a timed poll that begins once the network reports it is
 * initialized. The poll rebuilds any full-screen ad that is not loaded, and the show methods use
 * whatever is loaded at that moment. A rewarded video passes through two callbacks: earning sets
 * earnedReward, and closing turns that flag into a single call to the reward dispatcher.
 */
#include "ads/GoogleMobileAdsMediationScript.h"

#include "ads/AdRewardManager.h"
#include "flow/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"

using namespace cc;

void GoogleMobileAdsMediationScript::Awake() {
  DontDestroyOnLoad(&gameObject());
  // Consent given on the consent screen reaches the partners the next time the client is
  // created, once.
  if (flow::keys::ConsentPopUp.Get() == 1) {
    Consent(true);
    // A stored 1 means accepted but not yet passed on, and 2 means passed on. ConscentPopup tests
    // for a value above zero, so both count as consent there.
    flow::keys::ConsentPopUp.Set(2);
  }
}

void GoogleMobileAdsMediationScript::Start() {
  // The ids are copied from the store once, here. A value stored later is not picked up by this
  // object.
  android_Banner = flow::keys::AndriodBanner.Get();
  ios_Banner = flow::keys::IosBanner.Get();
  andriod_Interstitial = flow::keys::AndriodInterstitial.Get();
  ios_Interstitial = flow::keys::IosInterstitial.Get();
  andriod_Rewarded = flow::keys::AndroidRewarded.Get();
  ios_Rewarded = flow::keys::IosRewarded.Get();
  // Callbacks hold a Ref and look the client up when they run, because initialization may finish
  // after this component is gone.
  Ref<GoogleMobileAdsMediationScript> self(this);
  ads::MobileAds::Initialize([self] {
    if (GoogleMobileAdsMediationScript* client = self.Get()) client->isAdmobInitialize = true;
  });
  ads::MobileAds::SetiOSAppPauseOnBackground(true);
  ads::partners::AppLovinInitialize();
}

void GoogleMobileAdsMediationScript::Update() {
  if (!isAdmobInitialize) return;
  delayValue -= Time::deltaTime();
  // The counter starts at 5 and runs only after initialization, so the first ads are requested
  // about five seconds after that, not at once.
  if (delayValue < 0) {
    LoadRewardedVideo_();
    delayValue = 5;
  }
}

void GoogleMobileAdsMediationScript::OnApplicationPause(bool paused) {
  // The network holds its timers while the app is paused; the poll runs on game time and
  // stops with it.
  Log::Info("Ad client: app {}", paused ? "paused" : "resumed");
}

// Checks the pointer first: no ad object exists until the first request, and with an empty
// rewarded id none is created.
bool GoogleMobileAdsMediationScript::HasSRewardedVideo() const { return rewardedAd && rewardedAd->IsLoaded(); }

bool GoogleMobileAdsMediationScript::InterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }

void GoogleMobileAdsMediationScript::ShowRewardedVideo() {
  if (HasSRewardedVideo()) {
    rewardedAd->Show();
    return;
  }
  Log::Info("Rewarded ad is not ready yet");
}

void GoogleMobileAdsMediationScript::ShowInterstitial() {
  Log::Info("Checking whether the interstitial is ready");
  if (!InterstitialLoaded()) {
    Log::Info("Interstitial is not ready yet");
    return;
  }
  Log::Info("Interstitial is ready: showing it");
  interstitial->Show();
}

// When neither ad is loaded, ShowInterstitial only writes a log line, so the call is harmless but
// shows nothing.
void GoogleMobileAdsMediationScript::ShowFreeModeAd() {
  if (HasSRewardedVideo())
    rewardedAd->Show();
  else
    ShowInterstitial();
}

void GoogleMobileAdsMediationScript::LoadRewardedVideo_() {
  // The two ads are tested separately, so a loaded one is kept while the other is replaced. An ad
  // whose load failed is also retried here, which is why the failure callbacks only log.
  if (!rewardedAd || !rewardedAd->IsLoaded()) CreateAndLoadRewardedAd();
  if (!interstitial || !interstitial->IsLoaded()) RequestInterstitial();
}

// Unlike the poll, this requests both ads without looking at what is already loaded, so a ready
// interstitial is discarded.
void GoogleMobileAdsMediationScript::InitAds() {
  RequestInterstitial();
  CreateAndLoadRewardedAd();
}

void GoogleMobileAdsMediationScript::RequestRewardedAdWithDelay() {
  Ref<GoogleMobileAdsMediationScript> self(this);
  // The Ref is passed as a parameter, not captured. Parameters are copied into the coroutine's own
  // frame, while captures live in the lambda object, which is gone by the time the wait ends.
  StartCoroutine([](Ref<GoogleMobileAdsMediationScript> client) -> Sequence {
    co_await WaitForSeconds(5);
    // The client may have been destroyed during the five seconds, so it is looked up again after
    // the wait.
    if (GoogleMobileAdsMediationScript* c = client.Get()) c->CreateAndLoadRewardedAd();
  }(self));
}

void GoogleMobileAdsMediationScript::RequestInterstitialAdWithDelay() {
  Ref<GoogleMobileAdsMediationScript> self(this);
  StartCoroutine([](Ref<GoogleMobileAdsMediationScript> client) -> Sequence {
    // Same pattern as the rewarded delay: the parameter keeps the Ref alive across the wait.
    co_await WaitForSeconds(5);
    if (GoogleMobileAdsMediationScript* c = client.Get()) c->RequestInterstitial();
  }(self));
}

void GoogleMobileAdsMediationScript::Consent(bool value) {
  ads::partners::SetFurtherNetworkGdprConsent(value);
  ads::partners::AppLovinSetHasUserConsent(value);
  ads::partners::IronSourceSetConsent(value);
  // Both entries change together: consent gives "true" and "1", refusal gives "false" and "0".
  ads::partners::InMobiUpdateGdprConsent(value ? std::map<std::string, std::string>{{"gdpr_consent_available", "true"}, {"gdpr", "1"}}
                                               : std::map<std::string, std::string>{{"gdpr_consent_available", "false"}, {"gdpr", "0"}});
}

void GoogleMobileAdsMediationScript::RestrictAge(bool value) { ads::partners::AppLovinSetIsAgeRestrictedUser(value); }

// Shared by banner, interstitial and rewarded requests, so a change here affects all three. With
// no test devices listed the loop adds nothing.
ads::AdRequest GoogleMobileAdsMediationScript::CreateAdRequest() const {
  ads::AdRequestBuilder builder;
  for (const std::string& id : testDeviceIds) builder.AddTestDevice(id);
  builder.AddKeyword("game").TagForChildDirectedTreatment(false).AddExtra("color_bg", "9B30FF");
  return builder.Build();
}

void GoogleMobileAdsMediationScript::CreateAndLoadRewardedAd() {
  // With no id the method leaves before touching rewardedAd, so an existing ad stays as it was.
  if (andriod_Rewarded.empty()) return;
  // The assignment destroys the previous ad together with its callbacks, so every handler has to
  // be attached again below.
  rewardedAd = std::make_unique<ads::RewardedAd>(andriod_Rewarded);
  Ref<GoogleMobileAdsMediationScript> self(this);
  rewardedAd->OnAdLoaded = [] { Log::Info("HandleRewardedAdLoaded event received"); };
  rewardedAd->OnAdFailedToLoad = [](const std::string& m) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + Log::Escape(m));
  };
  rewardedAd->OnAdOpening = [] { Log::Info("HandleRewardedAdOpening event received"); };
  rewardedAd->OnAdFailedToShow = [](const std::string& m) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + Log::Escape(m));
  };
  // Earning only raises a flag. Payment waits for the close event, so the reward is not paid while
  // the video still covers the game.
  rewardedAd->OnUserEarnedReward = [self](const ads::Reward& reward) {
    Log::Info("HandleRewardedAdRewarded event received for " + FormatFloat(static_cast<float>(reward.amount)) + " " +
              Log::Escape(reward.type));
    if (GoogleMobileAdsMediationScript* c = self.Get()) c->earnedReward = true;
  };
  rewardedAd->OnAdClosed = [self] {
    Log::Info("HandleRewardedAdClosed event received");
    GoogleMobileAdsMediationScript* c = self.Get();
    // A video closed before its reward was granted stops here and the dispatcher is not told.
    if (!c || !c->earnedReward) return;
    // Cleared before paying, so one earned reward gives one payment and the next video starts
    // without it.
    c->earnedReward = false;
    if (AdRewardManager* rm = AdRewardManager::RM.Get())
      rm->RewardMananger(true);
    else
      Log::Error("A rewarded video was earned but there is no reward dispatcher to pay it");
  };
  // Loading comes last, after the handlers are in place, so that no early event is missed.
  rewardedAd->LoadAd(CreateAdRequest());
}

void GoogleMobileAdsMediationScript::RequestInterstitial() {
  // The old ad is told to release itself before its wrapper is replaced; on the first request
  // there is none.
  if (interstitial) interstitial->Destroy();
  // No empty-id test: the request fails and the poll asks again.
  interstitial = std::make_unique<ads::InterstitialAd>(andriod_Interstitial);
  interstitial->OnAdLoaded = [] { Log::Info("HandleInterstitialLoaded event received"); };
  interstitial->OnAdFailedToLoad = [](const std::string& m) {
    Log::Info("HandleInterstitialFailedToLoad event received with message: " + Log::Escape(m));
  };
  interstitial->OnAdOpening = [] { Log::Info("HandleInterstitialOpened event received"); };
  interstitial->OnAdClosed = [] { Log::Info("HandleInterstitialClosed event received"); };
  interstitial->OnAdLeavingApplication = [] { Log::Info("HandleInterstitialLeftApplication event received"); };
  interstitial->LoadAd(CreateAdRequest());
}

void GoogleMobileAdsMediationScript::RequestBanner() {
  // Without an id the method returns before the old banner is destroyed, so a visible banner
  // stays.
  if (android_Banner.empty()) return;
  if (bannerView) bannerView->Destroy();
  // Each call builds a new banner fixed to the bottom of the screen. The poll does not refresh
  // banners, so one appears only when this method is called.
  bannerView = std::make_unique<ads::BannerView>(android_Banner, ads::AdSize::Banner, ads::AdPosition::Bottom);
  bannerView->OnAdLoaded = [] { Log::Info("HandleAdLoaded event received"); };
  bannerView->OnAdFailedToLoad = [](const std::string& m) {
    Log::Info("HandleFailedToReceiveAd event received with message: " + Log::Escape(m));
  };
  bannerView->OnAdOpening = [] { Log::Info("HandleAdOpened event received"); };
  bannerView->OnAdClosed = [] { Log::Info("HandleAdClosed event received"); };
  bannerView->OnAdLeavingApplication = [] { Log::Info("HandleAdLeftApplication event received"); };
  bannerView->LoadAd(CreateAdRequest());
}
