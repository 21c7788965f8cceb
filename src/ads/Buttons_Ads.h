#pragma once
// A button set that sends ad messages by name to the object tagged "admob" and opens the
// game's outside links (rating, more games, the maker's page, the privacy policy).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Buttons_Ads : public cc::Component {
 public:
  bool videoAds_ = false;
  bool interstitial_ = false;
  bool adsshow = false;
  cc::Ref<cc::GameObject> ratebutton;
  float time_ = 0;

  void OnEnable() override;

  void RateGame();
  void MoreGames();
  void FacebookLike();
  void PrivacyPolicy();
  void Gameover();
  void ShowVideoAds();
  void CasheAds();

 private:
  cc::Sequence DelayAds_(float count);
  void SendToAdmob(const char* message);
};
