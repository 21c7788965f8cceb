/*
 * On each enable it sends the ad messages its two flags select, either at once or after a short
 * wait, and its button handlers open links. Messages go by name to a tagged object, so this class
 * needs no ad client type.
 */
#include "ads/Buttons_Ads.h"

#include "flow/Constant.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"

using namespace cc;

namespace {
void Open(const std::string& link) {
  if (!link.empty()) Application::OpenURL(link);
}
}  // namespace

void Buttons_Ads::OnEnable() {
  time_ = 0;
  adsshow = false;
  if (videoAds_) ShowVideoAds();
  // Without interstitial_ the cache message goes out at once; with it, the show message follows
  // after the delay.
  if (!interstitial_)
    CasheAds();
  else
    StartCoroutine(DelayAds_(1.0f));
}

Sequence Buttons_Ads::DelayAds_(float count) {
  // Counts frame time onto 1.0 until it reaches 2: about one second.
  while (count < 2) {
    count += Time::deltaTime();
    // Yielding lets the next pass add a new frame's time; otherwise the loop would finish within
    // one frame.
    co_await WaitEndOfFrame();
  }
  Gameover();
}

void Buttons_Ads::RateGame() {
  const std::string stored = flow::keys::RateURL.Get();
  // A link in the store takes precedence over the built-in one.
  Open(stored.empty() ? Constant::m_RateUS() : stored);
}
void Buttons_Ads::MoreGames() { Open(Constant::m_MoreGames()); }
void Buttons_Ads::FacebookLike() { Open(Constant::m_FacebookLike()); }
void Buttons_Ads::PrivacyPolicy() { Open(Constant::m_PrivacyPolicy()); }

void Buttons_Ads::SendToAdmob(const char* message) {
  if (GameObject* admob = GameObject::FindWithTag(flow::tags::kAdmob)) admob->SendMessage(message);
}
void Buttons_Ads::Gameover() { SendToAdmob(flow::messages::kShowAdsMainMenu); }
void Buttons_Ads::ShowVideoAds() { SendToAdmob(flow::messages::kShowVideoAdsAchievement); }
void Buttons_Ads::CasheAds() { SendToAdmob(flow::messages::kCacheInterstitialNew); }
