#pragma once
// The maker's cross-promotion library. When enabled it downloads, one after the other, the
// game's remote settings, its creative group and the apps list, keeps their combination in
// the settings file, and from then on keeps a small cache of promotion creatives (picture,
// name, store link) filled, rotating through the promoted games. It also answers the link
// queries: the new-game link (the first promoted game) and the game's own rating link.
//
// Everything runs on the main thread; downloads are awaited by sequences. Cached creatives
// share their pictures, so a creative taken from the cache outlives the component.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "promo/vep/VEP_Data.h"

namespace vep {

class VEP_Settings : public cc::Component {
 public:
  /// Name of the settings asset in the resource registry.
  static constexpr const char* kSettingsAsset = "VEP_Settings";
  /// Store key: index in targeted_Apps of the next game whose creative is cached.
  /// Game seconds between cache turns while the cache has room, and while it is full.
  static constexpr float kRefillSeconds = 3.0f;
  static constexpr float kFullSeconds = 10.0f;

  /// Last error or progress text.
  std::string error_;
  /// "none" until the chain ends, then "true" (completed) or "false" (failed).
  std::string isInitializing = "none";
  VEP_Settings_Data vEP_Settings_;
  /// The chain completed in this run.
  bool isInitialized = false;
  /// Last downloaded creative picture.
  std::shared_ptr<const cc::Image> texture_;
  /// The data being assembled from the downloads.
  VEP_Data vEP_Data_;
  /// The creative cache, oldest first.
  std::deque<Ad_Details_Loaded> iconCached_Ads;
  /// A cache turn runs while the cache holds at most this many (so it peaks one above).
  int maxLimit_IconCached_Ads = 5;
  /// The data as read back from the settings file.
  std::optional<VEP_Data> file_Data_Loaded;
  /// The games to promote on this platform; built on the first cache turn.
  std::optional<std::vector<std::string>> targeted_Apps;
  /// The first promoted game.
  std::string newGame;

  void OnEnable() override;

  /// The remote settings of this run's chain, else of the settings file; nothing (with the
  /// line "VEP SDK not initialize") when neither exists.
  std::optional<RemoteSettings_VEP> GetRemoteSettings();
  /// The data read from the settings file, or nothing.
  std::optional<VEP_Data> GetData_VEP();
  std::string GetGameName() const { return vEP_Settings_.gameName; }
  /// Removes and returns the oldest cached creative; nothing when the cache is empty.
  std::optional<Ad_Details_Loaded> GetIconGameAd();
  /// Opens the store page of the first promoted game (nothing before the first cache turn).
  void ShowNewGameAd();
  /// The store link of the first promoted game, or "".
  std::string GetNewGameAdLink();
  /// The store link of this game's own apps-list entry, or "".
  std::string GetRateGameLink();

  /// Whether a creative can be cached now; builds targeted_Apps on first use and pulls a
  /// rotation index that is out of range back to 0. The argument is not used.
  bool IsAdValid(int unused = 0);
  void GetTargetedAdsList();
  void UpdatePrefabForNextAd();
  void CacheIconAd();

  /// The store link for this platform: appStoreLink on iOS, playStoreLink everywhere else.
  static const std::string& StoreLink(const AppData_Struct& app);
  /// The remote-settings address for a game name: spaces become "_", then ".txt".
  static std::string RemoteSettingsUrl(const std::string& base, const std::string& gameName);
  /// The creative-group address for a downloaded group name: the name escaped into one path
  /// segment under `base`, then ".txt"; nothing for a name with a "." or ".." segment.
  static std::optional<std::string> CreativeGroupUrl(const std::string& base, const std::string& group);

 private:
  cc::Sequence LoadFile(std::string url, std::string name);
  void ReadDataFiles(const std::string& text, const std::string& name);
  void FailParse(const std::string& name, const std::string& why);
  cc::Sequence CacheAllAds();
  cc::Sequence LoadImage(AppData_Struct entry);
  const AppData_Struct* FindApp(const std::string& appName) const;

  cc::Coroutine cacheLoop;
};

}  // namespace vep
