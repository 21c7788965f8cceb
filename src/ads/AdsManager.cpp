/*
 * Passes ad requests, arriving through the flow access point or as named messages, on to the ad
 * client. Awake sets up both routes and, if the scene assigned no client, takes the one on its own
 * object. Later calls look the client up through its reference and do nothing once it is gone.
 */
#include "ads/AdsManager.h"

#include "ads/AdRewardManager.h"
#include "ads/GoogleMobileAdsMediationScript.h"
#include "flow/Tags.h"
#include "platform/core/Application.h"

using namespace cc;

void AdsManager::Awake() {
  DontDestroyOnLoad(&gameObject());
  if (!instance) instance = this;
  // A second manager leaves the first one's registration in place.
  if (instance.Get() == this) flow::Access<flow::AdService>::Set(this);
  if (!admobscript) admobscript = gameObject().GetComponent<GoogleMobileAdsMediationScript>();
  // The ad button set's messages. A video asked for this way has no reward kind of its own,
  // so whatever kind an earlier requester left stored is forgotten first and it pays nothing.
  OnMessage(flow::messages::kShowAdsMainMenu, [this](const MessageArg&) { ShowInterstitial(); });
  OnMessage(flow::messages::kCacheInterstitialNew, [this](const MessageArg&) {
    GoogleMobileAdsMediationScript* client = admobscript.Get();
    // An interstitial object that is still held, loaded or not, blocks a new request.
    if (client && client->isAdmobInitialize && !client->interstitial) client->RequestInterstitial();
  });
  OnMessage(flow::messages::kShowVideoAdsAchievement, [this](const MessageArg&) {
    // Leaving here keeps the stored reward kind: it is forgotten only when a video is about to be
    // asked for.
    if (!HasRewardedVideo()) return;
    if (AdRewardManager* rewards = AdRewardManager::RM.Get()) rewards->FaildReward();
    ShowRewardedVideo();
  });
}

void AdsManager::OnDestroy() { flow::Access<flow::AdService>::Clear(this); }

bool AdsManager::HasRewardedVideo() {
  // The editor answers true even without a client, but ShowRewardedVideo still checks the client,
  // so true there does not promise a video.
  if (Application::platform() == RuntimePlatform::Editor) return true;
  return HasAdmobRewardedVideo();
}

bool AdsManager::HasAdmobRewardedVideo() {
  GoogleMobileAdsMediationScript* client = admobscript.Get();
  return client && client->HasSRewardedVideo();
}

void AdsManager::ShowRewardedVideo() {
  GoogleMobileAdsMediationScript* client = admobscript.Get();
  if (client && client->HasSRewardedVideo()) client->ShowRewardedVideo();
}

void AdsManager::ShowAdmobRewardedVideo() {
  // Unlike ShowRewardedVideo, this does not check that a video is loaded; the client gets the call
  // whenever it exists.
  if (GoogleMobileAdsMediationScript* client = admobscript.Get()) client->ShowRewardedVideo();
}

void AdsManager::ShowInterstitial() {
  GoogleMobileAdsMediationScript* client = admobscript.Get();
  if (client && client->InterstitialLoaded()) client->ShowInterstitial();
}
