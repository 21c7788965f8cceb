/*
 * Gives each promotion test a data folder, an open store, served documents and registered
 * settings, and tears them down again. Tests adjust the documents or the game name after SetUp,
 * then call BootPromo, which creates an engine if needed, and step frames with RunUntil or
 * RunChain. The downloads are real requests to the local server, so waiting is bounded by real
 * time while the game advances in fixed steps.
 */
#include "PromoFixture.h"

#include <unistd.h>

#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "promo/PromoSetup.h"

namespace promo_test {

std::string StandardRemoteSettings() {
  return R"({
    "uAdsIOSGameID": "u-ios-1", "uAdsGPGameID": "u-gp-1",
    "admobIOSAppID": "ios-app", "admobIOSInterstitial": "ios-inter",
    "admobIOSRewarded": "ios-rewarded", "admobIOSBanner": "ios-banner",
    "admobIOSNative": "ios-native",
    "admobGPAppID": "gp-app", "admobGPInterstitial": "gp-inter",
    "admobGPRewarded": "gp-rewarded", "admobGPBanner": "gp-banner",
    "admobGPNative": "gp-native",
    "creativeGroup": "GroupA",
    "someFutureKey": 12
  })";
}

void PromoFixture::SetUp() {
  cc::Log::SetConsole(false);
  static int counter = 0;
  // The process id separates test programs running in parallel, the counter separates tests within
  // one process: cc_promo_4711_1, then cc_promo_4711_2.
  dataDir = std::filesystem::temp_directory_path() /
            ("cc_promo_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
  // A process id can be reused, so a folder left by an aborted run may already have this name.
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  cc::Application::SetPersistentDataPath(dataDir.string());
  cc::Application::SetHeadless(true);
  ASSERT_TRUE(cc::PlayerPrefs::Open(dataDir.string()));
  ServeStandardDocuments();
  UseGameName("My Game");
}

void PromoFixture::TearDown() {
  // The engine goes first, while the store is still open and the folder still exists.
  engine.reset();
  cc::PlayerPrefs::Close();
  std::filesystem::remove_all(dataDir);
}

void PromoFixture::UseGameName(const std::string& gameName) {
  auto settings = std::make_shared<vep::VEP_Settings_Data>();
  settings->gameName = gameName;
  settings->urlRemoteSettings = server.Url("/remote/");
  settings->urlCreativesGroups = server.Url("/creatives/");
  settings->urlllApps = server.Url("/apps/AppsList.txt");
  cc::Resources::RegisterAsset(vep::VEP_Settings::kSettingsAsset, settings);
}

void PromoFixture::ServeStandardDocuments() {
  // The space in "My Game" turns into an underscore in the requested file name. Paths must match
  // exactly, otherwise the server answers 404.
  server.Serve("/remote/My_Game.txt", StandardRemoteSettings());
  ServeCreativeGroup(R"({"appNames_GP": ["Racer", "Flyer"], "appNames_IOS": ["Flyer"]})");
  ServeAppsList(R"({"gameList": [
    {"name": "My Game", "playStoreLink": "https://play.example/details?id=my.game",
     "appStoreLink": "https://apps.example/my-game", "imageUrls": []},
    {"name": "Racer", "playStoreLink": "https://play.example/details?id=racer",
     "appStoreLink": "https://apps.example/racer", "imageUrls": [")" +
                server.Url("/img/racer.png") + R"("]},
    {"name": "Flyer", "playStoreLink": "https://play.example/details?id=flyer",
     "appStoreLink": "https://apps.example/flyer", "imageUrls": [")" +
                server.Url("/img/flyer.png") + R"("]}
  ]})");
  server.Serve("/img/racer.png", {200, TestPng(2, 2, 10), "image/png"});
  server.Serve("/img/flyer.png", {200, TestPng(2, 2, 20), "image/png"});
}

void PromoFixture::Launch() {
  // Assigning alone would construct the new engine before the old one is destroyed, and two would
  // exist for a moment.
  engine.reset();
  engine = std::make_unique<cc::Engine>();
}

void PromoFixture::BootPromo() {
  if (!engine) Launch();
  cc::GameObject* manager = cc::GameObject::Create("VEP_Manager");
  manager->SetActive(false);
  promo::AttachPromoObjects(*manager);
  libraryRef = manager->GetComponent<vep::VEP_Settings>();
  adsRef = manager->GetComponent<VEP_Ads>();
  adsObjectRef = adsRef->adsManager;
  manager->SetActive(true);
}

// The condition is checked before the deadline, so one that already holds succeeds without running
// a frame. The short sleep gives the server and download threads time to work between frames.
bool PromoFixture::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine->Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

void PromoFixture::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine->Frame(1.0f / 60.0f);
}

bool PromoFixture::RunChain() {
  // Any value other than "none" counts as the end, success or failure alike. While the library is
  // missing, the wait simply continues until the default limit of RunUntil.
  return RunUntil([&] { return library() && library()->isInitializing != "none"; });
}

}  // namespace promo_test
