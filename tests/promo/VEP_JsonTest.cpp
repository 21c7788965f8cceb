// Reading the remote documents and the promotion settings file.
#include "promo/vep/VEP_Json.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/net/WebRequest.h"
#include "promo/PromoSetup.h"
#include "promo/vep/VEP_Settings.h"

namespace promo_test {
namespace {

using cc::LogLevel;

TEST(VEP_JsonTest, DocumentsReadByKeyIgnoringUnknownKeysAndNulls) {
  vep::RemoteSettings_VEP settings;
  std::string why;
  ASSERT_TRUE(vep::ParseRemoteSettings(
      R"({"uAdsIOSGameID": "1", "uAdsGPGameID": "2", "admobGPBanner": "b",
          "admobIOSNative": null, "creativeGroup": "G", "unknown": [1, {"x": 2}]})",
      settings, &why))
      << why;
  EXPECT_EQ(settings.uAdsIOSGameID, "1");
  EXPECT_EQ(settings.uAdsGPGameID, "2");
  EXPECT_EQ(settings.admobGPBanner, "b");
  // For a text field null counts as missing. Inside a list of names it is an error instead, as the
  // [null] case of the next test shows.
  EXPECT_EQ(settings.admobIOSNative, "");
  EXPECT_EQ(settings.admobGPAppID, "") << "a missing key stays empty";
  EXPECT_EQ(settings.creativeGroup, "G");

  vep::CreativeGroup group;
  // Order and repeats are part of the data: "b" appears twice and must come back twice, in the
  // same places.
  ASSERT_TRUE(vep::ParseCreativeGroup(R"({"appNames_IOS": ["b", "a", "b"]})", group, &why));
  EXPECT_TRUE(group.appNames_GP.empty());
  EXPECT_EQ(group.appNames_IOS, (std::vector<std::string>{"b", "a", "b"}));

  vep::AppsList apps;
  // Entry A has no links and entry B no pictures. An incomplete entry is accepted, and its missing
  // parts stay empty.
  ASSERT_TRUE(vep::ParseAppsList(
      R"({"gameList": [{"name": "A", "imageUrls": ["u1", "u2"]}, {"name": "B", "playStoreLink": "p"}]})",
      apps, &why));
  ASSERT_EQ(apps.gameList.size(), 2u);
  EXPECT_EQ(apps.gameList[0].imageUrls, (std::vector<std::string>{"u1", "u2"}));
  EXPECT_EQ(apps.gameList[1].playStoreLink, "p");
  EXPECT_TRUE(apps.gameList[1].imageUrls.empty());
}

TEST(VEP_JsonTest, MalformedDocumentsFailWithAReasonAndChangeNothing) {
  // These brackets are opened and never closed, while those in deepObject balance and sit under a
  // known key. Both must end in a normal refusal, not in a stack overflow.
  std::string deep(5000, '[');
  std::string deepObject = R"({"gameList": )" + std::string(3000, '[') + std::string(3000, ']') + "}";
  const std::string cases[] = {
      "",
      "   ",
      "not json",
      "{",
      R"({"a": })",
      "[]",
      "42",
      "\"text\"",
      "null",
      R"({"admobGPAppID": 7})",
      R"({"admobGPAppID": ["x"]})",
      R"({"appNames_GP": "Racer"})",
      R"({"appNames_GP": [1, 2]})",
      R"({"appNames_IOS": [null]})",
      R"({"gameList": {}})",
      R"({"gameList": ["A"]})",
      R"({"gameList": [{"name": 5}]})",
      R"({"gameList": [{"imageUrls": "u"}]})",
      "{\"creativeGroup\": \"\xff\xfe\"}",  // not UTF-8
      "{\"gameName\": \"a\"} trailing",
      deep,
      deepObject,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    vep::RemoteSettings_VEP settings;
    // Each record starts with a marker value. A parser that wrote into its output before it had
    // accepted the whole document would lose the marker.
    settings.admobGPAppID = "kept";
    vep::CreativeGroup group;
    group.appNames_GP = {"kept"};
    vep::AppsList apps;
    apps.gameList.push_back({"kept", "", "", {}});
    vep::VEP_Settings_Data config;
    config.gameName = "kept";
    std::string why;
    // Every text goes through all four parsers, yet unknown keys are ignored. A text such as
    // {"admobGPAppID": 7} is therefore wrong for the remote settings but may be a fine, empty
    // document for the other three.
    bool okSettings = vep::ParseRemoteSettings(text, settings, &why);
    bool okGroup = vep::ParseCreativeGroup(text, group, &why);
    bool okApps = vep::ParseAppsList(text, apps, &why);
    bool okConfig = vep::ParseVEP_Settings_Data(text, config, &why);
    // Each text is broken for at least the documents whose keys it misuses; where a parser
    // refuses it, its record is untouched.
    if (!okSettings) {
      EXPECT_EQ(settings.admobGPAppID, "kept");
    }
    if (!okGroup) {
      EXPECT_EQ(group.appNames_GP, std::vector<std::string>{"kept"});
    }
    if (!okApps) {
      EXPECT_EQ(apps.gameList.front().name, "kept");
    }
    if (!okConfig) {
      EXPECT_EQ(config.gameName, "kept");
    }
    // Which parser refuses depends on the key, so the one demand common to all cases is that at
    // least one of them does.
    EXPECT_FALSE(okSettings && okGroup && okApps && okConfig);
  }
}

TEST(VEP_JsonTest, EveryDocumentRefusesWhatIsNotAnObject) {
  // Besides other JSON types, the list holds an object with a surplus brace and a lone control
  // character. Nothing but a single complete object is accepted, whichever document is being read.
  for (const char* text : {"", "[]", "1", "true", "\"s\"", "{", "{}}", "\x01"}) {
    std::string why;
    vep::RemoteSettings_VEP s;
    vep::CreativeGroup g;
    vep::AppsList a;
    vep::VEP_Settings_Data c;
    EXPECT_FALSE(vep::ParseRemoteSettings(text, s, &why)) << text;
    EXPECT_FALSE(vep::ParseCreativeGroup(text, g, &why)) << text;
    EXPECT_FALSE(vep::ParseAppsList(text, a, &why)) << text;
    EXPECT_FALSE(vep::ParseVEP_Settings_Data(text, c, &why)) << text;
    EXPECT_FALSE(why.empty());
  }
}

// The configuration is held for the whole process, not per test, so each test sets it through
// promo and TearDown puts it back. The folder just holds the files that are read.
class PromoSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cc::Log::SetConsole(false);
    dir = std::filesystem::temp_directory_path() / ("cc_promo_setup_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // An empty path returns to the default file. This comes before the folder is deleted so that
    // the configuration does not go on naming a file that is gone.
    promo::SetPromoConfigFile("");
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is handed back.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  // Looks the settings up by asset name, as a user of the registry would. A missing asset and an
  // empty one both come back as a default record.
  static vep::VEP_Settings_Data Registered() {
    auto asset = cc::Resources::Load<vep::VEP_Settings_Data>(vep::VEP_Settings::kSettingsAsset);
    return asset ? *asset : vep::VEP_Settings_Data{};
  }
  std::filesystem::path dir;
};

TEST_F(PromoSetupTest, ConfigFileReplacesTheSettings) {
  std::string path = Write("promo.json", R"({"gameName": "Test Game",
      "urlRemoteSettings": "http://127.0.0.1:9/r/", "urlCreativesGroups": "http://127.0.0.1:9/c/",
      "urlllApps": "http://127.0.0.1:9/AppsList.txt"})");
  promo::SetPromoConfigFile(path);
  EXPECT_EQ(promo::PromoSettingsPath(), path);
  vep::VEP_Settings_Data s = Registered();
  EXPECT_EQ(s.gameName, "Test Game");
  EXPECT_EQ(s.urlRemoteSettings, "http://127.0.0.1:9/r/");
  EXPECT_EQ(s.urlCreativesGroups, "http://127.0.0.1:9/c/");
  EXPECT_EQ(s.urlllApps, "http://127.0.0.1:9/AppsList.txt");
}

TEST_F(PromoSetupTest, ABadConfigFileGivesAnErrorAndEmptySettings) {
  // The calls to Write run while the table is being built, so the files exist before the loop
  // starts. The last one is valid JSON of just over 100000 bytes, which leaves its size as the
  // reason to refuse it.
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", (dir / "absent.json").string()},
      {"not JSON", Write("bad.json", "gameName = x")},
      {"wrong type", Write("type.json", R"({"gameName": 3})")},
      {"a folder", dir.string()},
      {"too large", Write("big.json", "{\"gameName\": \"" + std::string(100000, 'x') + "\"}")},
  };
  for (const Case& c : cases) {
    // The file is read inside SetPromoConfigFile, so the capture has to start before that call.
    cc::Log::Capture log;
    promo::SetPromoConfigFile(c.path);
    EXPECT_EQ(log.Count(LogLevel::Error, "Could not read the cross-promotion settings"), 1) << c.name;
    // A failed read must leave an empty record behind, not the settings of whichever file was
    // registered before.
    EXPECT_EQ(Registered(), vep::VEP_Settings_Data{}) << c.name;
  }
}

TEST_F(PromoSetupTest, TheShippedSettingsFileNamesTheGameAndUsesHttps) {
  // The folder is set first because the empty config path on the next line falls back to a file
  // inside it.
  promo::SetPromoAssetsFolder(std::string(CC_SOURCE_DIR) + "/assets");
  promo::SetPromoConfigFile("");
  EXPECT_EQ(promo::PromoSettingsPath(), std::string(CC_SOURCE_DIR) + "/assets/promo/VEP_Settings.json");
  vep::VEP_Settings_Data s = Registered();
  EXPECT_FALSE(s.gameName.empty());
  // The first two settings are base addresses, so a file name is added to form a full one. The
  // apps list setting already is a full address.
  for (const std::string& url : {s.urlRemoteSettings + "x.txt", s.urlCreativesGroups + "x.txt", s.urlllApps}) {
    // With start position 0, rfind can match just at the beginning, which makes this a test of the
    // prefix.
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_TRUE(cc::WebRequest::IsAllowedUrl(url)) << url;
  }
  // TearDown resets the config file but not this folder, so it is put back here.
  promo::SetPromoAssetsFolder("");
}

}  // namespace
}  // namespace promo_test
