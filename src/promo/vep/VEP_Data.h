#pragma once
// The records of the cross-promotion library: its settings, the three remote documents
// (remote settings, creative group, apps list), their combination as stored in the
// settings file, and one cached creative.
//
// Field names are the JSON keys of the remote documents and the field names recorded in
// the settings file, so they are spelled exactly as the documents spell them.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cc {
struct Image;
}

namespace vep {

/// Where the library finds its documents. Read from the promotion settings file
/// (assets/promo/VEP_Settings.json, or the file given with --promo-config).
struct VEP_Settings_Data {
  /// This game's name as the remote lists write it; must be set.
  std::string gameName;
  /// Base address of the per-game remote settings ("<base><game name>.txt").
  std::string urlRemoteSettings;
  /// Base address of the creative groups ("<base><group>.txt").
  std::string urlCreativesGroups;
  /// Full address of the apps list.
  std::string urlllApps;

  bool operator==(const VEP_Settings_Data&) const = default;
};

/// The game's remote settings: ad unit ids and the name of its creative group.
struct RemoteSettings_VEP {
  // The second ad network's game ids. The remote document names them "uAdsIOSGameID" and
  // "uAdsGPGameID", after the store keys "Ios_UAds" and "Andriod_UAds" they end up in,
  // and in the pattern of the AdMob keys.
  std::string uAdsIOSGameID;
  std::string uAdsGPGameID;
  std::string admobIOSAppID;
  std::string admobIOSInterstitial;
  std::string admobIOSRewarded;
  std::string admobIOSBanner;
  std::string admobIOSNative;
  std::string admobGPAppID;
  std::string admobGPInterstitial;
  std::string admobGPRewarded;
  std::string admobGPBanner;
  std::string admobGPNative;
  std::string creativeGroup;

  bool operator==(const RemoteSettings_VEP&) const = default;

  using Field = std::pair<const char*, std::string RemoteSettings_VEP::*>;
  /// The thirteen fields in document order; the JSON reader and the settings file use it.
  static constexpr std::array<Field, 13> kFields = {{
      {"uAdsIOSGameID", &RemoteSettings_VEP::uAdsIOSGameID},
      {"uAdsGPGameID", &RemoteSettings_VEP::uAdsGPGameID},
      {"admobIOSAppID", &RemoteSettings_VEP::admobIOSAppID},
      {"admobIOSInterstitial", &RemoteSettings_VEP::admobIOSInterstitial},
      {"admobIOSRewarded", &RemoteSettings_VEP::admobIOSRewarded},
      {"admobIOSBanner", &RemoteSettings_VEP::admobIOSBanner},
      {"admobIOSNative", &RemoteSettings_VEP::admobIOSNative},
      {"admobGPAppID", &RemoteSettings_VEP::admobGPAppID},
      {"admobGPInterstitial", &RemoteSettings_VEP::admobGPInterstitial},
      {"admobGPRewarded", &RemoteSettings_VEP::admobGPRewarded},
      {"admobGPBanner", &RemoteSettings_VEP::admobGPBanner},
      {"admobGPNative", &RemoteSettings_VEP::admobGPNative},
      {"creativeGroup", &RemoteSettings_VEP::creativeGroup},
  }};
};

/// The maker's games to promote, per store. Names match apps-list entries exactly.
struct CreativeGroup {
  std::vector<std::string> appNames_GP;
  std::vector<std::string> appNames_IOS;

  bool operator==(const CreativeGroup&) const = default;
};

/// One of the maker's games.
struct AppData_Struct {
  std::string name;
  std::string playStoreLink;
  std::string appStoreLink;
  /// Creative image addresses. The creative picker never takes the last one of several
  /// (see VEP_Settings::LoadImage); a single address is always used.
  std::vector<std::string> imageUrls;

  bool operator==(const AppData_Struct&) const = default;
};

struct AppsList {
  std::vector<AppData_Struct> gameList;

  bool operator==(const AppsList&) const = default;
};

/// Everything the three documents gave; the object graph kept in the settings file.
struct VEP_Data {
  RemoteSettings_VEP remoteSettings_VEP;
  AppsList appsList;
  CreativeGroup creativeGroup;

  bool operator==(const VEP_Data&) const = default;
};

/// One cached promotion creative, ready to show.
struct Ad_Details_Loaded {
  /// The promoted game's name.
  std::string label;
  /// Its store link for this platform.
  std::string appURL;
  /// The downloaded picture (the renderer makes the GPU texture).
  std::shared_ptr<const cc::Image> texture;
};

}  // namespace vep
