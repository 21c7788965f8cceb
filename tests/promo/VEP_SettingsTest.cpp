// The cross-promotion library against a local server: the download chain and its failures,
// targeting, the creative cache and its rotation, and the link queries.
#include "flow/Keys.h"
#include "promo/vep/VEP_Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PromoFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Image.h"
#include "platform/net/WebRequest.h"
#include "platform/store/PlayerPrefs.h"
#include "promo/vep/VEP_Ads.h"

namespace promo_test {
namespace {

using cc::LogLevel;

// Builds an apps list from names and their picture addresses. The parts are pasted in without
// escaping, so they must not hold quotes or backslashes. The app store link is left empty and the
// play store link ends with the name.
std::string AppsListJson(const std::vector<std::pair<std::string, std::vector<std::string>>>& apps) {
  std::string json = R"({"gameList": [)";
  for (size_t i = 0; i < apps.size(); ++i) {
    if (i) json += ",";
    json += R"({"name": ")" + apps[i].first + R"(", "playStoreLink": "https://play.example/)" +
            apps[i].first + R"(", "appStoreLink": "", "imageUrls": [)";
    for (size_t k = 0; k < apps[i].second.size(); ++k)
      json += (k ? ",\"" : "\"") + apps[i].second[k] + "\"";
    json += "]}";
  }
  return json + "]}";
}

// A test prepares the server's replies first, then calls BootPromo, then RunChain to reach the end
// of the downloads, and RunUntil for what the cache loop does afterwards. Replies set later than
// the boot may miss the request they are meant for.
class VEP_SettingsTest : public PromoFixture {};

TEST_F(VEP_SettingsTest, FullChainDownloadsTheThreeDocumentsInOrderAndSavesTheFile) {
  cc::Log::Capture log;
  BootPromo();
  ASSERT_TRUE(RunChain());
  vep::VEP_Settings& lib = *library();
  EXPECT_TRUE(lib.isInitialized);
  // A text with three states in these tests: "none" while no chain has started, "true" after
  // success and "false" after a failure.
  EXPECT_EQ(lib.isInitializing, "true");
  // After success error_ still holds the name of the last document, so a text in it does not by
  // itself mean failure. The two flags above decide that.
  EXPECT_EQ(lib.error_, "AppsList");
  // A game name with a space fetches the file with an underscore in its place.
  std::vector<std::string> expected = {"/remote/My_Game.txt", "/creatives/GroupA.txt",
                                       "/apps/AppsList.txt"};
  std::vector<std::string> requests = server.Requests();
  // The cache loop may already have asked for a picture, so just the first three requests are
  // compared. The minimum stops resize from padding a shorter list with empty paths.
  requests.resize(std::min(requests.size(), size_t{3}));
  EXPECT_EQ(requests, expected);

  const vep::VEP_Data& data = lib.vEP_Data_;
  EXPECT_EQ(data.remoteSettings_VEP.uAdsIOSGameID, "u-ios-1");
  EXPECT_EQ(data.remoteSettings_VEP.uAdsGPGameID, "u-gp-1");
  EXPECT_EQ(data.remoteSettings_VEP.admobGPInterstitial, "gp-inter");
  EXPECT_EQ(data.remoteSettings_VEP.creativeGroup, "GroupA");
  EXPECT_EQ(data.creativeGroup.appNames_GP, (std::vector<std::string>{"Racer", "Flyer"}));
  ASSERT_EQ(data.appsList.gameList.size(), 3u);
  EXPECT_EQ(data.appsList.gameList[1].name, "Racer");

  std::optional<vep::VEP_Data> saved = vep::VEP_Ads::GetData();
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, data);
  // What the library holds as loaded file data must match what a fresh read from disk gives, and
  // both must equal the downloaded record.
  EXPECT_EQ(lib.file_Data_Loaded, saved);
  EXPECT_EQ(lib.GetRemoteSettings(), data.remoteSettings_VEP);
  EXPECT_EQ(lib.GetRateGameLink(), "https://play.example/details?id=my.game");
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(VEP_SettingsTest, CacheFillsEveryThreeSecondsAndRotatesBetweenTwoGames) {
  BootPromo();
  ASSERT_TRUE(RunChain());
  vep::VEP_Settings& lib = *library();
  // The rotation key after each turn (one turn at once, then one per 3 s of game time).
  std::vector<int> indexAfterTurn;
  // The first turn has already run when RunChain returns, so its result is recorded here; the loop
  // below would see no change for it.
  int last = flow::keys::lastAdLoaded_Vep.Get();
  indexAfterTurn.push_back(last);
  ASSERT_TRUE(RunUntil([&] {
    int k = flow::keys::lastAdLoaded_Vep.Get();
    // A turn is noticed by a change of the key. That works because with two games each turn moves
    // the index, between 0 and 1; with a single game it would stay 0 and nothing would be
    // recorded.
    if (k != last) indexAfterTurn.push_back(last = k);
    return lib.iconCached_Ads.size() >= 4;
  }));
  std::vector<std::string> labels;
  for (const vep::Ad_Details_Loaded& ad : lib.iconCached_Ads) labels.push_back(ad.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Racer", "Flyer", "Racer", "Flyer"}));
  EXPECT_EQ(lib.iconCached_Ads[0].appURL, "https://play.example/details?id=racer");
  ASSERT_TRUE(lib.iconCached_Ads[1].texture);
  // The first byte of the pixel data identifies the picture, which proves that label and texture
  // belong to the same game.
  EXPECT_EQ(lib.iconCached_Ads[1].texture->rgba[0], 20);
  // The index of the next game to cache: 0, 1, 0, 1 ... so after each turn 1, 0, 1, 0.
  ASSERT_GE(indexAfterTurn.size(), 4u);
  EXPECT_EQ(std::vector<int>(indexAfterTurn.begin(), indexAfterTurn.begin() + 4),
            (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(lib.newGame, "Racer");
}

TEST_F(VEP_SettingsTest, CachePeaksAtSixAndIsToppedUpWhenCreativesAreTaken) {
  BootPromo();
  ASSERT_TRUE(RunChain());
  vep::VEP_Settings& lib = *library();
  ASSERT_TRUE(RunUntil([&] { return lib.iconCached_Ads.size() == 6; }));
  RunFrames(60 * 30);  // 30 s of game time: a full cache stays full, never above six
  // Game time advances with frames, but a download takes real time. The pause lets a request still
  // under way finish, and the ten frames let its result reach the cache if there is one.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  RunFrames(10);
  EXPECT_EQ(lib.iconCached_Ads.size(), 6u);

  // Taking a creative removes the oldest one. This call and the five in the loop empty the cache
  // of six, and the next call finds nothing.
  std::optional<vep::Ad_Details_Loaded> first = lib.GetIconGameAd();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->label, "Racer");
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(lib.GetIconGameAd());
  EXPECT_FALSE(lib.GetIconGameAd()) << "the cache is empty now";
  // The full-cache wait is 10 s; after it the loop refills one creative per 3 s.
  ASSERT_TRUE(RunUntil([&] { return lib.iconCached_Ads.size() >= 2; }));
}

TEST_F(VEP_SettingsTest, TheGameNeverPromotesItself) {
  // The game's own name stands before and after the other entry, so taking out just the first
  // match would leave one behind.
  ServeCreativeGroup(R"({"appNames_GP": ["My Game", "Racer", "My Game"]})");
  BootPromo();
  ASSERT_TRUE(RunChain());
  vep::VEP_Settings& lib = *library();
  ASSERT_TRUE(RunUntil([&] { return lib.iconCached_Ads.size() >= 3; }));
  // The filtered list stays unset until the chain has got that far, so it is checked before being
  // read.
  ASSERT_TRUE(lib.targeted_Apps);
  EXPECT_EQ(*lib.targeted_Apps, (std::vector<std::string>{"Racer"}));
  for (const auto& ad : lib.iconCached_Ads) EXPECT_EQ(ad.label, "Racer");
  EXPECT_EQ(lib.newGame, "Racer");
  EXPECT_EQ(lib.GetNewGameAdLink(), "https://play.example/details?id=racer");
}

TEST_F(VEP_SettingsTest, OnePromotedGameKeepsIndexZero) {
  ServeCreativeGroup(R"({"appNames_GP": ["Flyer"]})");
  BootPromo();
  ASSERT_TRUE(RunChain());
  vep::VEP_Settings& lib = *library();
  ASSERT_TRUE(RunUntil([&] {
    // The default of -1 tells a key that was never written from a stored 0. Before the targets are
    // known the key must be absent. After that the next index after 0 wraps back to 0, as the list
    // holds one game.
    EXPECT_EQ(cc::PlayerPrefs::GetInt(flow::keys::lastAdLoaded_Vep.name, -1), lib.targeted_Apps ? 0 : -1);
    return lib.iconCached_Ads.size() >= 3;
  }));
  for (const auto& ad : lib.iconCached_Ads) EXPECT_EQ(ad.label, "Flyer");
}

TEST_F(VEP_SettingsTest, TheLastOfSeveralImagesIsNeverShown) {
  ServeCreativeGroup(R"({"appNames_GP": ["Racer"]})");
  // The pictures are 1, 2 and 3 pixels wide, so the width of a creative tells which one it came
  // from. Of the three, just a and b may be chosen.
  ServeAppsList(AppsListJson({{"My Game", {}},
                              {"Racer", {server.Url("/img/a.png"), server.Url("/img/b.png"),
                                         server.Url("/img/c.png")}}}));
  server.Serve("/img/a.png", {200, TestPng(1, 1), "image/png"});
  server.Serve("/img/b.png", {200, TestPng(2, 2), "image/png"});
  server.Serve("/img/c.png", {200, TestPng(3, 3), "image/png"});
  BootPromo();
  ASSERT_TRUE(RunChain());
  vep::VEP_Settings& lib = *library();
  int taken = 0;
  ASSERT_TRUE(RunUntil([&] {
    // Emptying the cache on each pass keeps it from filling up to six, where the loop would pause
    // for 10 s.
    while (auto ad = lib.GetIconGameAd()) {
      EXPECT_NE(ad->texture->width, 3) << "picture c was shown";
      ++taken;
    }
    // At one creative per 3 s, with the first at once, sixteen take about 45 s of game time.
    return taken >= 16;
  }, std::chrono::seconds(20)));
  // The third picture is not even downloaded, so it is left out when the choice is made rather
  // than thrown away later.
  EXPECT_EQ(server.Count("/img/c.png"), 0);
  EXPECT_GT(server.Count("/img/a.png"), 0);
  EXPECT_GT(server.Count("/img/b.png"), 0);
}

TEST_F(VEP_SettingsTest, AFailedCreativeIsSkippedAndTheLoopGoesOn) {
  // The picture fails at three different stages: the HTTP status, the decoding of the body, and
  // the size, with a width of 3000 pixels. The last two give the same text.
  struct Case {
    const char* name;
    PromoServer::Reply racerImage;
    std::string error;
  } cases[] = {
      {"missing", {404, "gone"}, "Could not download creative HTTP error 404"},
      {"not a picture", {200, "<html>", "image/png"}, "Texture is null"},
      {"too large", {200, TestPng(3000, 1), "image/png"}, "Texture is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Serve("/img/racer.png", c.racerImage);
    // Clears the rotation index along with everything else, so each case begins with Racer, the
    // game whose picture is broken.
    cc::PlayerPrefs::DeleteAll();
    Launch();
    cc::Log::Capture log;
    BootPromo();
    ASSERT_TRUE(RunChain());
    vep::VEP_Settings& lib = *library();
    // The games still alternate, so two creatives from Flyer mean that Racer's turn came first and
    // failed each time: four turns for two entries.
    ASSERT_TRUE(RunUntil([&] { return lib.iconCached_Ads.size() >= 2; }));
    // A later success does not clear error_, so the text of Racer's failure is still there after
    // Flyer has been cached.
    EXPECT_EQ(lib.error_, c.error);
    // Racer comes up more than once and logs each failure, so the number of lines is a minimum.
    EXPECT_GE(log.Count(LogLevel::Error, c.error), 1);
    for (const auto& ad : lib.iconCached_Ads) EXPECT_EQ(ad.label, "Flyer");
    server.Serve("/img/racer.png", {200, TestPng(2, 2, 10), "image/png"});
    engine.reset();
  }
}

// One way to break the chain and what must be left of it. The last field is the position of the
// broken document in the chain: a failing creative group is the second download, so two requests
// are made and the apps list is not asked for.
struct ChainFailure {
  const char* name;
  const char* path;  // the document to break
  PromoServer::Reply reply;
  std::string error;  // error_ after the chain; "" = download error built from the response
  const char* document;
  int documentsRequested;
};

TEST_F(VEP_SettingsTest, DownloadAndParseFailuresGiveTheirTextAndStopTheChain) {
  // An object with nothing but spaces inside is valid JSON, so this reply of 1100000 bytes can be
  // refused for its size alone.
  std::string huge(1100000, ' ');
  huge[0] = '{';
  huge.back() = '}';
  ChainFailure cases[] = {
      {"settings missing", "/remote/My_Game.txt", {404, "no"}, "", "AppRemoteSettings", 1},
      {"group server error", "/creatives/GroupA.txt", {500, "oops"}, "", "CreativeGroup", 2},
      {"apps list missing", "/apps/AppsList.txt", {404, "no"}, "", "AppsList", 3},
      {"settings too large", "/remote/My_Game.txt", {200, huge}, "", "AppRemoteSettings", 1},
      {"apps list too slow", "/apps/AppsList.txt", {200, "{}", "text/plain", 1500}, "", "AppsList", 3},
      {"settings not JSON", "/remote/My_Game.txt", {200, "<html>"}, "Could not parse config file", nullptr, 1},
      {"settings id a number", "/remote/My_Game.txt", {200, R"({"admobGPAppID": 7})"},
       "Could not parse config file", nullptr, 1},
      {"group truncated", "/creatives/GroupA.txt", {200, R"({"appNames_GP": ["Racer")"},
       "Could not parse config file", nullptr, 2},
      {"group list not a list", "/creatives/GroupA.txt", {200, R"({"appNames_GP": "Racer"})"},
       "Could not parse config file", nullptr, 2},
      {"apps list an array", "/apps/AppsList.txt", {200, "[]"}, "Could not parse config file", nullptr, 3},
      {"apps entry not an object", "/apps/AppsList.txt", {200, R"({"gameList": [1]})"},
       "Could not parse config file", nullptr, 3},
  };
  cc::WebSettings quick = cc::WebRequest::DefaultSettings();
  // The slow reply waits 1500 ms, well past this limit of 300 ms. The setting applies to the whole
  // process, which is why the end of the test puts the defaults back.
  quick.totalTimeoutMs = 300;
  cc::WebRequest::SetDefaultSettings(quick);
  for (const ChainFailure& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings back the document the previous case broke. It has to come before the next line, or it
    // would undo this case's own failure.
    ServeStandardDocuments();
    server.Serve(c.path, c.reply);
    // Removed before the run, so that finding no file afterwards proves this failed chain wrote
    // none.
    std::filesystem::remove(dataDir / "VEP_SettingsFile.vep");
    // The server keeps its record over all cases, so the requests of one case are counted as a
    // difference.
    size_t before = server.Requests().size();
    Launch();
    cc::Log::Capture log;
    BootPromo();
    ASSERT_TRUE(RunChain());
    vep::VEP_Settings& lib = *library();
    EXPECT_EQ(lib.isInitializing, "false");
    EXPECT_FALSE(lib.isInitialized);
    if (c.error.empty()) {
      std::string prefix = std::string("Could not download file: ") + c.document;
      EXPECT_EQ(lib.error_.rfind(prefix, 0), 0u) << lib.error_;
      EXPECT_GT(lib.error_.size(), prefix.size()) << "the transfer's own error follows";
    } else {
      EXPECT_EQ(lib.error_, c.error);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, lib.error_), 1);
    // At 60 frames a second this is a little over 3 s of game time, longer than one cache turn, so
    // a loop started by mistake would have made a request.
    RunFrames(200);  // nothing more happens: no retry, no cache loop
    EXPECT_EQ(server.Requests().size() - before, static_cast<size_t>(c.documentsRequested));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "VEP_SettingsFile.vep"));
    EXPECT_TRUE(lib.iconCached_Ads.empty());
    EXPECT_EQ(lib.GetNewGameAdLink(), "");
  }
  cc::WebRequest::SetDefaultSettings(cc::WebSettings{});
}

TEST_F(VEP_SettingsTest, NoServerAtAllIsADownloadError) {
  server.Stop();
  BootPromo();
  ASSERT_TRUE(RunChain());
  EXPECT_EQ(library()->error_.rfind("Could not download file: AppRemoteSettings", 0), 0u);
  // The transfer's own message is passed on and names the host that could not be reached.
  EXPECT_NE(library()->error_.find("127.0.0.1"), std::string::npos) << library()->error_;
}

TEST_F(VEP_SettingsTest, FileThatCannotBeSavedFailsTheChain) {
  std::filesystem::create_directories(dataDir / "VEP_SettingsFile.vep.tmp");  // blocks the write
  cc::Log::Capture log;
  BootPromo();
  ASSERT_TRUE(RunChain());
  // All three downloads worked, but a failed save ends with the same text as a document that
  // cannot be parsed. The line in the log tells the two apart.
  EXPECT_EQ(library()->error_, "Could not parse config file");
  EXPECT_FALSE(library()->isInitialized);
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not write the settings file"), 1);
}

TEST_F(VEP_SettingsTest, MissingGameNameDownloadsNothingButAnEarlierFileStillServes) {
  // Saved before the boot, this plays the part of a file left by an earlier launch.
  vep::VEP_Data earlier;
  earlier.remoteSettings_VEP.admobGPAppID = "from-last-run";
  ASSERT_TRUE(vep::VEP_Ads::SaveVEP_DataFile(earlier));
  UseGameName("");
  cc::Log::Capture log;
  BootPromo();
  // With no game name the chain never starts, so there is no end to wait for. Two seconds of
  // frames give a stray request time to appear.
  RunFrames(120);
  EXPECT_EQ(log.Count(LogLevel::Error, "Game Name Is missing"), 1);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(library()->isInitializing, "none");
  std::optional<vep::RemoteSettings_VEP> settings = library()->GetRemoteSettings();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->admobGPAppID, "from-last-run");
}

TEST_F(VEP_SettingsTest, WithoutChainOrFileThereAreNoSettings) {
  server.Stop();
  cc::Log::Capture log;
  BootPromo();
  ASSERT_TRUE(RunChain());
  // With neither a finished chain nor a file there is nothing to return. The caller gets an empty
  // result and an info line, not a record full of empty ids.
  EXPECT_FALSE(library()->GetRemoteSettings());
  EXPECT_EQ(log.Count(LogLevel::Info, "VEP SDK not initialize"), 1);
}

TEST_F(VEP_SettingsTest, LinksWaitForTheFirstCacheTurn) {
  BootPromo();
  vep::VEP_Settings& lib = *library();
  const std::string racer = "https://play.example/details?id=racer";
  // Counts how often this one link was opened. The list belongs to the whole process, so the test
  // compares with the count taken before instead of expecting an exact number.
  auto opened = [&] {
    const auto& urls = cc::Application::OpenedURLs();
    return std::count(urls.begin(), urls.end(), racer);
  };
  auto openedBefore = opened();
  // No game has been picked yet, so the link is an empty text, and the show call below must do
  // nothing rather than open an empty address.
  EXPECT_EQ(lib.GetNewGameAdLink(), "");
  lib.ShowNewGameAd();
  EXPECT_EQ(opened(), openedBefore);
  // The first cache turn happens before RunChain returns, and that turn picks the game the link
  // belongs to.
  ASSERT_TRUE(RunChain());
  EXPECT_EQ(lib.GetNewGameAdLink(), racer);
  lib.ShowNewGameAd();
  EXPECT_EQ(opened(), openedBefore + 1);
  EXPECT_EQ(lib.GetGameName(), "My Game");
}

TEST_F(VEP_SettingsTest, AnOutOfRangeRotationIndexStartsOver) {
  // With two games the valid indexes are 0 and 1. Both a value past the end and a negative one
  // must lead back to 0, which is Racer, instead of being used to read the list.
  for (int stored : {7, -3}) {
    SCOPED_TRACE(stored);
    // Stored before the launch, and stored again on the second pass because the first run has
    // moved the index on.
    flow::keys::lastAdLoaded_Vep.Set(stored);
    Launch();
    BootPromo();
    ASSERT_TRUE(RunChain());
    ASSERT_TRUE(RunUntil([&] { return !library()->iconCached_Ads.empty(); }));
    EXPECT_EQ(library()->iconCached_Ads.front().label, "Racer");
  }
}

TEST(VEP_SettingsUrlTest, NamesBecomeFileNamesUnderTheBaseAddress) {
  // Each space becomes one underscore, so two in a row give two. What is still not allowed in a
  // path is then encoded byte by byte: the last name ends in a letter of two UTF-8 bytes, which
  // gives %C3%A9.
  struct Case {
    const char* name;
    const char* url;
  } cases[] = {
      {"My Game", "https://h/r/My_Game.txt"},
      {"Crash  Course 2", "https://h/r/Crash__Course_2.txt"},
      {"Plain", "https://h/r/Plain.txt"},
      {"a?b#c%d", "https://h/r/a%3Fb%23c%25d.txt"},
      {"Caf\xc3\xa9", "https://h/r/Caf%C3%A9.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vep::VEP_Settings::RemoteSettingsUrl("https://h/r/", c.name), c.url) << c.name;
}

// Downloaded names become one path segment under their base address, whatever they hold.
TEST(VEP_SettingsPaths, AGroupNameStaysOneSegmentUnderItsBase) {
  const std::string base = "https://cdn.example/creatives/";
  // Here a space becomes %20 and not an underscore as in a game name. A slash or backslash inside
  // a name is encoded, so it opens no new folder. A name is refused when a part between such
  // separators is exactly "." or "..", while "..x" and "v1.2" are ordinary names.
  struct Case {
    const char* group;
    const char* url;  // nullptr: refused
  } cases[] = {
      {"GroupA", "https://cdn.example/creatives/GroupA.txt"},
      {"Group A", "https://cdn.example/creatives/Group%20A.txt"},
      {"a/b", "https://cdn.example/creatives/a%2Fb.txt"},
      {"a\\b", "https://cdn.example/creatives/a%5Cb.txt"},
      {"x?y#z%", "https://cdn.example/creatives/x%3Fy%23z%25.txt"},
      {"..x", "https://cdn.example/creatives/..x.txt"},
      {"v1.2", "https://cdn.example/creatives/v1.2.txt"},
      {"../../../../secret/x", nullptr},
      {"..", nullptr},
      {".", nullptr},
      {"a/./b", nullptr},
      {"a/..", nullptr},
      {"..\\secret", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> url = vep::VEP_Settings::CreativeGroupUrl(base, c.group);
    // The refused branch reads *url just for its failure message, which is built when a value is
    // present.
    if (c.url)
      EXPECT_EQ(url, std::optional<std::string>(c.url)) << c.group;
    else
      EXPECT_FALSE(url) << c.group << " gave " << *url;
  }
}

// A remote settings document naming a group outside the creatives folder stops the chain
// before anything else is asked of the server.
TEST_F(VEP_SettingsTest, AGroupNameThatLeavesItsFolderStopsTheChain) {
  std::string settings = StandardRemoteSettings();
  const std::string from = "\"GroupA\"";
  // Without this check a missing name would make the replace below throw instead of failing with a
  // clear message.
  ASSERT_NE(settings.find(from), std::string::npos);
  // The quotes are part of both texts, so the whole JSON value is swapped and the document stays
  // readable. The chain must then stop because of the name, not because of the syntax.
  settings.replace(settings.find(from), from.size(), "\"../../../../secret/x\"");
  server.Serve("/remote/My_Game.txt", settings);
  cc::Log::Capture log;
  BootPromo();
  ASSERT_TRUE(RunChain());
  EXPECT_EQ(library()->isInitializing, "false");
  EXPECT_EQ(library()->error_, "Could not parse config file");
  // The complete list of requests is compared: neither the group nor the apps list may be asked
  // for once the name is refused.
  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/remote/My_Game.txt"});
  EXPECT_EQ(log.Count(LogLevel::Error, "is not a file name"), 1);
}

}  // namespace
}  // namespace promo_test
