// The game's executable: a headless autoplay run, the prefs command and bad options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "support/GameHarness.h"

namespace {

// Launches the built game through a shell and checks its exit code and combined output, and also
// calls the option parser in-process with a table of good and bad values. The executable tests go
// through Exec and share a fixture that gives each test its own data folder and deletes it
// afterwards. Several tests chain processes on that folder: one run writes prefs or a log, and a
// later step reads them back, so the order of those calls matters. Exit code 0 stands for success,
// 2 for a refused command line and 1 for a windowed start without a display.
std::string Game() { return std::string(CC_BINARY_DIR) + "/src/crashcourse"; }

// The outcome of one shell command. output holds stdout and stderr together in the order they
// arrived, so a test that compares it exactly also proves that nothing was printed on either
// stream besides the expected text.
struct RunResult {
  int exitCode;
  std::string output;
};

// The pieces are pasted into one shell line, so environment can be any prefix: "env -u DISPLAY"
// changes the game's variables, and "cd folder &&" changes its working folder. The shell splits
// args, so a value with spaces or an empty value needs its own quotes.
RunResult Exec(const std::string& args, const std::string& environment = "") {
  std::string command = environment + " " + Game() + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // The loop above reads to end of file first, since a child with more output than the pipe holds
  // would block until someone reads it. pclose then waits for the child and returns a wait status,
  // not an exit code, hence the macros.
  int status = pclose(pipe);
  // Real exit codes run from 0 to 255, so -1 for an abnormal end can never equal an expected code.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Used by the tests that start the executable. The parser table below is a plain TEST because it
// starts no process and needs no folder.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { dir = cc::test::MakeTempDir("crashcourse-cli"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Pasted unquoted into the command lines, so the path must hold no spaces or shell characters.
  std::string dir;
};

TEST_F(CommandLine, AutoplayAcceptsConsentAndReachesTheWelcomeLevel) {
  RunResult run = Exec("--headless --autoplay --seconds 7 --data-dir " + dir);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("scene 0 active"), std::string::npos);
  EXPECT_NE(run.output.find("scene 1 active"), std::string::npos) << run.output;
  // The scene message must reach the log file in the data folder as well as the console output.
  std::ifstream log(dir + "/crashcourse.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("scene 1 active"), std::string::npos);

  // A second process on the same folder. The exact match, newline included, lets scripts use the
  // printed value as it is.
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
    // With the folder appended, the bare option would be followed by another word that could pass
    // for its value. This case is therefore run again with nothing after it, and only the second
    // result is checked.
    if (c.args == "--data-dir") run = Exec(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
  }
}

// The authoring sub-command lists its operations and names the one it does not know; the
// game's help names the sub-command.
TEST_F(CommandLine, ToolsNamesAnUnknownOperationAndListsTheKnownOnes) {
  RunResult bare = Exec("tools");
  // Naming no operation counts as a refused command line and exits with 2, while asking for help
  // further down exits with 0.
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_NE(bare.output.find("usage: crashcourse tools <operation>"), std::string::npos) << bare.output;
  RunResult unknown = Exec("tools no-such-operation");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.output.find("no operation 'no-such-operation'"), std::string::npos) << unknown.output;
  RunResult help = Exec("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("crashcourse tools <operation>"), std::string::npos) << help.output;
}

// Numbers that would never stop a run (nan, inf, an overflow), cast out of range, or read
// more than the player typed (hex, trailing junk) are refused before anything starts.
TEST(CommandLineParse, AcceptsOnlyFiniteDecimalsInRangeAndWholeNumbersWhereCountsAreMeant) {
  // args are the words after the program name, already split, so values such as " 5" and "" reach
  // the parser exactly as written, with no shell in between.
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string says;  // part of the error, or empty
  } cases[] = {
      {{"--seconds", "20"}, true, ""},
      {{"--seconds", "0.5"}, true, ""},
      {{"--seconds", ".25"}, true, ""},
      {{"--seconds", "1e3"}, true, ""},
      {{"--seconds", "0"}, true, ""},
      {{"--seconds", "nan"}, false, "--seconds needs a number of seconds"},
      {{"--seconds", "inf"}, false, "--seconds needs"},
      {{"--seconds", "infinity"}, false, "--seconds needs"},
      {{"--seconds", "1e400"}, false, "--seconds needs"},
      {{"--seconds", "20000000"}, false, "--seconds needs"},
      {{"--seconds", "0x10"}, false, "not '0x10'"},
      {{"--seconds", "-1"}, false, "--seconds needs"},
      {{"--seconds", " 5"}, false, "--seconds needs"},
      {{"--seconds", "5s"}, false, "--seconds needs"},
      {{"--seconds", "."}, false, "--seconds needs"},
      {{"--seconds", "1e"}, false, "--seconds needs"},
      {{"--seconds", ""}, false, "--seconds needs"},
      {{"--scene", "6"}, true, ""},
      {{"--scene", "Main Menu"}, true, ""},
      {{"--scene", "6.9"}, false, "--scene needs a scene index (a whole number) or a scene name, not '6.9'"},
      {{"--scene", "1e10"}, false, "--scene needs a scene index"},
      {{"--scene", "99999999999"}, false, "--scene needs a scene index"},
      {{"--scene", "-1"}, false, "--scene needs a scene index"},
      {{"--scene", ""}, false, "--scene needs a scene index"},
      {{"--size", "800x600"}, true, ""},
      {{"--size", "100x100junk"}, false, "--size needs WIDTHxHEIGHT"},
      {{"--size", "100.5x100"}, false, "--size needs"},
      {{"--size", "32x32"}, false, "--size needs"},
      {{"--size", "99999999999x100"}, false, "--size needs"},
      {{"--size", "x100"}, false, "--size needs"},
      {{"--quality", "0"}, true, ""},
      {{"--quality", "2"}, true, ""},
      {{"--quality", "3"}, false, "--quality needs 0, 1 or 2"},
      {{"--quality", "1.0"}, false, "--quality needs"},
      {{"--fps-cap", "0"}, true, ""},
      {{"--fps-cap", "144"}, true, ""},
      {{"--fps-cap", "60.5"}, false, "--fps-cap needs"},
      {{"--fps-cap", "-60"}, false, "--fps-cap needs"},
      {{"--fps-cap"}, false, "--fps-cap needs a value"},
      {{"--data-dir", ""}, false, "--data-dir needs a folder, not an empty value"},
      {{"--stats"}, true, ""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a value accepted in one row cannot carry over into the next.
    cc::AppOptions options;
    bool help = false;
    std::string error;
    const bool ok = cc::ParseCommandLine(c.args, options, help, error);
    // A label for failure messages. The size check is needed because "--stats" and the bare
    // "--fps-cap" rows have no second word.
    const std::string shown = c.args[0] + (c.args.size() > 1 ? " '" + c.args[1] + "'" : "");
    EXPECT_EQ(ok, c.ok) << shown << ": " << error;
    if (!c.says.empty()) {
      EXPECT_NE(error.find(c.says), std::string::npos) << shown << ": " << error;
    }
  }
  cc::AppOptions options;
  bool help = false;
  std::string error;
  // All the options together must fill their own fields. ASSERT stops here on a refusal, so the
  // fields are not compared after a failed parse.
  ASSERT_TRUE(cc::ParseCommandLine({"--seconds", "2.5", "--size", "640x360", "--quality", "1", "--fps-cap", "30",
                                    "--stats", "--scene", "7"},
                                   options, help, error));
  // Exact comparison works because 2.5 has an exact binary form.
  EXPECT_EQ(options.seconds, 2.5);
  EXPECT_EQ(options.width, 640);
  EXPECT_EQ(options.height, 360);
  EXPECT_EQ(options.quality, 1);
  EXPECT_EQ(options.fpsCap, 30);
  EXPECT_TRUE(options.stats);
  // The scene stays text even when it is an index, since the same option also takes a name.
  EXPECT_EQ(options.scene, "7");
}

// Covers the whole path from shell to exit code, for the game and for the prefs command. "--scene
// nan" is refused for a different reason than "1e10": it reads as a name, and no scene has that
// name.
TEST_F(CommandLine, RefusedValuesExitWithTwoAndTheReasonAndNothingIsWritten) {
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {"--headless --seconds nan", "--seconds needs"},
      {"--headless --seconds inf", "--seconds needs"},
      {"--headless --scene 1e10 --seconds 1", "--scene needs a scene index"},
      {"--headless --scene nan --seconds 1", "no scene 'nan'"},
      {"--headless --data-dir '' --seconds 1", "--data-dir needs a folder"},
      {"prefs set Coins int 5 --data-dir ''", "--data-dir needs a folder"},
      {"prefs list --data-dir ''", "--data-dir needs a folder"},
  };
  // Run from an empty folder: a refused empty data folder must not become this one.
  const std::string cwd = dir + "/cwd";
  std::filesystem::create_directories(cwd);
  for (auto& c : cases) {
    std::string args = c.args;
    // Rows that test --data-dir keep their own empty value; the others get the test's folder.
    // "--headless --seconds nan" becomes "--headless --seconds nan --data-dir" and the folder.
    if (args.find("--data-dir") == std::string::npos) args += " --data-dir " + dir;
    RunResult run = Exec(args, "cd " + cwd + " &&");
    EXPECT_EQ(run.exitCode, 2) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
  }
  EXPECT_TRUE(std::filesystem::is_empty(cwd));
}

TEST_F(CommandLine, StatsPrintsOneLineWithEveryFigure) {
  // Boot on a later launch: the splash sends LoadLevel after 3 s and the main menu follows.
  ASSERT_EQ(Exec("prefs set IsFirstRun int 1 --data-dir " + dir).exitCode, 0);
  ASSERT_EQ(Exec("prefs set ConsentPopUp int 1 --data-dir " + dir).exitCode, 0);
  RunResult run = Exec("--headless --stats --quality 0 --seconds 4 --data-dir " + dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("scene 2 active"), std::string::npos) << run.output;
  std::istringstream lines(run.output);
  std::string line, statsLine;
  int statsLines = 0;
  // rfind with position 0 matches only at the start of a line, so a log line that mentions "stats:
  // " further in is not counted.
  while (std::getline(lines, line))
    if (line.rfind("stats: ", 0) == 0) statsLine = line, ++statsLines;
  // The words below are taken from the last match, so there must be exactly one.
  ASSERT_EQ(statsLines, 1) << run.output;
  std::istringstream words(statsLine);
  std::string w[18];
  for (auto& word : w) words >> word;
  const char* names[] = {"stats:", "frames", "fps-mean", "frame-ms-p50", "p99", "peak-rss-mb", "allocs-per-frame",
                         "load-ms", "game-allocs-per-frame"};
  EXPECT_EQ(w[0], names[0]);
  // After the leading "stats:", names and values alternate: name i is word 2i-1 and its value is
  // word 2i. For i = 4, "p99" is w[7] and its value is w[8]. Renaming or reordering a figure
  // shifts the indices used below.
  for (int i = 1; i < 9; ++i) EXPECT_EQ(w[2 * i - 1], names[i]) << statsLine;
  EXPECT_EQ(w[2], "240");  // 4 s headless at 60 frames a second
  // std::stod throws when no number can be read, which googletest reports as a failure, so these
  // figures must be numeric as well as in range.
  EXPECT_GT(std::stod(w[4]), 0);                       // fps-mean
  EXPECT_LE(std::stod(w[6]), std::stod(w[8]) + 0.05);  // p50 <= p99
  EXPECT_GT(std::stod(w[10]), 1);                      // peak-rss-mb
  EXPECT_NE(w[12], "n/a");          // the menu ran for a while after its warm-up
  EXPECT_GT(std::stod(w[14]), 0);   // the boot's load of the main menu
  EXPECT_LE(std::stod(w[16]), std::stod(w[12]));  // the game's share of the allocations
  std::string extra;
  EXPECT_FALSE(words >> extra) << statsLine;
}

TEST_F(CommandLine, ALaterLaunchReachesTheMainMenuWithinThreeAndAHalfSeconds) {
  ASSERT_EQ(Exec("prefs set IsFirstRun int 1 --data-dir " + dir).exitCode, 0);
  ASSERT_EQ(Exec("prefs set ConsentPopUp int 1 --data-dir " + dir).exitCode, 0);
  // The splash takes 3 s, which leaves half a second, or 30 headless frames at 60 a second, for
  // the main menu to become active.
  RunResult run = Exec("--headless --seconds 3.5 --data-dir " + dir);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("scene 2 active"), std::string::npos) << run.output;
}

TEST_F(CommandLine, WithoutADisplayItSaysSoInOneLine) {
  // env -u removes both variables for this child only, so the result is the same on a desktop as
  // on a machine without a display. The options themselves are valid, hence exit code 1 and not 2.
  RunResult run = Exec("--seconds 1 --data-dir " + dir, "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("no display found; run with --headless"), std::string::npos) << run.output;
}

TEST_F(CommandLine, StartsAtASceneByIndexAndStopsOnTime) {
  // Half a second is too short for the 3 s splash to lead to the main menu, so scene 2 is active
  // only because the run started there.
  RunResult run = Exec("--headless --scene 2 --seconds 0.5 --data-dir " + dir);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("scene 2 active"), std::string::npos);
  // The inner quotes are for the shell: without them "Level" would be the scene and "Selection" a
  // separate word. The name must resolve to index 3, which is what the output reports.
  RunResult named = Exec("--headless --scene \"Level Selection\" --seconds 0.1 --data-dir " + dir);
  EXPECT_NE(named.output.find("scene 3 active"), std::string::npos) << named.output;
}

}  // namespace
