#pragma once
// One engine, one data folder with its store, and a local server serving the three remote
// documents of a game called "My Game"; tests change the documents before booting.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "PromoServer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "promo/VEP_Ads.h"
#include "promo/vep/VEP_Settings.h"

namespace promo_test {

class PromoFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Registers the library settings for "My Game" pointing at the local server.
  void UseGameName(const std::string& gameName);
  /// Serves the standard documents: remote settings naming group "GroupA", the group
  /// promoting "Racer" and "Flyer" on Google Play, the apps list with those two and
  /// "My Game", one 2x2 picture per promoted game.
  void ServeStandardDocuments();
  void ServeCreativeGroup(const std::string& json) { server.Serve("/creatives/GroupA.txt", json); }
  void ServeAppsList(const std::string& json) { server.Serve("/apps/AppsList.txt", json); }

  /// A fresh engine (the previous one, if any, is destroyed first: a new launch).
  void Launch();
  /// Builds the boot scene's "VEP_Manager" inactive with both components, then activates
  /// it as the consent screen does.
  void BootPromo();

  /// Steps frames of 1/60 s game time until `done` or the real-time limit.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(10));
  void RunFrames(int frames);
  /// Runs frames until the chain ended (either way).
  bool RunChain();

  vep::VEP_Settings* library() { return libraryRef.Get(); }
  VEP_Ads* adsConfig() { return adsRef.Get(); }
  cc::GameObject* adsObject() { return adsObjectRef.Get(); }

  std::filesystem::path dataDir;
  PromoServer server;
  std::unique_ptr<cc::Engine> engine;
  cc::Ref<vep::VEP_Settings> libraryRef;
  cc::Ref<VEP_Ads> adsRef;
  cc::Ref<cc::GameObject> adsObjectRef;
};

/// The standard remote settings document (all thirteen ids distinct).
std::string StandardRemoteSettings();

}  // namespace promo_test
