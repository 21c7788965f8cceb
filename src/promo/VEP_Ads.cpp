/*
 * Holds the ad objects back until the configuration has been copied to the store. Start takes one
 * of two routes, chosen by the Initiilzed key, and both end in GetRemoteSettings followed by
 * ActivateAds, an order that must stay. remote_set_ carries the outcome of the copy from
 * GetRemoteValues to its caller.
 */
#include "promo/VEP_Ads.h"

#include "flow/Keys.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "promo/vep/VEP_Settings.h"

void VEP_Ads::Start() {
  cc::DontDestroyOnLoad(&gameObject());
  if (cc::GameObject* ads = adsManager.Get()) cc::DontDestroyOnLoad(ads);
  // The key stays 0 until FirstRun has seen the library initialized, so a game closed earlier
  // waits again at its next start.
  if (flow::keys::Initiilzed.Get() == 0) {
    StartCoroutine(FirstRun());
    return;
  }
  GetRemoteSettings();
  ActivateAds();
}

cc::Sequence VEP_Ads::FirstRun() {
  bool reported = false;
  for (;;) {
    // Fetched anew in each round, since the component may go away between frames. The
    // missing-library error is logged once, but the wait goes on.
    vep::VEP_Settings* library = VEP_Settings_instance.Get();
    if (library && library->isInitialized) break;
    if (!library && !reported) {
      cc::Log::Error("VEP_Ads has no VEP_Settings to wait for; the ads stay off");
      reported = true;
    }
    co_await cc::WaitEndOfFrame();
  }
  flow::keys::Initiilzed.Set(1);
  co_await cc::WaitEndOfFrame();
  GetRemoteSettings();
  ActivateAds();
}

void VEP_Ads::ActivateAds() {
  if (cc::GameObject* ads = adsManager.Get()) ads->SetActive(true);
}

void VEP_Ads::GetRemoteValues() {
  vep::VEP_Settings* library = VEP_Settings_instance.Get();
  // A failed fetch also clears the previous copy, which tells GetRemoteSettings to leave the rate
  // link alone.
  remote_set_ = library ? library->GetRemoteSettings() : std::nullopt;
  if (!remote_set_) {
    // No settings this run (the file was removed, say): keep what the store already holds
    // rather than blanking ids an earlier run wrote.
    cc::Log::Error("No remote settings to copy; the ad keys keep their values");
    return;
  }
  const vep::RemoteSettings_VEP& r = *remote_set_;
  flow::keys::AndriodAppId.Set(r.admobGPAppID);
  flow::keys::IosAppId.Set(r.admobIOSAppID);
  flow::keys::AndriodBanner.Set(r.admobGPBanner);
  flow::keys::IosBanner.Set(r.admobIOSBanner);
  flow::keys::AndriodInterstitial.Set(r.admobGPInterstitial);
  flow::keys::IosInterstitial.Set(r.admobIOSInterstitial);
  flow::keys::AndroidRewarded.Set(r.admobGPRewarded);
  flow::keys::IosRewarded.Set(r.admobIOSRewarded);
  flow::keys::Andriod_UAds.Set(r.uAdsGPGameID);
  flow::keys::Ios_UAds.Set(r.uAdsIOSGameID);
}

void VEP_Ads::GetRemoteSettings() {
  GetRemoteValues();
  if (!remote_set_) return;
  // No null check is needed: remote_set_ was filled just above, and only from a library that is
  // present.
  std::string link = VEP_Settings_instance->GetRateGameLink();
  flow::keys::RateURL.Set(link);
  cc::Log::Info("Rate Link " + cc::Log::Escape(link));
}

std::string VEP_Ads::NewGameLink() {
  vep::VEP_Settings* library = VEP_Settings_instance.Get();
  return library ? library->GetNewGameAdLink() : "";
}

void VEP_Ads::ShowNewGameAd() {
  vep::VEP_Settings* library = VEP_Settings_instance.Get();
  if (library && library->isInitialized) library->ShowNewGameAd();
}
