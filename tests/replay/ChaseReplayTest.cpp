// A police chase played back from its tape: the scripted player's chase (its popups taken
// after a pause as a person would, its rams and wrecks in slow motion, the later waves)
// replays headless to the same result line, though the replay takes the popups the moment
// they open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "replay/TapeStore.h"
#include "support/GameHarness.h"
#include "support/GameProcess.h"

namespace {

using RunResult = cc::test::ProcessResult;
RunResult Exec(const std::string& args) { return cc::test::RunGame(args); }
std::string Line(const std::string& output, const std::string& start) { return cc::test::LineFrom(output, start); }

TEST(ChaseReplay, AChaseTapeReplaysToTheSameResultLine) {
  const std::string dir = cc::test::MakeTempDir("crashcourse-chase-replay");
  const RunResult recorded = Exec("--headless --autoplay --scene 5 --data-dir " + dir);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::string result = Line(recorded.output, "result:");
  ASSERT_NE(result.find("chase over"), std::string::npos) << recorded.output;
  ASSERT_EQ(result.find("wrecked 0 "), std::string::npos) << "the run has wrecks to replay: " << result;
  const std::vector<std::string> runs = replay::ListRuns(dir);
  ASSERT_FALSE(runs.empty()) << "the chase left a tape in " << replay::TapesFolder(dir);

  const RunResult replayed = Exec("--headless --replay " + runs.front() + " --data-dir " + dir);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(Line(replayed.output, "result:"), result);
  EXPECT_EQ(replayed.output.find("diverged"), std::string::npos) << Line(replayed.output, "replay: diverged");
  std::filesystem::remove_all(dir);
}

}  // namespace
