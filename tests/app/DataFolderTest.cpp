// The game's executable against awkward data folders: FIFOs where its files go, a folder it
// may not write to, and several processes starting on a new folder at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace {

std::string Game() { return std::string(CC_BINARY_DIR) + "/src/crashcourse"; }

struct RunResult {
  int exitCode;
  std::string output;
};

// Runs a shell command line (stderr joined to stdout); `timeout` stops a run that blocks.
RunResult Shell(const std::string& command) {
  FILE* pipe = popen(("timeout 120 " + command + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir = cc::test::MakeTempDir("crashcourse-data"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Level(const std::string& dataDir) const {
    return Game() + " --headless --autoplay --scene 6 --seconds 40 --data-dir " + dataDir;
  }
  std::string dir;
};

// A FIFO with no reader blocks a plain open for good: the game used to hang at launch.
TEST_F(DataFolder, FifosInPlaceOfTheLogAndAnalyticsFilesDoNotHoldTheGame) {
  ASSERT_EQ(mkfifo((dir + "/crashcourse.log").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((dir + "/analytics.jsonl").c_str(), 0644), 0);
  RunResult run = Shell(Level(dir));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "result: level 1 complete")) << run.output;
  EXPECT_TRUE(Has(run.output, "Could not open the log file " + dir + "/crashcourse.log: not a regular file"))
      << run.output;
  EXPECT_TRUE(Has(run.output, "Analytics file " + dir + "/analytics.jsonl could not be opened (not a regular file)"))
      << run.output;
}

// A data folder on a read-only mount: the saved progress still loads and the game says,
// once each, that it neither logs to the file nor saves.
TEST_F(DataFolder, AReadOnlyFolderLoadsTheProgressAndSaysItWillNotBeSaved) {
  if (Shell("unshare -rm true").exitCode != 0) GTEST_SKIP() << "no private mounts on this machine";
  const std::string data = dir + "/data";
  const std::string script = "mount -t tmpfs -o size=4m tmpfs " + dir + " && " + Game() +
                             " prefs set Coins int 7000 --data-dir " + data + " && rm -f " + data +
                             "/crashcourse.log && mount -o remount,ro " + dir + " && " + Level(data) +
                             " && echo coins=$(" + Game() + " prefs get Coins --data-dir " + data + ")";
  RunResult run = Shell("unshare -rm sh -c '" + script + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Has(run.output, "result: level 1 complete")) << run.output;
  EXPECT_TRUE(Has(run.output, "Could not open the log file")) << run.output;
  EXPECT_TRUE(Has(run.output, "saved progress is loaded, but progress will not be saved")) << run.output;
  EXPECT_TRUE(Has(run.output, "coins=7000")) << run.output;
}

// Two games and the prefs command started together on a folder without a store: all three
// use the file (none plays in memory), and both level rewards are counted.
TEST_F(DataFolder, TwoGamesAndThePrefsCommandStartingTogetherShareTheStore) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string data = dir + "/round" + std::to_string(round);
    RunResult run = Shell("sh -c '(" + Level(data) + " > " + data + ".a 2>&1; echo a=$?) & (" + Level(data) +
                          " > " + data + ".b 2>&1; echo b=$?) & (" + Game() + " prefs set Probe int 5 --data-dir " +
                          data + "; echo c=$?) & wait; cat " + data + ".a " + data + ".b'");
    EXPECT_TRUE(Has(run.output, "a=0") && Has(run.output, "b=0") && Has(run.output, "c=0")) << run.output;
    EXPECT_FALSE(Has(run.output, "memory only")) << run.output;
    EXPECT_FALSE(Has(run.output, "locked")) << run.output;
    // Each game pays its 2000 level reward, then goes home: the first to reach the main menu
    // also pays the 5000 first-run bonus (both do when they arrive at the same moment).
    const std::string coins = Shell(Game() + " prefs get Coins --data-dir " + data).output;
    EXPECT_TRUE(coins == "9000\n" || coins == "14000\n") << coins;
    EXPECT_EQ(Shell(Game() + " prefs get Probe --data-dir " + data).output, "5\n");
  }
}

}  // namespace
