// The game killed outright while its collector is unreachable: every event its analytics log
// holds is still in the outbox when the data folder is opened again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "Collector.h"
#include "platform/services/AnalyticsOutbox.h"
#include "support/GameHarness.h"

// POSIX leaves this declaration to the program. Passing it on gives the game the test's own
// environment.
extern char** environ;

namespace cc::test {
namespace {

std::filesystem::path GameBinary() { return std::filesystem::path(CC_BINARY_DIR) / "src/crashcourse"; }

// Starts the game with `args`, its output to `output`; the process id.
pid_t Spawn(const std::vector<std::string>& args, const std::string& output) {
  // The pointers borrow the strings in args, which outlive the call, and the list must end with a
  // null.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Has to follow the open: error output is pointed at whatever descriptor 1 is by then, so both
  // streams reach the file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Gives the exit code, or -1 if the program did not start or was ended by a signal.
int RunToEnd(const std::vector<std::string>& args, const std::string& output) {
  const pid_t pid = Spawn(args, output);
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> LoggedIds(const std::string& path) {
  std::vector<std::string> ids;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    // A last line cut short by the kill does not parse and is left out, so only events logged
    // whole are required in the outbox.
    if (j.is_object()) ids.push_back(j.value("id", ""));
  }
  return ids;
}

TEST(KilledGame, EveryLoggedEventIsStillInTheOutboxAfterTheGameIsKilled) {
  const std::filesystem::path game = GameBinary();
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no game executable at " << game;
  const std::string dir = MakeTempDir("cc-killed");
  const std::string out = dir + "/out.txt";
  // Nothing listens on this port, so no batch is confirmed and each event has to stay queued.
  const std::string collector = "http://127.0.0.1:" + std::to_string(analytics_test::FreePort()) + "/collect";
  // The settings are written by separate runs that finish before the game starts, through the
  // shared data folder.
  ASSERT_EQ(RunToEnd({game, "prefs", "set", "AnalyticsCollector", "string", collector, "--data-dir", dir}, out), 0);
  ASSERT_EQ(RunToEnd({game, "prefs", "set", "ConsentPopUp", "int", "1", "--data-dir", dir}, out), 0);

  // 600 seconds is well past the 120 second wait below, so the game should still be running when
  // it is killed.
  const pid_t pid = Spawn({game, "--headless", "--autoplay", "--scene", "6", "--seconds", "600", "--data-dir", dir}, out);
  ASSERT_GT(pid, 0);
  // Killed as soon as the level's completion is in the log.
  const std::string log = dir + "/analytics.jsonl";
  bool completed = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!completed && std::chrono::steady_clock::now() < until) {
    // The log is read whole each time; until the file exists the text is empty and the loop goes
    // on.
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    completed = text.find("\"name\":\"LevelComplete\"") != std::string::npos;
    if (!completed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // SIGKILL cannot be caught, so the game gets no chance to write anything on the way out. It is
  // sent before the assertions, so a timeout leaves no process behind, and waitpid makes sure the
  // game is gone before its outbox is opened.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(completed) << "the level did not complete in time";
  ASSERT_TRUE(WIFSIGNALED(status));

  const std::vector<std::string> logged = LoggedIds(log);
  ASSERT_GE(logged.size(), 7u);  // the activation, then three at the start and three at the end
  AnalyticsOutbox outbox(dir + "/" + AnalyticsOutbox::kFileName);
  std::set<std::string> queued;
  for (const auto& item : outbox.Peek(1000)) queued.insert(item.id);
  // Checks one direction only: an event that was queued but did not reach the log is no failure.
  for (const std::string& id : logged) EXPECT_TRUE(queued.count(id)) << "lost from the outbox: " << id;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cc::test
