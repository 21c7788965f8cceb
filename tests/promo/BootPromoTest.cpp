// The promotion objects in the real boot scene: off until consent, then the chain runs and
// the ad configuration lands in the store; the next launch switches the ads on at once.
#include <gtest/gtest.h>

#include "flow/Keys.h"
#include "flow/Tags.h"
#include "support/GameHarness.h"
#include "PromoServer.h"
#include "platform/core/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "promo/PromoSetup.h"
#include "promo/VEP_Ads.h"
#include "promo/vep/VEP_Settings.h"

namespace promo_test {
namespace {

class BootPromoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Serve("/remote/My_Game.txt", R"({"admobGPInterstitial": "gp-inter", "creativeGroup": "G"})");
    server.Serve("/creatives/G.txt", R"({"appNames_GP": ["Racer"]})");
    server.Serve("/apps/AppsList.txt", R"({"gameList": [
        {"name": "My Game", "playStoreLink": "https://play.example/mine"},
        {"name": "Racer", "playStoreLink": "https://play.example/racer"}]})");
    auto settings = std::make_shared<vep::VEP_Settings_Data>();
    settings->gameName = "My Game";
    settings->urlRemoteSettings = server.Url("/remote/");
    settings->urlCreativesGroups = server.Url("/creatives/");
    settings->urlllApps = server.Url("/apps/AppsList.txt");
    cc::Resources::RegisterAsset(vep::VEP_Settings::kSettingsAsset, settings);
  }

  // The boot scene's manager, with the promotion components (added here until the scene
  // carries them itself).
  static cc::GameObject* Manager(cc::test::GameHarness& game) {
    cc::GameObject* manager = game.Find("VEP_Manager");
    if (manager && !manager->GetComponent<VEP_Ads>()) promo::AttachPromoObjects(*manager);
    return manager;
  }

  PromoServer server;
};

TEST_F(BootPromoTest, ConsentStartsTheChainAndTheNextLaunchUsesTheFile) {
  cc::test::GameHarness game;
  cc::GameObject* manager = Manager(game);
  ASSERT_TRUE(manager);
  game.Frames(30);
  EXPECT_FALSE(manager->activeSelf()) << "nothing is downloaded before consent";
  EXPECT_TRUE(server.Requests().empty());

  ASSERT_TRUE(game.Press(flow::names::kConsentAccept));
  ASSERT_TRUE(game.RunUntil([] { return flow::keys::Initiilzed.Get() == 1; }, 10));
  game.Frames(2);
  EXPECT_EQ(flow::keys::AndriodInterstitial.Get(), "gp-inter");
  EXPECT_EQ(flow::keys::RateURL.Get(), "https://play.example/mine");
  VEP_Ads* ads = manager->GetComponent<VEP_Ads>();
  ASSERT_TRUE(ads && ads->adsManager);
  EXPECT_TRUE(ads->adsManager->activeSelf());

  cc::PlayerPrefs::DeleteKey(flow::keys::AndriodInterstitial.name);
  server.Stop();
  game.Relaunch();
  Manager(game);
  ASSERT_TRUE(game.RunUntil([] { return cc::PlayerPrefs::HasKey(flow::keys::AndriodInterstitial.name); }, 10));
  EXPECT_EQ(flow::keys::AndriodInterstitial.Get(), "gp-inter");
}

}  // namespace
}  // namespace promo_test
