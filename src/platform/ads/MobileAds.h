#pragma once
// The ad network the game's ad client talks to: initialisation, banner, interstitial and
// rewarded-video objects, the request builder and the mediation partners' consent setters.
//
// The network behind it is a local house-ad network: it serves the maker's own games from
// the cross-promotion cache the game hands it (SetCreativeSource). An interstitial is a
// full-screen creative whose close button appears after `interstitialCloseSeconds`; a
// rewarded video is a full-screen creative with a visible countdown of `videoSeconds` and a
// close button, and it grants its reward only when the countdown completes. With nothing
// cached a load fails ("No fill") and the game goes on. Timings follow unscaled time and
// stop while the app is paused; every event is delivered on the main thread, at the start
// of a frame. Without a window the same overlay is built and simply not drawn, so tests and
// the scripted player watch videos as a player would.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cc {
struct Image;
}

namespace cc::ads {

/// One creative of the maker's own games.
struct HouseCreative {
  std::string label;  ///< the promoted game's name
  std::string link;   ///< its store link
  std::shared_ptr<const Image> picture;
};
/// Returns the creative to serve now, or nothing when none is cached. The game installs it.
using CreativeSource = std::function<std::optional<HouseCreative>()>;
void SetCreativeSource(CreativeSource source);

struct NetworkSettings {
  float loadSeconds = 0.5f;                ///< time a load takes, unscaled seconds
  float interstitialCloseSeconds = 2.0f;   ///< the interstitial's close button appears after this
  float videoSeconds = 15.0f;              ///< the rewarded video's countdown
  double rewardAmount = 1;                 ///< what a completed video grants
  std::string rewardType = "Reward";
};
NetworkSettings& Settings();

/// What a request carries. The game never sends facts about the player (no gender, no
/// birthday); test devices come from a setting that is empty by default.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  bool childDirected = false;
  std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddTestDevice(std::string id);
  AdRequestBuilder& AddKeyword(std::string keyword);
  AdRequestBuilder& TagForChildDirectedTreatment(bool value);
  AdRequestBuilder& AddExtra(std::string key, std::string value);
  AdRequest Build() const { return request; }

 private:
  AdRequest request;
};

namespace MobileAds {
/// Starts the network; `onComplete` runs on the main thread at the start of the next frame.
void Initialize(std::function<void()> onComplete);
bool IsInitialized();
/// iOS: treat the app as in the background while a full-screen ad is up.
void SetiOSAppPauseOnBackground(bool value);
}  // namespace MobileAds

struct Reward {
  double amount = 0;
  std::string type;
};

enum class AdSize { Banner };
enum class AdPosition { Bottom, Top };

class AdObject;

/// A banner: the house network has no banner creatives, so a load always fails ("No fill").
class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  void LoadAd(const AdRequest& request);
  void Destroy();

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening, OnAdClosed, OnAdLeavingApplication;

 private:
  std::unique_ptr<AdObject> ad;
};

class InterstitialAd {
 public:
  explicit InterstitialAd(std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  void Destroy();

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening, OnAdClosed, OnAdLeavingApplication;

 private:
  std::unique_ptr<AdObject> ad;
};

class RewardedAd {
 public:
  explicit RewardedAd(std::string adUnitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();

  std::function<void()> OnAdLoaded;
  std::function<void(const std::string&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void(const std::string&)> OnAdFailedToShow;
  std::function<void(const Reward&)> OnUserEarnedReward;
  std::function<void()> OnAdClosed;

 private:
  std::unique_ptr<AdObject> ad;
};

/// The full-screen ad on screen now, as the player sees it.
struct ShownAd {
  bool rewarded = false;
  std::string label;
  /// Seconds until the close button appears (interstitial) or the reward is granted (video);
  /// 0 once reached.
  float secondsLeft = 0;
  bool closeShown = false;
};
/// The ad on screen, or nothing.
std::optional<ShownAd> Showing();
/// The player's tap on the close button: false when no ad is up or its close button is not
/// shown yet. The ad closes at the start of the next frame.
bool Close();
/// The player's tap on the creative: opens its store link and leaves the application.
bool ClickCreative();

/// Names of the overlay's objects (the close button can be pressed like any button).
inline constexpr const char* kOverlayName = "HouseAdOverlay";
inline constexpr const char* kCloseButtonName = "HouseAdClose";
inline constexpr const char* kCountdownTextName = "HouseAdCountdown";

/// The consent and age setters of the mediation partners, and what they were told (the
/// house network keeps them for the ad requests and for tests).
namespace partners {
void SetFurtherNetworkGdprConsent(bool value);
void AppLovinSetHasUserConsent(bool value);
void AppLovinSetIsAgeRestrictedUser(bool value);
void AppLovinInitialize();
void IronSourceSetConsent(bool value);
void InMobiUpdateGdprConsent(const std::map<std::string, std::string>& consent);

struct State {
  std::optional<bool> furtherNetworkConsent, appLovinConsent, appLovinAgeRestricted, ironSourceConsent;
  std::map<std::string, std::string> inMobiConsent;
  int consentCalls = 0;  ///< InMobi updates, one per Consent() of the client
  bool appLovinInitialized = false;
};
const State& Current();
}  // namespace partners

/// Forgets every ad object, the initialisation and the partners' state (a new run in the
/// same process, as in tests).
void ResetNetwork();

/// Counters for tests: loads requested, shows, per kind ("banner", "interstitial", "rewarded").
int LoadsRequested(const std::string& kind);

}  // namespace cc::ads
