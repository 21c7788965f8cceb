/*
 * Runs the prefs command in-process on temporary data folders and checks its exit code, both
 * output streams and what the store holds afterwards. Tests fill a store through PlayerPrefs or
 * through the command itself, and RunPrefs collects the outcome in a Result. PlayerPrefs is one
 * process-wide store, so a test that opens it directly closes it again before running a command.
 * Exit code 0 means done, 1 that a well-formed command could not be carried out, and 2 that the
 * arguments were refused.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "flow/Keys.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsCommand.h"
#include "support/ScratchMount.h"

namespace cc {
namespace {

// One row of the table test. Each row starts from a newly seeded store, so a listAfter equal to
// kSeedList shows that the command changed nothing.
struct CommandCase {
  std::vector<std::string> args;
  int code;
  std::string out;
  std::string errContains;  // empty: nothing on err
  std::string listAfter;    // `prefs list` afterwards
};

// Must match the three values the table test sets before each command. Rows are in key order,
// which is why Gems lands between Coins and Mode in the expected lists.
const std::string kSeedList =
    "Coins int 5000\n"
    "Mode string Career\n"
    "TotalDrift float 0.1\n";
const char* kUsage = "usage: crashcourse prefs";

struct Result {
  int code;
  std::string out;
  std::string err;
};

Result RunPrefs(const std::vector<std::string>& args, const std::string& dataDir) {
  std::ostringstream out, err;
  int code = RunPrefsCommand(args, dataDir, out, err);
  return {code, out.str(), err.str()};
}

TEST(PrefsCommandTest, CommandsPrintChangeOrRefuse) {
  // Some rows sit on a limit: 2147483648 is one above the largest 32-bit int and is refused, while
  // 16777217 (2^24 + 1) has no exact float and is stored as 16777216. Looking up "coins" fails
  // because keys are case-sensitive.
  const CommandCase cases[] = {
      {{"list"}, 0, kSeedList, "", kSeedList},
      {{"get", "Coins"}, 0, "5000\n", "", kSeedList},
      {{"get", "TotalDrift"}, 0, "0.1\n", "", kSeedList},
      {{"get", "Mode"}, 0, "Career\n", "", kSeedList},
      {{"get", "Gems"}, 1, "", "Gems", kSeedList},
      {{"get", "coins"}, 1, "", "coins", kSeedList},
      {{"set", "Gems", "int", "12"},
       0,
       "",
       "",
       "Coins int 5000\nGems int 12\nMode string Career\nTotalDrift float 0.1\n"},
      {{"set", "Coins", "int", "-2147483648"},
       0,
       "",
       "",
       "Coins int -2147483648\nMode string Career\nTotalDrift float 0.1\n"},
      {{"set", "Coins", "float", "2.5"},
       0,
       "",
       "",
       "Coins float 2.5\nMode string Career\nTotalDrift float 0.1\n"},
      {{"set", "TotalDrift", "float", "3"},
       0,
       "",
       "",
       "Coins int 5000\nMode string Career\nTotalDrift float 3\n"},
      {{"set", "TotalDrift", "float", "16777217"},
       0,
       "",
       "",
       "Coins int 5000\nMode string Career\nTotalDrift float 16777216\n"},
      {{"set", "Mode", "string", "Free roam"},
       0,
       "",
       "",
       "Coins int 5000\nMode string Free roam\nTotalDrift float 0.1\n"},
      {{"set", "Mode", "string", ""},
       0,
       "",
       "",
       "Coins int 5000\nMode string \nTotalDrift float 0.1\n"},
      {{"set", "Car12", "string", "5"}, 0, "", "", "Car12 string 5\n" + kSeedList},
      {{"clear"}, 0, "", "", ""},
      // Values that do not parse fully as their type write nothing.
      {{"set", "Gems", "int", "12x"}, 2, "", "12x", kSeedList},
      {{"set", "Gems", "int", " 12"}, 2, "", "not a 32-bit integer", kSeedList},
      {{"set", "Gems", "int", "1.5"}, 2, "", "not a 32-bit integer", kSeedList},
      {{"set", "Gems", "int", ""}, 2, "", "not a 32-bit integer", kSeedList},
      {{"set", "Gems", "int", "2147483648"}, 2, "", "not a 32-bit integer", kSeedList},
      {{"set", "Coins", "float", "abc"}, 2, "", "not a float", kSeedList},
      {{"set", "Coins", "float", "1e50"}, 2, "", "not a float", kSeedList},
      {{"set", "Coins", "float", "2.5f"}, 2, "", "not a float", kSeedList},
      // Usage errors.
      {{"set", "Gems", "bool", "1"}, 2, "", kUsage, kSeedList},
      {{"set", "Gems", "Int", "1"}, 2, "", "unknown type", kSeedList},
      {{"set", "Gems", "int"}, 2, "", kUsage, kSeedList},
      {{"set", "Gems", "int", "1", "2"}, 2, "", kUsage, kSeedList},
      {{"get"}, 2, "", kUsage, kSeedList},
      {{"list", "Coins"}, 2, "", kUsage, kSeedList},
      {{"clear", "now"}, 2, "", kUsage, kSeedList},
      {{"delete", "Coins"}, 2, "", kUsage, kSeedList},
      {{}, 2, "", kUsage, kSeedList},
  };
  Log::SetConsole(false);
  for (const CommandCase& c : cases) {
    // The brackets keep empty arguments visible in a failure trace: setting Mode to an empty
    // string shows as [set][Mode][string][].
    std::string words;
    for (const std::string& arg : c.args) words += "[" + arg + "]";
    SCOPED_TRACE(words);
    test::TempFolder folder;
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
    flow::keys::Coins.Set(5000);
    flow::keys::Mode.Set("Career");
    flow::keys::TotalDrift.Set(0.1f);
    // With the store closed, the command has to find the seeded values in the file, not in this
    // process's cache.
    PlayerPrefs::Close();

    Result result = RunPrefs(c.args, folder.String());
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.out, c.out);
    // An empty expectation needs its own branch, since find("") succeeds on any text and would let
    // unexpected errors through.
    if (c.errContains.empty())
      EXPECT_EQ(result.err, "");
    else
      EXPECT_NE(result.err.find(c.errContains), std::string::npos) << result.err;

    // A second command reads the result back, which also shows that list exits 0 with no output on
    // a store that was just cleared.
    Result list = RunPrefs({"list"}, folder.String());
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, c.listAfter);
  }
  Log::SetConsole(true);
}

TEST(PrefsCommandTest, FloatsPrintInTheShortestFormThatReadsBack) {
  test::TempFolder folder;
  // The last value is the largest finite float. It must stay last, because the check after the
  // loop reads what the final round left in the store.
  const float values[] = {0.1f, 1.0f / 3.0f, 1e-7f, 123456.79f, -0.0f, 3.4028235e38f};
  for (float value : values) {
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
    flow::keys::SingleJumpDistance.Set(value);
    PlayerPrefs::Close();
    Result got = RunPrefs({"get", "SingleJumpDistance"}, folder.String());
    ASSERT_EQ(got.code, 0);
    // Guards the substr below: on an empty string, size() - 1 would wrap around. The character cut
    // off is the trailing newline.
    ASSERT_FALSE(got.out.empty());
    const std::string text = got.out.substr(0, got.out.size() - 1);
    // Bits are compared because -0.0f == 0.0f holds, so a plain comparison would miss a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(std::stof(text)), std::bit_cast<uint32_t>(value)) << text;
    // Written back through `set`, the printed text gives the same float.
    ASSERT_EQ(RunPrefs({"set", "Copy", "float", text}, folder.String()).code, 0);
    ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
    EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("Copy")),
              std::bit_cast<uint32_t>(value));
    PlayerPrefs::Close();
  }
  EXPECT_EQ(RunPrefs({"get", "SingleJumpDistance"}, folder.String()).out, "3.4028235e+38\n");
}

TEST(PrefsCommandTest, ARefusedCommandCreatesNoStore) {
  test::TempFolder folder;
  const std::vector<std::vector<std::string>> refused = {
      {"bogus"}, {"set", "Coins", "int", "lots"}, {"set", "Coins", "double", "1"}};
  // The arguments have to be rejected before the store is opened, or a mistyped command would
  // leave a new file behind.
  for (const auto& args : refused) EXPECT_EQ(RunPrefs(args, folder.String()).code, 2);
  EXPECT_FALSE(std::filesystem::exists(folder.path / PlayerPrefs::kFileName));
}

// `prefs set` on a nearly full disk. Depending on the room left, creating the store, switching
// it to WAL or the set itself fails; whichever it is, the command must say the disk is full
// in one line and exit 1, and an exit 0 must mean the value is there.
TEST(PrefsCommandTest, ASetThatDoesNotReachTheDiskFailsAndSaysWhy) {
  test::TempFolder folder;
  test::ChildResult result = test::RunOnScratchTmpfs(folder.path, 256 << 10, [&] {
    Log::SetConsole(false);
    // Steps of 4 KiB in the middle of the range let the disk run out at different stages of the
    // set.
    const uint64_t freeKiB[] = {64, 56, 52, 48, 44, 40, 36, 32, 28, 24, 16, 8, 0};
    int failedSets = 0;
    for (uint64_t kib : freeKiB) {
      SCOPED_TRACE(std::to_string(kib) + " KiB free");
      // Each round gets its own data folder, so the store has to be created from nothing every
      // time.
      const std::string data = (folder.path / ("data" + std::to_string(kib))).string();
      const std::filesystem::path fill = folder.path / "fill";
      ASSERT_TRUE(test::FillDiskUntilFree(fill, kib << 10));
      Result set = RunPrefs({"set", "Coins", "int", "5"}, data);
      // The filler goes before the get, so a full disk cannot be what makes the read fail.
      std::filesystem::remove(fill);
      Result get = RunPrefs({"get", "Coins"}, data);
      if (set.code == 0) {
        EXPECT_EQ(get.out, "5\n") << "the set said done but the value is not there";
      } else {
        EXPECT_EQ(set.code, 1);
        EXPECT_NE(set.err.find("the disk is full"), std::string::npos) << set.err;
        EXPECT_EQ(std::count(set.err.begin(), set.err.end(), '\n'), 1) << set.err;
        // Adds 1 only when the set itself failed; a failure while creating the store is worded
        // differently and leaves the count alone.
        failedSets += set.err.find("could not save") != std::string::npos;
      }
      std::filesystem::remove_all(data);
    }
    // Without this the test could pass with every failure happening before the write.
    EXPECT_GT(failedSets, 0) << "no amount of room made the set itself fail";
  });
  if (result == test::ChildResult::NoMount) GTEST_SKIP() << "no private tmpfs on this machine";
  EXPECT_EQ(result, test::ChildResult::Passed) << test::Describe(result);
}

// Keys and strings may hold newlines and terminal escapes (the store can be written by
// anything): `list` prints one key per line and no control byte reaches the terminal.
TEST(PrefsCommandTest, ListEscapesControlCharacters) {
  test::TempFolder folder;
  // Printed raw, this key would break the line and forge a second row reading "Coins int 999999".
  ASSERT_EQ(RunPrefs({"set", "Forged\nCoins int 999999", "string", "\x1b]0;title\a\x1b[2J"},
                     folder.String()).code, 0);
  // The backslash is itself doubled in the list, so a stored backslash followed by n cannot be
  // mistaken for an escaped newline.
  ASSERT_EQ(RunPrefs({"set", "Path", "string", "C:\\games\ttab"}, folder.String()).code, 0);
  Result list = RunPrefs({"list"}, folder.String());
  EXPECT_EQ(list.out,
            "Forged\\nCoins int 999999 string \\x1b]0;title\\x07\\x1b[2J\n"
            "Path string C:\\\\games\\ttab\n");
  // `get` is for scripts and hands the value back as stored.
  EXPECT_EQ(RunPrefs({"get", "Path"}, folder.String()).out, "C:\\games\ttab\n");
}

// Another process holds the write lock for longer than the busy timeout.
TEST(PrefsCommandTest, ASetWhileAnotherProcessHoldsTheStoreSaysItIsLocked) {
  test::TempFolder folder;
  Log::SetConsole(false);  // the command's own output is what is checked
  ASSERT_EQ(RunPrefs({"set", "Coins", "int", "1"}, folder.String()).code, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path / PlayerPrefs::kFileName).c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first
  // write and block nobody.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Result set = RunPrefs({"set", "Coins", "int", "2"}, folder.String());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(set.code, 1);
  // rfind with position 0 matches only at the start, so this is a prefix test and more text may
  // follow.
  EXPECT_EQ(set.err.rfind("prefs: could not save \"Coins\": the store is locked by another process", 0), 0u)
      << set.err;
  // The failed set must leave the earlier value in place.
  EXPECT_EQ(RunPrefs({"get", "Coins"}, folder.String()).out, "1\n");
  Log::SetConsole(true);
}

}  // namespace
}  // namespace cc
