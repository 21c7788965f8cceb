/*
 * Chooses the promotion settings file, loads it into a shared asset and builds the components that
 * use it. The choice lives in one static Config: an explicit file wins, then a given assets
 * folder, then a search from the executable. SetPromoAssetsFolder only stores its value, so it
 * must come before RegisterPromoSettings to have an effect, while SetPromoConfigFile reads the
 * file at once.
 */
#include "promo/PromoSetup.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "promo/VEP_Ads.h"
#include "promo/vep/VEP_Json.h"
#include "promo/vep/VEP_Settings.h"

namespace promo {
namespace {

struct Config {
  std::string assetsFolder;
  std::string configFile;
};
Config& State() {
  static Config config;
  return config;
}

// The settings file is a few hundred bytes; refuse to slurp anything large by mistake.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

std::string FindAssetsFolder() {
  // The link leads to the running binary whatever the working directory is; the plain "assets"
  // fallback, in contrast, is relative to that directory.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  // build/<name>/src/crashcourse sits three folders below the repository's assets.
  std::filesystem::path dir = exe.parent_path();
  // Tries the executable's own folder and up to four above it. For /r/build/x/src/crashcourse it
  // tests /r/build/x/src, /r/build/x, /r/build and then /r, where the assets are found.
  for (int up = 0; up < 5 && !dir.empty(); ++up) {
    if (std::filesystem::is_regular_file(dir / "assets" / kDefaultSettingsFile, ec))
      return (dir / "assets").string();
    // The root is its own parent, so the climb ends there.
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return "assets";
}

}  // namespace

void SetPromoAssetsFolder(const std::string& folder) { State().assetsFolder = folder; }

std::string PromoSettingsPath() {
  const Config& c = State();
  if (!c.configFile.empty()) return c.configFile;
  std::string assets = c.assetsFolder.empty() ? FindAssetsFolder() : c.assetsFolder;
  return assets + "/" + kDefaultSettingsFile;
}

bool RegisterPromoSettings() {
  const std::string path = PromoSettingsPath();
  auto settings = std::make_shared<vep::VEP_Settings_Data>();
  // Doubles as the failure flag: any text left here, by the parser too, makes the function log an
  // error and return false.
  std::string why;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = ec.message();
  } else if (size > kMaxSettingsBytes) {
    why = "larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) why = "could not be read";
    else vep::ParseVEP_Settings_Data(text.str(), *settings, &why);
  }
  // Registered even when empty, so the library reports the missing game name once instead
  // of the file being read again at every enabling.
  cc::Resources::RegisterAsset(vep::VEP_Settings::kSettingsAsset, settings);
  if (!why.empty()) {
    cc::Log::Error("Could not read the cross-promotion settings {}: {}", path, why);
    return false;
  }
  return true;
}

void SetPromoConfigFile(const std::string& path) {
  State().configFile = path;
  RegisterPromoSettings();
}

void AttachPromoObjects(cc::GameObject& vepManager, cc::GameObject* adsObject) {
  auto* library = vepManager.AddComponent<vep::VEP_Settings>();
  auto* ads = vepManager.AddComponent<VEP_Ads>();
  // VEP_Ads reaches the library only through this reference; its first-run wait cannot end while
  // it is empty.
  ads->VEP_Settings_instance = library;
  if (!adsObject) {
    adsObject = cc::GameObject::Create("AdsManager");
    adsObject->SetActive(false);
  }
  ads->adsManager = adsObject;
}

}  // namespace promo
