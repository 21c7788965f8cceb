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
#include <sstream>

#include "TempFolder.h"
#include "flow/Keys.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsCommand.h"
#include "support/ScratchMount.h"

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
  EXPECT_EQ(flow::keys::Coins.Get(), 0);
  EXPECT_EQ(flow::keys::LevelComplete.Get(), 1);
  EXPECT_EQ(flow::keys::Sound.Get(), 1);
  EXPECT_EQ(flow::keys::TotalDrift.Get(), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("SingleDrift", 45.0f), 45.0f);
  EXPECT_EQ(flow::keys::Mode.Get(), "");
  EXPECT_EQ(flow::keys::GameMode.Get(), "Button");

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
  flow::keys::Levels.Set(1.0f);
  PlayerPrefs::SetInt("Mode", 3);
  flow::keys::Mode.Set("Career");
  PlayerPrefs::SetString("Gems", "12");
  flow::keys::Gems.Set(12);

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "from the cache" : "from the file");
    EXPECT_EQ(PlayerPrefs::TypeOf("Levels"), ValueType::Float);
    EXPECT_EQ(flow::keys::Levels.Get(), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("Levels", -5), -5);  // a float key read as int
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Levels", "none"), "none");

    EXPECT_EQ(PlayerPrefs::TypeOf("Mode"), ValueType::String);
    EXPECT_EQ(flow::keys::Mode.Get(), "Career");
    EXPECT_EQ(PlayerPrefs::GetInt("Mode", -1), -1);

    EXPECT_EQ(PlayerPrefs::TypeOf("Gems"), ValueType::Int);
    EXPECT_EQ(flow::keys::Gems.Get(), 12);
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
  flow::keys::Coins.Set(5000);
  flow::keys::Gems.Set(3);
  flow::keys::Mode.Set("Free");
  PlayerPrefs::DeleteKey("Gems");
  PlayerPrefs::DeleteKey("NeverSet");
  Reopen();
  EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"Coins", "Mode"}));
  EXPECT_EQ(PlayerPrefs::GetInt("Gems", -1), -1);

  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  Reopen();
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  EXPECT_EQ(flow::keys::Coins.Get(), 0);
  // The store still takes writes after a wipe.
  flow::keys::Coins.Set(1);
  Reopen();
  EXPECT_EQ(flow::keys::Coins.Get(), 1);
}

TEST_F(PlayerPrefsTest, CloseDropsValuesAndSaveKeepsThem) {
  flow::keys::Coins.Set(5000);
  PlayerPrefs::Save();
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_EQ(flow::keys::Coins.Get(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
  ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
  EXPECT_EQ(flow::keys::Coins.Get(), 5000);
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
    for (int i = 1; i <= kSets; ++i) flow::keys::Coins.Set(i);
    flow::keys::TotalDrift.Set(30.5f);
    flow::keys::Mode.Set("PoliceCarChase");
    kill(getpid(), SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  Log::Capture capture;
  ASSERT_TRUE(PlayerPrefs::Open(path));
  EXPECT_EQ(flow::keys::Coins.Get(), kSets);
  EXPECT_EQ(flow::keys::TotalDrift.Get(), 30.5f);
  EXPECT_EQ(flow::keys::Mode.Get(), "PoliceCarChase");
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
    flow::keys::Coins.Set(5000);
    Reopen();
    EXPECT_EQ(flow::keys::Coins.Get(), 5000);
    EXPECT_EQ(PlayerPrefs::Keys().size(), 1u);
    EXPECT_EQ(capture.Lines().size(), 1u);
    PlayerPrefs::Close();
  }
}

// Two damaged files within the same second must not overwrite one another aside.
TEST_F(PlayerPrefsTest, EachDamagedFileKeepsItsOwnName) {
  Log::Capture capture;
  for (int round = 0; round < 2; ++round) {
    flow::keys::Coins.Set(round);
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
  flow::keys::Coins.Set(5000);
  PlayerPrefs::Close();
  // A data folder under a regular file can never be created.
  std::ofstream(folder.path / "not-a-folder") << "x";
  Log::Capture capture;
  EXPECT_FALSE(PlayerPrefs::Open((folder.path / "not-a-folder" / "data").string()));
  EXPECT_EQ(capture.Count(LogLevel::Error, "prefs store"), 1);
  EXPECT_FALSE(PlayerPrefs::IsOpen());

  // The run goes on with values in memory.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", 7), 7);
  flow::keys::Gems.Set(2);
  EXPECT_EQ(flow::keys::Gems.Get(), 2);
  EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"Gems"});
  EXPECT_EQ(capture.Lines().size(), 1u);

  // The real store was not touched.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
  EXPECT_EQ(flow::keys::Coins.Get(), 5000);
  EXPECT_FALSE(PlayerPrefs::HasKey("Gems"));
}

// Two games and the prefs command started together on a data folder with no store yet: the
// one that creates the file and switches it to WAL holds locks the others' busy timeout
// does not wait for. Every process must still end up on the file, none in memory.
TEST_F(PlayerPrefsTest, ProcessesOpeningANewStoreTogetherAllGetTheFile) {
  PlayerPrefs::Close();
  constexpr int kRounds = 20;
  constexpr int kProcesses = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path data = folder.path / ("round" + std::to_string(round));
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
      pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        close(gate[1]);
        char byte;
        (void)!read(gate[0], &byte, 1);  // returns when the parent closes the gate
        if (!PlayerPrefs::Open(data.string())) _exit(3);
        if (!PlayerPrefs::IsOpen() || PlayerPrefs::IsReadOnly()) _exit(4);
        if (!PlayerPrefs::WriteInt("Car" + std::to_string(i), i).Ok()) _exit(5);
        PlayerPrefs::Close();
        _exit(0);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // all start at once
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "a process could not use the store (exit " << WEXITSTATUS(status) << ")";
    }
    ASSERT_TRUE(PlayerPrefs::Open(data.string()));
    EXPECT_EQ(PlayerPrefs::Keys().size(), static_cast<size_t>(kProcesses));
    PlayerPrefs::Close();
  }
}

// Another connection (the prefs command while a level runs) changes the file; the next
// read must see it, so the level's reward lands on the new value.
TEST_F(PlayerPrefsTest, ChangesFromAnotherProcessReachTheNextRead) {
  flow::keys::Coins.Set(100);
  flow::keys::Mode.Set("Career");
  ASSERT_EQ(flow::keys::Coins.Get(), 100);  // in the cache

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(StorePath().c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 1000);
  auto exec = [&](const char* sql) {
    ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
  };

  exec("INSERT INTO prefs(key, value) VALUES('Coins', 5) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  flow::keys::Coins.Set(flow::keys::Coins.Get() + 2000);  // the level's reward
  EXPECT_EQ(flow::keys::Coins.Get(), 2005);

  exec("DELETE FROM prefs WHERE key = 'Mode'");
  EXPECT_FALSE(PlayerPrefs::HasKey("Mode"));
  exec("INSERT INTO prefs(key, value) VALUES('Gems', 3)");
  EXPECT_EQ(PlayerPrefs::TypeOf("Gems"), ValueType::Int);
  EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"Coins", "Gems"}));
  sqlite3_close(other);

  Reopen();
  EXPECT_EQ(flow::keys::Coins.Get(), 2005);
  EXPECT_EQ(flow::keys::Gems.Get(), 3);
}

// The check for other processes' changes runs on every read, so it must stay cheap: no heap
// allocation, in our code or in SQLite, while nothing changed.
TEST_F(PlayerPrefsTest, ReadsOfAnUnchangedStoreAllocateNothing) {
  flow::keys::Coins.Set(5000);
  flow::keys::TotalDrift.Set(2.5f);
  const std::string coins = "Coins", drift = "TotalDrift", absent = "Gems";
  (void)PlayerPrefs::GetInt(coins);  // warm the statement
  sqlite3_int64 sqliteBefore = sqlite3_memory_used();
  const uint64_t before = AllocationCount();
  int sum = 0;
  for (int i = 0; i < 1000; ++i) {
    sum += PlayerPrefs::GetInt(coins) + PlayerPrefs::GetInt(absent, 1);
    sum += static_cast<int>(PlayerPrefs::GetFloat(drift)) + PlayerPrefs::HasKey(coins);
  }
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_EQ(sqlite3_memory_used(), sqliteBefore);
  EXPECT_EQ(sum, 1000 * (5000 + 1 + 2 + 1));
}

// A folder the game may not write to (a read-only mount: not even root writes there) still
// holds the player's progress.
TEST_F(PlayerPrefsTest, AReadOnlyFolderStillLoadsTheSavedProgress) {
  PlayerPrefs::Close();
  test::ChildResult result = test::RunOnScratchTmpfs(folder.path, 1 << 20, [&] {
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
    flow::keys::Coins.Set(7);
    flow::keys::Mode.Set("Career");
    PlayerPrefs::Close();
    ASSERT_TRUE(test::RemountReadOnly(folder.path));

    Log::Capture log;
    EXPECT_TRUE(PlayerPrefs::Open(folder.String()));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(PlayerPrefs::IsReadOnly());
    EXPECT_EQ(flow::keys::Coins.Get(), 7);
    EXPECT_EQ(flow::keys::Mode.Get(), "Career");
    EXPECT_EQ(log.Count(LogLevel::Error, "will not be saved"), 1);

    // The run goes on in memory, without a line per set.
    flow::keys::Coins.Set(9);
    EXPECT_EQ(flow::keys::Coins.Get(), 9);
    PlayerPrefs::WriteResult write = PlayerPrefs::WriteInt("Gems", 1);
    EXPECT_EQ(write.error, PlayerPrefs::WriteError::ReadOnly);
    EXPECT_EQ(log.Lines().size(), 1u);
    PlayerPrefs::Close();

    std::ostringstream out, err;
    EXPECT_EQ(RunPrefsCommand({"list"}, folder.String(), out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "Coins int 7\nMode string Career\n");
    std::ostringstream setOut, setErr;
    EXPECT_EQ(RunPrefsCommand({"set", "Coins", "int", "1"}, folder.String(), setOut, setErr), 1);
    EXPECT_EQ(setErr.str(), "prefs: could not save \"Coins\": the store is read-only\n");
  });
  if (result == test::ChildResult::NoMount) GTEST_SKIP() << "no private tmpfs on this machine";
  EXPECT_EQ(result, test::ChildResult::Passed) << test::Describe(result);
}

// The disk fills during a run: the set fails with the cause, the game keeps the value in
// memory and logs one line for the whole run of failures, and saves again once there is room.
TEST_F(PlayerPrefsTest, AFullDiskFailsWritesWithTheCauseAndKeepsValuesInMemory) {
  PlayerPrefs::Close();
  test::ChildResult result = test::RunOnScratchTmpfs(folder.path, 256 << 10, [&] {
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
    flow::keys::Coins.Set(1);
    const fs::path fill = folder.path / "fill";
    ASSERT_TRUE(test::FillDiskUntilFree(fill, 0));

    Log::Capture log;
    PlayerPrefs::WriteResult write{};
    for (int i = 0; i < 50 && write.Ok(); ++i)
      write = PlayerPrefs::WriteString("Big" + std::to_string(i), std::string(3000, 'x'));
    EXPECT_EQ(write.error, PlayerPrefs::WriteError::DiskFull) << write.detail;
    for (int i = 0; i < 5; ++i) flow::keys::Coins.Set(100 + i);
    EXPECT_EQ(flow::keys::Coins.Get(), 104);
    EXPECT_EQ(log.Count(LogLevel::Error, "the disk is full"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1);

    fs::remove(fill);
    EXPECT_TRUE(PlayerPrefs::WriteInt("Coins", 105).Ok());
    EXPECT_EQ(log.Count(LogLevel::Info, "saving again"), 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
    EXPECT_EQ(flow::keys::Coins.Get(), 105);
    PlayerPrefs::Close();
  });
  if (result == test::ChildResult::NoMount) GTEST_SKIP() << "no private tmpfs on this machine";
  EXPECT_EQ(result, test::ChildResult::Passed) << test::Describe(result);
}

}  // namespace
}  // namespace cc
