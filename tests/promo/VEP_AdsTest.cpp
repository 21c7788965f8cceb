// The ad configuration component over several launches: the first run waits for the chain,
// later runs use the settings file, with and without network.
#include "flow/Keys.h"
#include "promo/VEP_Ads.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "PromoFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PlayerPrefs.h"

namespace promo_test {
namespace {

using cc::LogLevel;
using cc::PlayerPrefs::GetString;

// Ties a PlayerPrefs key to the id the standard remote settings hold for it. The served values are
// all different, so an id stored under the wrong key shows up as a mismatch.
struct AdKey {
  const char* key;
  const char* served;  // value in the standard remote settings
};
// The spelling is part of the stored key, mixed forms included, so a changed letter here makes the
// lookup miss the value.
constexpr AdKey kAdKeys[] = {
    {"AndriodAppId", "gp-app"},          {"IosAppId", "ios-app"},
    {"AndriodBanner", "gp-banner"},      {"IosBanner", "ios-banner"},
    {"AndriodInterstitial", "gp-inter"}, {"IosInterstitial", "ios-inter"},
    {"AndroidRewarded", "gp-rewarded"},  {"IosRewarded", "ios-rewarded"},
    {"Andriod_UAds", "u-gp-1"},          {"Ios_UAds", "u-ios-1"},
};
constexpr const char* kRateLink = "https://play.example/details?id=my.game";

// Reads PlayerPrefs rather than the component, so it proves what was really stored. The rate link
// is checked apart because it has no row in the table.
void ExpectAllKeysServed() {
  for (const AdKey& k : kAdKeys) EXPECT_EQ(GetString(k.key), k.served) << k.key;
  EXPECT_EQ(GetString("RateURL"), kRateLink);
}

class VEP_AdsTest : public PromoFixture {};

TEST_F(VEP_AdsTest, FirstRunWaitsForTheChainThenStoresTheKeysAndSwitchesTheAdsOn) {
  cc::Log::Capture log;
  BootPromo();
  // One frame runs Start while the downloads are still under way, which is the state the next
  // three checks need.
  RunFrames(1);
  EXPECT_EQ(flow::keys::Initiilzed.Get(), 0);
  EXPECT_FALSE(adsObject()->activeSelf()) << "no ads before the ids are stored";
  EXPECT_FALSE(cc::PlayerPrefs::HasKey(flow::keys::AndriodInterstitial.name));

  // The ads object becoming active is the signal that the keys are in place, so everything below
  // may read them without waiting again.
  ASSERT_TRUE(RunUntil([&] { return adsObject()->activeSelf(); }));
  EXPECT_EQ(flow::keys::Initiilzed.Get(), 1);
  ExpectAllKeysServed();
  EXPECT_EQ(log.Count(LogLevel::Info, std::string("Rate Link ") + kRateLink), 1);
  ASSERT_TRUE(adsConfig()->remote_set_);
  EXPECT_EQ(adsConfig()->remote_set_->creativeGroup, "GroupA");
  EXPECT_EQ(adsConfig()->NewGameLink(), "https://play.example/details?id=racer");
  // Both objects live on through scene loads.
  EXPECT_EQ(adsConfig()->gameObject().scene(), cc::SceneManager::PersistentScene());
  EXPECT_EQ(adsObject()->scene(), cc::SceneManager::PersistentScene());
}

TEST_F(VEP_AdsTest, FirstRunWithoutNetworkLeavesTheAdsOff) {
  // Stopped before the boot so that the first download of the chain already fails.
  server.Stop();
  BootPromo();
  ASSERT_TRUE(RunChain());
  // RunChain also returns true for a chain that failed. The extra 600 frames, 10 s of game time at
  // 60 frames a second, give a late activation time to show itself.
  RunFrames(600);
  EXPECT_EQ(flow::keys::Initiilzed.Get(), 0);
  EXPECT_FALSE(adsObject()->activeSelf());
  EXPECT_FALSE(cc::PlayerPrefs::HasKey(flow::keys::RateURL.name));
  for (const AdKey& k : kAdKeys) EXPECT_FALSE(cc::PlayerPrefs::HasKey(k.key)) << k.key;
}

TEST_F(VEP_AdsTest, LaterRunWithoutNetworkFillsTheKeysFromTheFileAtOnce) {
  BootPromo();
  ASSERT_TRUE(RunUntil([&] { return adsObject()->activeSelf(); }));
  // Second launch: no server, and the keys wiped so they can only come from the file.
  engine.reset();
  server.Stop();
  // The ten ids and the rate link go, but the Initiilzed flag stays at 1. That flag is what makes
  // the second launch a later run instead of a first one.
  for (const AdKey& k : kAdKeys) cc::PlayerPrefs::DeleteKey(k.key);
  cc::PlayerPrefs::DeleteKey(flow::keys::RateURL.name);
  Launch();
  BootPromo();
  RunFrames(1);  // Start runs in the first frame
  EXPECT_TRUE(adsObject()->activeSelf());
  ExpectAllKeysServed();
  // With the server down this run's chain ends in failure. The checks are repeated after it to
  // show that a failed refresh neither clears the keys nor switches the ads off.
  ASSERT_TRUE(RunChain());
  EXPECT_EQ(library()->isInitializing, "false");
  EXPECT_TRUE(adsObject()->activeSelf());
  ExpectAllKeysServed();
}

TEST_F(VEP_AdsTest, LaterRunTakesTheKeysFromThePreviousFileNotThisRunsDownload) {
  BootPromo();
  ASSERT_TRUE(RunUntil([&] { return adsObject()->activeSelf(); }));
  engine.reset();
  std::string changed = StandardRemoteSettings();
  // The 8 is the length of "gp-inter", so the whole id is swapped and the text around it stays
  // valid JSON.
  changed.replace(changed.find("gp-inter"), 8, "gp-inter-2");
  server.Serve("/remote/My_Game.txt", changed);
  Launch();
  BootPromo();
  // By the end of the chain the new id is in the settings file, but Start had already copied the
  // old file's id into PlayerPrefs. The third launch below is the first to read the new one.
  ASSERT_TRUE(RunChain());
  EXPECT_EQ(GetString("AndriodInterstitial"), "gp-inter") << "refreshed only at the next start";
  engine.reset();
  Launch();
  BootPromo();
  RunFrames(1);
  EXPECT_EQ(GetString("AndriodInterstitial"), "gp-inter-2");
}

TEST_F(VEP_AdsTest, LaterRunWithoutAFileKeepsTheStoredKeys) {
  BootPromo();
  ASSERT_TRUE(RunUntil([&] { return adsObject()->activeSelf(); }));
  engine.reset();
  server.Stop();
  // Only the file is removed. The flag and the keys from the first launch stay in PlayerPrefs, and
  // those are the values that must survive.
  std::filesystem::remove(dataDir / "VEP_SettingsFile.vep");
  Launch();
  cc::Log::Capture log;
  BootPromo();
  RunFrames(1);
  EXPECT_EQ(log.Count(LogLevel::Info, "VEP SDK not initialize"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "the ad keys keep their values"), 1);
  ExpectAllKeysServed();
  EXPECT_TRUE(adsObject()->activeSelf());
}

TEST_F(VEP_AdsTest, LaterRunWithADamagedFileReadsItAsAbsent) {
  BootPromo();
  ASSERT_TRUE(RunUntil([&] { return adsObject()->activeSelf(); }));
  engine.reset();
  server.Stop();
  // Forty bytes keep the signature and version at the front but lose the checksum at the end, so
  // the file still starts like a good one.
  std::filesystem::resize_file(dataDir / "VEP_SettingsFile.vep", 40);
  Launch();
  cc::Log::Capture log;
  BootPromo();
  RunFrames(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Ignoring the settings file"), 1);
  ExpectAllKeysServed();
}

TEST_F(VEP_AdsTest, ShowNewGameAdWaitsForTheLibrary) {
  BootPromo();
  // The list of opened links is shared by the whole process and may hold entries from earlier
  // tests, so growth is compared, not the absolute size.
  auto before = cc::Application::OpenedURLs().size();
  adsConfig()->ShowNewGameAd();
  EXPECT_EQ(cc::Application::OpenedURLs().size(), before);
  ASSERT_TRUE(RunChain());
  adsConfig()->ShowNewGameAd();
  ASSERT_EQ(cc::Application::OpenedURLs().size(), before + 1);
  EXPECT_EQ(cc::Application::OpenedURLs().back(), "https://play.example/details?id=racer");
}

}  // namespace
}  // namespace promo_test
