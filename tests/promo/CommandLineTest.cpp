// The game executable with --promo-config against a local server: two headless launches
// leave the ad configuration in the store, where the prefs command can read it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "PromoFixture.h"
#include "platform/store/PlayerPrefs.h"

// Handed to posix_spawn so that the game inherits the environment of the test.
extern char** environ;

namespace promo_test {
namespace {

// CC_BINARY_DIR wins when it is set. Otherwise the path comes from the running test: /b/tests/x
// gives /b and then /b/src/crashcourse. The error code keeps read_symlink from throwing; on
// failure the result is the relative path src/crashcourse, and the tests skip themselves if
// nothing exists there.
std::filesystem::path GameBinary() {
  if (const char* dir = std::getenv("CC_BINARY_DIR")) return std::filesystem::path(dir) / "src/crashcourse";
  std::error_code ec;
  // This test runs from <build>/tests/.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path() / "src/crashcourse";
}

// The -1 remains when the program could not be started or was ended by a signal, so a check for
// exit code 0 also catches those cases.
struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs a program to its end and returns its exit code with everything it printed. Output goes
// through a file instead of a pipe, so the child can't block on a full pipe while this loop merely
// polls. args[0] has to be a path, because posix_spawn does not search PATH, and the file is
// emptied on each call.
RunResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& outputFile) {
  std::vector<char*> argv;
  // The pointers borrow the strings of args, which outlive the spawn call. The cast is needed
  // because posix_spawn takes non-const char pointers, and the list must end with a null pointer.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added, so descriptor 1 is already the output file when
  // it is copied to 2. Swapping the two would leave stderr on the test's own output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  RunResult result;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return result;
  int status = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  // WNOHANG makes waitpid return 0 while the child still runs, which lets the loop check the
  // deadline of 180 seconds between naps.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      // Collects the killed child so that no zombie stays behind. The status now reports a signal,
      // so WIFEXITED is false and the exit code stays -1.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  std::ifstream in(outputFile);
  std::stringstream text;
  text << in.rdbuf();
  result.output = text.str();
  return result;
}

class PromoCommandLineTest : public PromoFixture {};

TEST_F(PromoCommandLineTest, TwoHeadlessLaunchesStoreTheServedAdConfiguration) {
  std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no game executable at " << game;
  cc::PlayerPrefs::Close();  // the game opens the store itself

  // Lies inside the fixture's folder, so TearDown deletes it too, yet apart from the store that
  // the fixture itself opened.
  std::filesystem::path data = dataDir / "data";
  std::filesystem::path config = dataDir / "promo.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the game reads it. The addresses are built at run time because the server picks a
  // free port.
  std::ofstream(config) << R"({"gameName": "My Game", "urlRemoteSettings": ")" << server.Url("/remote/")
                        << R"(", "urlCreativesGroups": ")" << server.Url("/creatives/")
                        << R"(", "urlllApps": ")" << server.Url("/apps/AppsList.txt") << R"("})";
  // Both launches share one data folder, so the second starts from what the first one stored.
  // Their output files differ, so the first launch's text is not overwritten.
  for (int launch = 1; launch <= 2; ++launch) {
    RunResult r = RunProgram({game.string(), "--headless", "--autoplay", "--seconds", "10", "--data-dir",
                       data.string(), "--promo-config", config.string()},
                      dataDir / ("launch" + std::to_string(launch) + ".txt"));
    ASSERT_EQ(r.exitCode, 0) << "launch " << launch << ":\n" << r.output;
  }
  EXPECT_GE(server.Count("/remote/My_Game.txt"), 1);
  struct Expected {
    const char* key;
    const char* value;
  } keys[] = {
      {"AndriodAppId", "gp-app"},          {"IosAppId", "ios-app"},
      {"AndriodBanner", "gp-banner"},      {"IosBanner", "ios-banner"},
      {"AndriodInterstitial", "gp-inter"}, {"IosInterstitial", "ios-inter"},
      {"AndroidRewarded", "gp-rewarded"},  {"IosRewarded", "ios-rewarded"},
      {"Andriod_UAds", "u-gp-1"},          {"Ios_UAds", "u-ios-1"},
      {"RateURL", "https://play.example/details?id=my.game"},
      {"Initiilzed", "1"},
  };
  for (const Expected& k : keys) {
    // Each value is read back by a new process, which proves that it reached the disk. Since
    // stderr lands in the same output, the exact comparison below also fails on a stray log line.
    RunResult r = RunProgram({game.string(), "prefs", "get", k.key, "--data-dir", data.string()},
                      dataDir / "prefs.txt");
    EXPECT_EQ(r.exitCode, 0) << k.key << ": " << r.output;
    EXPECT_EQ(r.output, std::string(k.value) + "\n") << k.key;
  }
  EXPECT_TRUE(std::filesystem::exists(data / "VEP_SettingsFile.vep"));
}

// One scripted run of career level 1 on a fresh data folder with the promotion served
// locally: the level pays 2000, the scripted player watches the rewarded video for the
// doubled reward (another 2000), and the analytics log holds the level's events.
TEST_F(PromoCommandLineTest, AutoplayLevelOneWatchesTheVideoForTheDoubledReward) {
  std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no game executable at " << game;
  cc::PlayerPrefs::Close();

  std::filesystem::path data = dataDir / "data";
  std::filesystem::path config = dataDir / "promo.json";
  std::ofstream(config) << R"({"gameName": "My Game", "urlRemoteSettings": ")" << server.Url("/remote/")
                        << R"(", "urlCreativesGroups": ")" << server.Url("/creatives/")
                        << R"(", "urlllApps": ")" << server.Url("/apps/AppsList.txt") << R"("})";
  // No --seconds here: the scripted run has to finish by itself within the time limit of
  // RunProgram.
  RunResult r = RunProgram({game.string(), "--headless", "--autoplay", "--scene", "6", "--data-dir", data.string(),
                            "--promo-config", config.string()},
                           dataDir / "level1.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("autoplay: watches a video for the doubled reward"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("HandleRewardedAdRewarded event received for 1 Reward"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("went home from the end of the level with Coins at 4000"), std::string::npos) << r.output;
  // Back in the main menu of a fresh data folder, the menu adds its first-run bonus.
  RunResult coins = RunProgram({game.string(), "prefs", "get", "Coins", "--data-dir", data.string()}, dataDir / "prefs.txt");
  // 2000 for the level, 2000 for the video and a first-run bonus of 5000 make 9000.
  EXPECT_EQ(coins.output, "9000\n") << r.output;

  // The level's start and complete events of every service, in order.
  std::ifstream log(data / "analytics.jsonl");
  std::vector<std::string> seen;
  for (std::string line; std::getline(log, line);) {
    // Plain text search instead of JSON parsing, so the patterns depend on the log being written
    // without spaces after the colons.
    auto has = [&](const char* text) { return line.find(text) != std::string::npos; };
    if (has(R"("kind":"progression")") && has(R"("name":"Start")")) seen.push_back("progression Start");
    if (has(R"("kind":"progression")") && has(R"("name":"Complete")")) seen.push_back("progression Complete");
    if (has(R"("name":"LevelStarted")") && has(R"("CareerMode":"1")")) seen.push_back("event LevelStarted");
    if (has(R"("name":"LevelComplete")") && has(R"("CareerMode":"1")")) seen.push_back("event LevelComplete");
    if (has(R"("name":"GameMode")") && has(R"("LevelStart")")) seen.push_back("app LevelStart");
    if (has(R"("name":"GameMode")") && has(R"("LevelComplete")")) seen.push_back("app LevelComplete");
  }
  const std::vector<std::string> expected = {"progression Start",    "event LevelStarted", "app LevelStart",
                                             "progression Complete", "event LevelComplete", "app LevelComplete"};
  // Comparing the whole list checks the order and also fails on an event that was sent twice.
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace promo_test
