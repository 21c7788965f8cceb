// The game's executable: a headless autoplay run, the prefs command and bad options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/GameHarness.h"

namespace {

std::string Game() { return std::string(CC_BINARY_DIR) + "/src/crashcourse"; }

struct RunResult {
  int exitCode;
  std::string output;
};

RunResult Exec(const std::string& args, const std::string& environment = "") {
  std::string command = environment + " " + Game() + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { dir = cc::test::MakeTempDir("crashcourse-cli"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(CommandLine, AutoplayAcceptsConsentAndReachesTheWelcomeLevel) {
  RunResult run = Exec("--headless --autoplay --seconds 7 --data-dir " + dir);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("scene 0 active"), std::string::npos);
  EXPECT_NE(run.output.find("scene 1 active"), std::string::npos) << run.output;
  std::ifstream log(dir + "/crashcourse.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("scene 1 active"), std::string::npos);

  RunResult quality = Exec("prefs get Quality --data-dir " + dir);
  EXPECT_EQ(quality.exitCode, 0);
  EXPECT_EQ(quality.output, "0\n");
}

TEST_F(CommandLine, BadOptionsAreRefusedWithTheUsage) {
  struct Case {
    std::string args;
    int exitCode;
    std::string says;
  } cases[] = {
      {"--bogus", 2, "unknown option '--bogus'"},
      {"--seconds abc --headless", 2, "--seconds needs a number"},
      {"--headless --scene nowhere --seconds 0", 2, "no scene 'nowhere'"},
      {"--data-dir", 2, "--data-dir needs a value"},
      {"--help", 0, "usage: crashcourse"},
  };
  for (auto& c : cases) {
    RunResult run = Exec(c.args + " --data-dir " + dir);
    if (c.args == "--data-dir") run = Exec(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
  }
}

TEST_F(CommandLine, WithoutADisplayItSaysSoInOneLine) {
  RunResult run = Exec("--seconds 1 --data-dir " + dir, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("no display found; run with --headless"), std::string::npos) << run.output;
}

TEST_F(CommandLine, StartsAtASceneByIndexAndStopsOnTime) {
  RunResult run = Exec("--headless --scene 2 --seconds 0.5 --data-dir " + dir);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("scene 2 active"), std::string::npos);
  RunResult named = Exec("--headless --scene \"Level Selection\" --seconds 0.1 --data-dir " + dir);
  EXPECT_NE(named.output.find("scene 3 active"), std::string::npos) << named.output;
}

}  // namespace
