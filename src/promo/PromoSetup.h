#pragma once
// Wiring the cross-promotion library into the game: which settings file it reads, and the
// two components on the boot scene's "VEP_Manager" object.
#include <string>

namespace cc {
class GameObject;
}

namespace promo {

/// Default settings file, under the game's data files.
inline constexpr const char* kDefaultSettingsFile = "promo/VEP_Settings.json";

/// The game's data-file folder (the repository's or the installed "assets"). Without it the
/// folder is looked for as "assets" next to the executable or a few folders above it.
void SetPromoAssetsFolder(const std::string& folder);

/// Uses this JSON file instead of the default settings file (--promo-config FILE). It holds
/// "gameName", "urlRemoteSettings", "urlCreativesGroups" and "urlllApps". Read at once: a
/// file that cannot be read or parsed gives an error line and empty settings, so the
/// library reports "Game Name Is missing" and downloads nothing. An empty path goes back
/// to the default file.
void SetPromoConfigFile(const std::string& path);

/// The settings file in use.
std::string PromoSettingsPath();

/// Reads the settings file in use and registers it as the asset "VEP_Settings" that the
/// library loads. Returns false (with an error line) when it could not be read.
bool RegisterPromoSettings();

/// Adds the library (vep::VEP_Settings) and the ad configuration component (VEP_Ads) to
/// `vepManager`, the boot-scene object the consent screen activates. `adsObject` is the
/// object carrying the ad facade and client, switched on once the ad ids are stored; when
/// null an empty inactive object "AdsManager" stands in for it.
void AttachPromoObjects(cc::GameObject& vepManager, cc::GameObject* adsObject = nullptr);

}  // namespace promo
