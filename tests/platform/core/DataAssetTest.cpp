// Authored data files: loading by name into a record, sharing, writing for tools, and the
// one-line failures that leave the game running on defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/DataAsset.h"
#include "support/GameHarness.h"

namespace cc {

// A record of the kinds of field authored data holds.
struct TuningTable {
  std::string title;
  int laps = 1;
  Vec3 spawn{0, 0, 0};
  Quat facing{1, 0, 0, 0};
  Color paint = Color::White();
  std::vector<float> gears;
};

void from_json(const nlohmann::json& j, TuningTable& t) {
  TuningTable defaults;
  t.title = j.value("title", defaults.title);
  t.laps = j.value("laps", defaults.laps);
  t.spawn = j.value("spawn", defaults.spawn);
  t.facing = j.value("facing", defaults.facing);
  t.paint = j.value("paint", defaults.paint);
  t.gears = j.value("gears", defaults.gears);
}

void to_json(nlohmann::json& j, const TuningTable& t) {
  j = {{"title", t.title}, {"laps", t.laps}, {"spawn", t.spawn},
       {"facing", t.facing}, {"paint", t.paint}, {"gears", t.gears}};
}

// Another record, to load a name as the wrong type.
struct Other {
  int value = 7;
};
void from_json(const nlohmann::json& j, Other& o) { o.value = j.value("value", 7); }
void to_json(nlohmann::json& j, const Other& o) { j = {{"value", o.value}}; }

}  // namespace cc

CC_DATA_ASSET(cc::TuningTable)
CC_DATA_ASSET(cc::Other)

namespace cc {
namespace {

class DataAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    previousAssets = Application::assetsPath();
    folder = test::MakeTempDir("crashcourse-data");
    Application::SetAssetsPath(folder);
    Resources::UnloadAllData();
  }
  void TearDown() override {
    Resources::UnloadAllData();
    Application::SetAssetsPath(previousAssets);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::path path = folder + "/data/" + name + ".json";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  std::string previousAssets;
  std::string folder;
};

TEST_F(DataAssetTest, SavedRecordLoadsBackAndIsSharedByEveryHolder) {
  TuningTable table;
  table.title = "Harbour sprint";
  table.laps = 3;
  table.spawn = {1.5f, 0, -20};
  table.facing = Euler({0, 90, 0});
  table.paint = {0.2f, 0.4f, 0.6f, 0.5f};
  table.gears = {3.2f, 2.1f, 1.4f};
  ASSERT_TRUE(Resources::SaveData("tracks/harbour", table));
  EXPECT_TRUE(std::filesystem::exists(folder + "/data/tracks/harbour.json"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/data/tracks/harbour.json.tmp"));

  Log::Capture log;
  std::shared_ptr<TuningTable> loaded = Resources::LoadData<TuningTable>("tracks/harbour");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->title, "Harbour sprint");
  EXPECT_EQ(loaded->laps, 3);
  EXPECT_EQ(loaded->spawn, table.spawn);
  EXPECT_NEAR(glm::dot(loaded->facing, table.facing), 1.0f, 1e-5f);
  EXPECT_EQ(loaded->paint, table.paint);
  EXPECT_EQ(loaded->gears, table.gears);
  EXPECT_TRUE(log.Lines().empty());

  // One record per name: a change by one holder is seen by the next loader.
  loaded->laps = 5;
  EXPECT_EQ(Resources::LoadData<TuningTable>("tracks/harbour").get(), loaded.get());
  EXPECT_EQ(Resources::LoadData<TuningTable>("tracks/harbour")->laps, 5);

  // A tool that saves new values updates the loaded record too.
  table.laps = 9;
  ASSERT_TRUE(Resources::SaveData("tracks/harbour", table));
  EXPECT_EQ(loaded->laps, 9);
  Resources::UnloadAllData();
  EXPECT_EQ(Resources::LoadData<TuningTable>("tracks/harbour")->laps, 9);
}

TEST_F(DataAssetTest, BrokenFilesLogOneLineAndGiveDefaults) {
  struct Case {
    const char* name;
    const char* file;  // null: no file
    const char* error;
  } cases[] = {
      {"missing", nullptr, "Data asset \"missing\" not found at"},
      {"truncated", "{\"title\": \"x\", \"laps\": 3", "Data asset \"truncated\" is not valid JSON"},
      {"notjson", "laps = 3", "Data asset \"notjson\" is not valid JSON"},
      {"wrongtype", "{\"laps\": \"three\"}", "Data asset \"wrongtype\" has a bad field"},
      {"shortvector", "{\"spawn\": [1, 2]}", "expected [x, y, z], found [1,2]"},
      {"badcolour", "{\"paint\": \"red\"}", "expected [r, g, b] or [r, g, b, a]"},
      {"../outside", nullptr, "Data asset name \"../outside\" is refused"},
      {"a/../../b", nullptr, "is refused"},
      {"/etc/passwd", nullptr, "is refused"},
      {"a//b", nullptr, "is refused"},
      {"", nullptr, "is refused"},
  };
  // A file outside the data folder that a refused name would otherwise reach.
  std::ofstream(folder + "/outside.json") << "{\"laps\": 42}";
  for (const Case& c : cases) {
    if (c.file) WriteFile(c.name, c.file);
    Log::Capture log;
    std::shared_ptr<TuningTable> table = Resources::LoadData<TuningTable>(c.name);
    ASSERT_TRUE(table) << c.name;
    EXPECT_EQ(table->laps, 1) << c.name;
    EXPECT_EQ(table->title, "") << c.name;
    ASSERT_EQ(log.Lines().size(), 1u) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << c.name << ": " << log.Lines()[0].text;
    // Loading again does not repeat the complaint for a file it has already read.
    log.Clear();
    (void)Resources::LoadData<TuningTable>(c.name);
    if (!Resources::DataPath(c.name).empty()) {
      EXPECT_TRUE(log.Lines().empty()) << c.name;
    }
  }
}

TEST_F(DataAssetTest, AbsentFieldsKeepTheirDefaults) {
  WriteFile("partial", "{\"laps\": 4}");
  auto table = Resources::LoadData<TuningTable>("partial");
  EXPECT_EQ(table->laps, 4);
  EXPECT_EQ(table->paint, Color::White());
  EXPECT_TRUE(table->gears.empty());
}

TEST_F(DataAssetTest, ANameLoadedAsOneTypeIsNotHandedOutAsAnother) {
  WriteFile("shared", "{\"laps\": 2, \"value\": 3}");
  EXPECT_EQ(Resources::LoadData<TuningTable>("shared")->laps, 2);
  Log::Capture log;
  EXPECT_EQ(Resources::LoadData<Other>("shared")->value, 7);
  EXPECT_EQ(log.Count(LogLevel::Error, "already loaded as another record type"), 1);
}

TEST_F(DataAssetTest, WritesThatCannotHappenReportFailure) {
  Log::Capture log;
  EXPECT_FALSE(Resources::SaveData("../escape", TuningTable{}));
  EXPECT_FALSE(std::filesystem::exists(folder + "/escape.json"));
  EXPECT_EQ(log.Count(LogLevel::Error, "is refused"), 1);

  // The data folder's place is taken by a file: nothing can be written under it.
  std::ofstream(folder + "/data") << "not a folder";
  EXPECT_FALSE(Resources::SaveData("blocked", TuningTable{}));
  EXPECT_EQ(log.Count(LogLevel::Error, "Data asset \"blocked\" could not be written"), 1);

  TuningTable bad;
  bad.title = "\xff\xfe";  // not UTF-8: JSON cannot hold it
  std::filesystem::remove(folder + "/data");
  EXPECT_FALSE(Resources::SaveData("badtext", bad));
  EXPECT_EQ(log.Count(LogLevel::Error, "could not be turned into JSON"), 1);
  EXPECT_FALSE(std::filesystem::exists(folder + "/data/badtext.json"));
}

}  // namespace
}  // namespace cc
