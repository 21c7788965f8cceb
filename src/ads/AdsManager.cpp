/*
 * Registers one persistent object as the game's ad service and forwards each request to the ad
 * client. Requests are dropped quietly when no client is found, so callers need no null checks of
 * their own.
 */
#include "ads/AdsManager.h"

#include "ads/GoogleMobileAdsMediationScript.h"
#include "platform/core/Application.h"

using namespace cc;

void AdsManager::Awake() {
  DontDestroyOnLoad(&gameObject());
  if (!instance) instance = this;
  if (instance.Get() == this) flow::Access<flow::AdService>::Set(this);
  // A client assigned in the scene wins; otherwise one is looked up on this same object.
  if (!admobscript) admobscript = gameObject().GetComponent<GoogleMobileAdsMediationScript>();
}

void AdsManager::OnDestroy() { flow::Access<flow::AdService>::Clear(this); }

bool AdsManager::HasRewardedVideo() {
  // The editor answers true without asking the client. ShowRewardedVideo makes its own check, so
  // true here does not promise a video.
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
  if (GoogleMobileAdsMediationScript* client = admobscript.Get()) client->ShowRewardedVideo();
}

void AdsManager::ShowInterstitial() {
  GoogleMobileAdsMediationScript* client = admobscript.Get();
  if (client && client->InterstitialLoaded()) client->ShowInterstitial();
}
