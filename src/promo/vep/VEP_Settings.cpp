/*
 * Fetches the promotion configuration and keeps a queue of downloaded creatives ready to show.
 * OnEnable starts a chain of three downloads in which each document, once read, starts the next:
 * remote settings, creative group, apps list. The chain collects into vEP_Data_, saves that to the
 * settings file and reads it back into file_Data_Loaded, which the link and app lookups use. Then
 * CacheAllAds runs on, taking the targeted apps in turn by an index kept in the key-value store.
 */
#include "promo/vep/VEP_Settings.h"

#include <algorithm>

#include "flow/Keys.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/net/WebRequest.h"
#include "platform/store/PlayerPrefs.h"
#include "promo/PromoSetup.h"
#include "promo/vep/VEP_Ads.h"
#include "promo/vep/VEP_Json.h"

namespace vep {
namespace {

constexpr bool kIsIOS =
#if defined(CC_PLATFORM_IOS)
    true;
#else
    false;
#endif

// Names from the remote documents become one segment of an address. Bytes that would end
// the path (a "?" or "#"), break it (spaces, control bytes), start an escape or start a new
// segment ("/", and "\\" that some servers read as one) are escaped, so a name can only
// ever name a file right under its base address.
std::string EscapeForPath(const std::string& name) {
  // The loop must use unsigned char: a negative char would pick a wrong place in kHex. "a/b"
  // becomes "a%2Fb", and bytes from 0x7f up, so all non-ASCII UTF-8, are escaped too.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    if (c <= 0x20 || c >= 0x7f || c == '#' || c == '?' || c == '%' || c == '/' || c == '\\') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A server that decodes "%2F" before it resolves the path would still walk up from a name
// such as "../../secret/x": names with a "." or ".." segment are refused outright.
bool HasDotSegment(const std::string& name) {
  // Splits at both slashes and compares whole segments: "a/../b" is refused, while "..a" passes.
  // An empty name is one empty segment and passes.
  size_t start = 0;
  for (;;) {
    size_t end = name.find_first_of("/\\", start);
    std::string_view segment(name.data() + start, (end == std::string::npos ? name.size() : end) - start);
    if (segment == "." || segment == "..") return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// When the first load finds nothing, the settings are registered and the load is tried once more.
// If that fails too, the empty record has no gameName, which OnEnable reports.
VEP_Settings_Data LoadSettingsAsset() {
  auto asset = cc::Resources::Load<VEP_Settings_Data>(VEP_Settings::kSettingsAsset);
  if (!asset && promo::RegisterPromoSettings())
    asset = cc::Resources::Load<VEP_Settings_Data>(VEP_Settings::kSettingsAsset);
  return asset ? *asset : VEP_Settings_Data{};
}

}  // namespace

// Returns a reference into app, so it is valid only as long as app is.
const std::string& VEP_Settings::StoreLink(const AppData_Struct& app) {
  return kIsIOS ? app.appStoreLink : app.playStoreLink;
}

// Spaces become underscores only in the file name: "My Game" gives base + "My_Game.txt". Dot
// segments are not tested here; OnEnable does that before calling.
std::string VEP_Settings::RemoteSettingsUrl(const std::string& base, const std::string& gameName) {
  std::string fileName = gameName;
  std::replace(fileName.begin(), fileName.end(), ' ', '_');
  return base + EscapeForPath(fileName) + ".txt";
}

std::optional<std::string> VEP_Settings::CreativeGroupUrl(const std::string& base,
                                                          const std::string& group) {
  if (HasDotSegment(group)) return std::nullopt;
  return base + EscapeForPath(group) + ".txt";
}

// Restarts the chain. file_Data_Loaded is left alone, so lookups go on serving earlier data until
// the new chain has saved its own.
void VEP_Settings::OnEnable() {
  vEP_Settings_ = LoadSettingsAsset();
  isInitialized = false;
  if (vEP_Settings_.gameName.empty()) {
    cc::Log::Error("Game Name Is missing");
    return;
  }
  if (HasDotSegment(vEP_Settings_.gameName)) {
    cc::Log::Error("The game name \"{}\" is not a file name", cc::Log::Escape(vEP_Settings_.gameName));
    return;
  }
  // A new chain assembles its data from scratch.
  isInitializing = "none";
  vEP_Data_ = VEP_Data{};
  StartCoroutine(LoadFile(RemoteSettingsUrl(vEP_Settings_.urlRemoteSettings, vEP_Settings_.gameName),
                          "AppRemoteSettings"));
}

// Both parameters are taken by value because the sequence outlives the call that started it;
// references could dangle after the co_await. A failed download ends the chain here.
cc::Sequence VEP_Settings::LoadFile(std::string url, std::string name) {
  cc::WebResponse response = co_await cc::WebRequest::GetText(url);
  // The engine resumes a sequence only while its owner lives, so `this` is still valid.
  if (!response.Succeeded()) {
    error_ = "Could not download file: " + name + response.error;
    isInitializing = "false";
    cc::Log::Error(cc::Log::Escape(error_));
    co_return;
  }
  ReadDataFiles(response.text, name);
}

// The detailed reason goes only to the log; error_ gets the general text.
void VEP_Settings::FailParse(const std::string& name, const std::string& why) {
  cc::Log::Error("{}: {}", name, cc::Log::Escape(why));
  error_ = "Could not parse config file";
  isInitializing = "false";
  cc::Log::Error(error_);
}

// Picks the step by name, so the names passed to LoadFile must match these texts exactly. On
// success error_ takes progress texts, so a filled error_ does not by itself mean failure;
// isInitializing is "false" after one and "true" at the end.
void VEP_Settings::ReadDataFiles(const std::string& text, const std::string& name) {
  std::string why;
  if (name == "AppRemoteSettings") {
    if (!ParseRemoteSettings(text, vEP_Data_.remoteSettings_VEP, &why)) return FailParse(name, why);
    const std::string& group = vEP_Data_.remoteSettings_VEP.creativeGroup;
    std::optional<std::string> url = CreativeGroupUrl(vEP_Settings_.urlCreativesGroups, group);
    if (!url) return FailParse(name, "the creative group \"" + group + "\" is not a file name");
    StartCoroutine(LoadFile(*url, "CreativeGroup"));
  } else if (name == "CreativeGroup") {
    if (!ParseCreativeGroup(text, vEP_Data_.creativeGroup, &why)) return FailParse(name, why);
    error_ = "CreativeGroups";
    StartCoroutine(LoadFile(vEP_Settings_.urlllApps, "AppsList"));
  } else if (name == "AppsList") {
    if (!ParseAppsList(text, vEP_Data_.appsList, &why)) return FailParse(name, why);
    error_ = "AppsList";
    if (!VEP_Ads::SaveVEP_DataFile(vEP_Data_)) return FailParse(name, "the settings file was not saved");
    file_Data_Loaded = VEP_Ads::GetData();
    if (!file_Data_Loaded) return FailParse(name, "the settings file did not read back");
    StopCoroutine(cacheLoop);  // a chain of an earlier enabling may have left one running
    // Must start after file_Data_Loaded is set. Otherwise GetTargetedAdsList could store an empty
    // list, and IsAdValid rebuilds only a missing list, not an empty one.
    cacheLoop = StartCoroutine(CacheAllAds());
    isInitialized = true;
    isInitializing = "true";
  }
}

// Until the chain has finished, each call reads the settings file, so data from an earlier run can
// answer. What was read stays in file_Data_Loaded for the other lookups.
std::optional<RemoteSettings_VEP> VEP_Settings::GetRemoteSettings() {
  if (isInitialized && file_Data_Loaded) return file_Data_Loaded->remoteSettings_VEP;
  file_Data_Loaded = VEP_Ads::GetData();
  if (file_Data_Loaded) return file_Data_Loaded->remoteSettings_VEP;
  cc::Log::Info("VEP SDK not initialize");
  return std::nullopt;
}

// Unlike GetRemoteSettings, this does not keep what it reads from the file.
std::optional<VEP_Data> VEP_Settings::GetData_VEP() {
  if (file_Data_Loaded) return file_Data_Loaded;
  return VEP_Ads::GetData();
}

// Hands out the oldest creative and removes it, so each is given once and CacheAllAds sees the
// queue shrink.
std::optional<Ad_Details_Loaded> VEP_Settings::GetIconGameAd() {
  if (iconCached_Ads.empty()) return std::nullopt;
  Ad_Details_Loaded ad = std::move(iconCached_Ads.front());
  iconCached_Ads.pop_front();
  return ad;
}

// The match is exact and the first of equal names wins. The pointer goes into file_Data_Loaded and
// is stale once that is replaced, so use it at once and do not keep it.
const AppData_Struct* VEP_Settings::FindApp(const std::string& appName) const {
  if (!file_Data_Loaded) return nullptr;
  for (const AppData_Struct& app : file_Data_Loaded->appsList.gameList)
    if (app.name == appName) return &app;
  return nullptr;
}

void VEP_Settings::ShowNewGameAd() {
  if (newGame.empty()) return;
  if (const AppData_Struct* app = FindApp(newGame)) cc::Application::OpenURL(StoreLink(*app));
}

std::string VEP_Settings::GetNewGameAdLink() {
  if (newGame.empty()) return "";
  const AppData_Struct* app = FindApp(newGame);
  return app ? StoreLink(*app) : "";
}

// Finds the game's own entry in the apps list by its unchanged name, spaces included; without such
// an entry the link is empty.
std::string VEP_Settings::GetRateGameLink() {
  const AppData_Struct* app = FindApp(vEP_Settings_.gameName);
  return app ? StoreLink(*app) : "";
}

void VEP_Settings::GetTargetedAdsList() {
  std::vector<std::string> apps;
  if (file_Data_Loaded) {
    const CreativeGroup& group = file_Data_Loaded->creativeGroup;
    apps = kIsIOS ? group.appNames_IOS : group.appNames_GP;
  }
  // Every mention of the game itself goes, not just the first: it never promotes itself.
  std::erase(apps, vEP_Settings_.gameName);
  // Read before the list is moved away below. With an empty list newGame keeps its earlier value.
  if (!apps.empty()) newGame = apps.front();
  targeted_Apps = std::move(apps);
}

// When this returns true, the stored index lies inside targeted_Apps, and CacheIconAd relies on
// that. The list may have shrunk since the index was stored: 5 with three apps left is reset to 0.
bool VEP_Settings::IsAdValid(int) {
  if (!targeted_Apps) {
    cc::Log::Info("targeted_Apps is null initializing again wait...");
    GetTargetedAdsList();
  }
  if (targeted_Apps->empty()) return false;
  int index = flow::keys::lastAdLoaded_Vep.Get();
  // A negative index (a hand-edited store) would read outside the list like a too large one.
  if (index < 0 || index >= static_cast<int>(targeted_Apps->size()))
    flow::keys::lastAdLoaded_Vep.Set(0);
  return true;
}

// Steps round the list: with three apps the index goes 0, 1, 2 and back to 0.
void VEP_Settings::UpdatePrefabForNextAd() {
  int next = flow::keys::lastAdLoaded_Vep.Get() + 1;
  if (!targeted_Apps || next >= static_cast<int>(targeted_Apps->size())) next = 0;
  flow::keys::lastAdLoaded_Vep.Set(next);
}

void VEP_Settings::CacheIconAd() {
  if (!IsAdValid()) return;
  const std::string& appName = (*targeted_Apps)[flow::keys::lastAdLoaded_Vep.Get()];
  if (const AppData_Struct* app = FindApp(appName)) StartCoroutine(LoadImage(*app));
  // Moves on even when the app was not found, so a name absent from the apps list cannot hold up
  // the rotation.
  UpdatePrefabForNextAd();
}

// Has no end of its own; ReadDataFiles stops it through cacheLoop. Both branches must wait, since
// a turn without a co_await would never give control back.
cc::Sequence VEP_Settings::CacheAllAds() {
  for (;;) {
    if (static_cast<int>(iconCached_Ads.size()) <= maxLimit_IconCached_Ads) {
      CacheIconAd();
      co_await cc::WaitForSeconds(kRefillSeconds);
    } else {
      co_await cc::WaitForSeconds(kFullSeconds);
    }
  }
}

// Takes the entry by value because file_Data_Loaded, where it came from, may be replaced during
// the download. With four addresses the index is 0, 1 or 2; with two it is always 0.
cc::Sequence VEP_Settings::LoadImage(AppData_Struct entry) {
  if (entry.imageUrls.empty()) {
    error_ = "Could not download creative " + entry.name + " has no image address";
    cc::Log::Error(cc::Log::Escape(error_));
    co_return;
  }
  // Any address but the last; Range leaves out its upper end and gives 0 for one address.
  int index = cc::Random::Range(0, static_cast<int>(entry.imageUrls.size()) - 1);
  cc::WebResponse response = co_await cc::WebRequest::GetImage(entry.imageUrls[index]);
  if (response.result == cc::WebResult::ConnectionError ||
      response.result == cc::WebResult::ProtocolError) {
    error_ = "Could not download creative " + response.error;
    cc::Log::Error(cc::Log::Escape(error_));
    co_return;
  }
  // Catches the remaining case: no connection or protocol error, yet no picture came of it.
  if (!response.image) {
    error_ = "Texture is null";
    cc::Log::Error("{} ({}: {})", error_, cc::Log::Escape(entry.imageUrls[index]),
                   cc::Log::Escape(response.error));
    co_return;
  }
  texture_ = response.image;
  // Added when the download ends, so the queue follows the order of completion, not of request.
  iconCached_Ads.push_back(Ad_Details_Loaded{entry.name, StoreLink(entry), response.image});
}

}  // namespace vep
