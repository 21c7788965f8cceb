#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace cc {
namespace {

namespace fs = std::filesystem;
using PlayerPrefs::ValueType;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
  }
  void TearDown() override {
    PlayerPrefs::Close();
    Log::SetConsole(true);
  }

  // Drops the cache and reads everything back from the file.
  void Reopen() {
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
  }

  fs::path StorePath() const { return folder.path / PlayerPrefs::kFileName; }

  // Files next to the store whose name starts with "prefs.sqlite.damaged-".
  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder.path)) {
      if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-"))
        found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  test::TempFolder folder;
};

TEST_F(PlayerPrefsTest, ReadsOfAbsentKeysReturnTheDefaultAndWriteNothing) {
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("TotalDrift"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("SingleDrift", 45.0f), 45.0f);
  EXPECT_EQ(PlayerPrefs::GetString("Mode"), "");
  EXPECT_EQ(PlayerPrefs::GetString("GameMode", "Button"), "Button");

  for (const char* key :
       {"Coins", "LevelComplete", "Sound", "TotalDrift", "SingleDrift", "Mode", "GameMode"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::TypeOf(key), ValueType::None) << key;
  }
  Reopen();
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  // A later read with another default sees no trace of the first one.
  EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete", 7), 7);
}

TEST_F(PlayerPrefsTest, EachKeyKeepsTheTypeOfItsLastSet) {
  PlayerPrefs::SetFloat("Levels", 1.0f);
  PlayerPrefs::SetInt("Mode", 3);
  PlayerPrefs::SetString("Mode", "Career");
  PlayerPrefs::SetString("Gems", "12");
  PlayerPrefs::SetInt("Gems", 12);

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "from the cache" : "from the file");
    EXPECT_EQ(PlayerPrefs::TypeOf("Levels"), ValueType::Float);
    EXPECT_EQ(PlayerPrefs::GetFloat("Levels"), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("Levels", -5), -5);  // a float key read as int
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Levels", "none"), "none");

    EXPECT_EQ(PlayerPrefs::TypeOf("Mode"), ValueType::String);
    EXPECT_EQ(PlayerPrefs::GetString("Mode"), "Career");
    EXPECT_EQ(PlayerPrefs::GetInt("Mode", -1), -1);

    EXPECT_EQ(PlayerPrefs::TypeOf("Gems"), ValueType::Int);
    EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 12);
    EXPECT_EQ(PlayerPrefs::GetString("Gems", "?"), "?");
    EXPECT_EQ(PlayerPrefs::GetFloat("Gems", 2.0f), 2.0f);
    // A mismatched read is not a delete.
    EXPECT_TRUE(PlayerPrefs::HasKey("Levels"));
    Reopen();
  }
}

TEST_F(PlayerPrefsTest, ValuesComeBackExactlyFromTheFile) {
  const int ints[] = {0, 1, -1, 5000, INT_MAX, INT_MIN};
  const float floats[] = {0.1f,
                          3.0f,  // whole floats must stay floats, not turn into ints
                          -0.0f,
                          1e30f,
                          -123.456f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  const std::string strings[] = {"",
                                 "Career",
                                 "Ünïcödé 車 🚗",
                                 std::string("a\0b", 3),
                                 "'); DROP TABLE prefs; --",
                                 std::string(100000, 'x')};
  // Keys go in as SQL parameters: quotes and SQL text are just characters.
  const std::string oddKey = "Car\"'; DELETE FROM prefs; --";

  for (size_t i = 0; i < std::size(ints); ++i)
    PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i)
    PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < std::size(strings); ++i)
    PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetInt(oddKey, 7);
  Reopen();

  for (size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 42), ints[i]) << i;
  for (size_t i = 0; i < std::size(floats); ++i) {
    const std::string key = "f" + std::to_string(i);
    EXPECT_EQ(PlayerPrefs::TypeOf(key), ValueType::Float) << key;
    EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(key, 42.0f)),
              std::bit_cast<uint32_t>(floats[i]))
        << key;
  }
  for (size_t i = 0; i < std::size(strings); ++i)
    EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i), "?"), strings[i]) << i;
  EXPECT_EQ(PlayerPrefs::TypeOf("nan"), ValueType::Float);
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetInt(oddKey), 7);
  EXPECT_EQ(PlayerPrefs::Keys().size(),
            std::size(ints) + std::size(floats) + std::size(strings) + 2);
}

TEST_F(PlayerPrefsTest, CompositeKeysAreDistinctAndKeysAreSorted) {
  auto carKey = [](int car) { return "Car" + std::to_string(car); };
  PlayerPrefs::SetInt(carKey(12), 1);
  PlayerPrefs::SetInt("IsGiftCollectedSpecial" + std::to_string(4), 1);
  PlayerPrefs::SetInt("IsGiftCollected" + std::to_string(4), 0);
  Reopen();

  EXPECT_EQ(PlayerPrefs::GetInt("Car12"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Car1"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Car120"));
  EXPECT_EQ(PlayerPrefs::GetInt("IsGiftCollectedSpecial4"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("IsGiftCollected4", 9), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("IsGiftCollectedSpecial"));
  EXPECT_EQ(PlayerPrefs::Keys(),
            (std::vector<std::string>{"Car12", "IsGiftCollected4", "IsGiftCollectedSpecial4"}));
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
  PlayerPrefs::SetInt("Coins", 5000);
  PlayerPrefs::SetInt("Gems", 3);
  PlayerPrefs::SetString("Mode", "Free");
  PlayerPrefs::DeleteKey("Gems");
  PlayerPrefs::DeleteKey("NeverSet");
  Reopen();
  EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"Coins", "Mode"}));
  EXPECT_EQ(PlayerPrefs::GetInt("Gems", -1), -1);

  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  Reopen();
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
  // The store still takes writes after a wipe.
  PlayerPrefs::SetInt("Coins", 1);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1);
}

TEST_F(PlayerPrefsTest, CloseDropsValuesAndSaveKeepsThem) {
  PlayerPrefs::SetInt("Coins", 5000);
  PlayerPrefs::Save();
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
  ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5000);
}

// The child sets keys and is killed the moment the last set returns: nothing gets a
// chance to close or checkpoint the store, so only what each set wrote can survive.
TEST_F(PlayerPrefsTest, EverySetSurvivesAKilledProcess) {
  PlayerPrefs::Close();  // the child must not inherit an open connection
  constexpr int kSets = 200;
  const std::string path = folder.String();
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (!PlayerPrefs::Open(path)) _exit(3);
    for (int i = 1; i <= kSets; ++i) PlayerPrefs::SetInt("Coins", i);
    PlayerPrefs::SetFloat("TotalDrift", 30.5f);
    PlayerPrefs::SetString("Mode", "PoliceCarChase");
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  Log::Capture capture;
  ASSERT_TRUE(PlayerPrefs::Open(path));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), kSets);
  EXPECT_EQ(PlayerPrefs::GetFloat("TotalDrift"), 30.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Mode"), "PoliceCarChase");
  EXPECT_EQ(capture.Count(LogLevel::Error, ""), 0);
  EXPECT_TRUE(DamagedFiles().empty());
}

// Fills the store with enough data to span many pages, then closes it so the whole
// content sits in the main file.
void FillStore() {
  for (int i = 0; i < 400; ++i)
    PlayerPrefs::SetString("Key" + std::to_string(i),
                           std::string(200, static_cast<char>('a' + i % 26)));
  PlayerPrefs::Close();
}

void WriteGarbage(const fs::path& path, uintmax_t offset, uintmax_t count) {
  std::mt19937 random(1234);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(offset));
  for (uintmax_t i = 0; i < count; ++i) file.put(static_cast<char>(random()));
}

void MakeForeignDatabase(const fs::path& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "DROP TABLE prefs; CREATE TABLE prefs(name, amount, unit)", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
};

TEST_F(PlayerPrefsTest, ADamagedFileIsMovedAsideAndAFreshStoreStarted) {
  const DamageCase cases[] = {
      {"garbage over the whole file",
       [](const fs::path& p) { WriteGarbage(p, 0, fs::file_size(p)); }},
      {"garbage over the pages after the header page",
       [](const fs::path& p) { WriteGarbage(p, 4096, fs::file_size(p) - 4096); }},
      {"garbage over one page in the middle",
       [](const fs::path& p) { WriteGarbage(p, fs::file_size(p) / 4096 / 2 * 4096, 4096); }},
      {"truncated to half its pages",
       [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 4096 / 2 * 4096); }},
      {"truncated inside the header", [](const fs::path& p) { fs::resize_file(p, 60); }},
      {"a database of another program", MakeForeignDatabase},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder.path);
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
    FillStore();
    c.damage(StorePath());
    const uintmax_t damagedSize = fs::file_size(StorePath());
    // Stale journal files of the damaged store must go with it, not into the new one.
    std::ofstream(folder.path / "prefs.sqlite-wal") << "stale wal";
    std::ofstream(folder.path / "prefs.sqlite-shm") << "stale shm";

    Log::Capture capture;
    EXPECT_TRUE(PlayerPrefs::Open(folder.String()));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "damaged"), 1) << capture.Lines()[0].text;
    EXPECT_TRUE(PlayerPrefs::Keys().empty());

    std::vector<fs::path> moved = DamagedFiles();
    ASSERT_EQ(moved.size(), 3u);  // the store, its -shm and its -wal
    EXPECT_EQ(fs::file_size(moved[0]), damagedSize);
    EXPECT_EQ(moved[1].string(), moved[0].string() + "-shm");
    EXPECT_EQ(moved[2].string(), moved[0].string() + "-wal");
    EXPECT_TRUE(capture.Contains(moved[0].filename().string()));

    // The fresh store works and stays quiet.
    PlayerPrefs::SetInt("Coins", 5000);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5000);
    EXPECT_EQ(PlayerPrefs::Keys().size(), 1u);
    EXPECT_EQ(capture.Lines().size(), 1u);
    PlayerPrefs::Close();
  }
}

// Two damaged files within the same second must not overwrite one another aside.
TEST_F(PlayerPrefsTest, EachDamagedFileKeepsItsOwnName) {
  Log::Capture capture;
  for (int round = 0; round < 2; ++round) {
    PlayerPrefs::SetInt("Coins", round);
    PlayerPrefs::Close();
    WriteGarbage(StorePath(), 0, fs::file_size(StorePath()));
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
  }
  EXPECT_EQ(capture.Count(LogLevel::Error, "damaged"), 2);
  std::vector<fs::path> moved = DamagedFiles();
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_NE(moved[0], moved[1]);
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeCreatedFallsBackToMemory) {
  PlayerPrefs::SetInt("Coins", 5000);
  PlayerPrefs::Close();
  // A data folder under a regular file can never be created.
  std::ofstream(folder.path / "not-a-folder") << "x";
  Log::Capture capture;
  EXPECT_FALSE(PlayerPrefs::Open((folder.path / "not-a-folder" / "data").string()));
  EXPECT_EQ(capture.Count(LogLevel::Error, "prefs store"), 1);
  EXPECT_FALSE(PlayerPrefs::IsOpen());

  // The run goes on with values in memory.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 7), 7);
  PlayerPrefs::SetInt("Gems", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Gems"), 2);
  EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"Gems"});
  EXPECT_EQ(capture.Lines().size(), 1u);

  // The real store was not touched.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5000);
  EXPECT_FALSE(PlayerPrefs::HasKey("Gems"));
}

}  // namespace
}  // namespace cc
