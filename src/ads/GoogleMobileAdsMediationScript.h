#pragma once
// The game's only client of the ad network. It lives on the persistent ad object, starts
// the network, keeps one interstitial and one rewarded video loaded by checking every 5 s,
// shows them when the ad facade asks, and tells the reward dispatcher when a rewarded video
// that granted its reward closes. It also hands the player's consent to the mediation
// partners once. Ad unit ids come from the store (the remote ad configuration puts them
// there); none is built in.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/MobileAds.h"
#include "platform/core/Component.h"

class GoogleMobileAdsMediationScript : public cc::Component {
 public:
  std::unique_ptr<cc::ads::BannerView> bannerView;
  std::unique_ptr<cc::ads::InterstitialAd> interstitial;
  std::unique_ptr<cc::ads::RewardedAd> rewardedAd;

  std::string android_Banner, ios_Banner;
  std::string andriod_Interstitial, ios_Interstitial;
  std::string andriod_Rewarded, ios_Rewarded;
  bool isAdmobInitialize = false;
  /// Seconds to the next load check.
  float delayValue = 5;
  float adCashDelay = 5;  // not read
  /// The current rewarded video has granted its reward.
  bool earnedReward = false;
  /// Test devices sent with every request: a setting, empty in every shipped build. No facts
  /// about the player (gender, birthday) are ever sent.
  std::vector<std::string> testDeviceIds;

  static const std::string& outputMessage() { return outputMessage_; }
  static void OutputMessage(const std::string& message) { outputMessage_ = message; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  bool HasSRewardedVideo() const;
  bool InterstitialLoaded() const;
  void ShowRewardedVideo();
  void ShowRewardedAd() { ShowRewardedVideo(); }
  void ShowInterstitialAd() { ShowInterstitial(); }
  void ShowInterstitial();
  /// The rewarded video when one is loaded, otherwise the interstitial path.
  void ShowFreeModeAd();
  /// Reloads whichever full-screen ad is missing or not loaded.
  void LoadRewardedVideo_();
  void InitAds();
  void BannerWithDelay() { RequestBanner(); }
  void RequestBanner();
  void RequestRewardedAdWithDelay();
  void RequestInterstitialAdWithDelay();
  /// Passes the player's consent to the mediation partners.
  static void Consent(bool value);
  void RestrictAge(bool value);
  void Show_More_Apps() {}

  void CreateAndLoadRewardedAd();
  void RequestInterstitial();
  cc::ads::AdRequest CreateAdRequest() const;

 private:
  static inline std::string outputMessage_;
};
