// The executable's replay options: a headless career run leaves a tape that --replay plays
// to the same result line; a tape that was changed stops at the second it diverges; broken
// tapes are refused in one line; `replays` lists, exports and imports.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "flow/Scenes.h"
#include "replay/TapeStore.h"
#include "support/GameHarness.h"
#include "support/GameProcess.h"

namespace {

using RunResult = cc::test::ProcessResult;
RunResult Exec(const std::string& args) { return cc::test::RunGame(args); }
std::string Line(const std::string& output, const std::string& start) { return cc::test::LineFrom(output, start); }

// Counts newline characters, not text lines: "a\nb" gives 1. A refusal that should fill one line
// must therefore end with a newline to count as 1.
size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// One recorded run serves the whole suite, because playing a level in a separate process is the
// slow part. The tests write their own files next to it in `dir` and leave `tape` itself as
// recorded, so they can run in whatever order.
class ReplayCommandLine : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. It asserts nothing: if the run leaves no tape,
  // `tape` stays empty and the check for that near the top of each test fails there.
  static void SetUpTestSuite() {
    dir = cc::test::MakeTempDir("crashcourse-replay-cli");
    recorded = Exec("--headless --autoplay --scene 6 --data-dir " + dir);
    const std::vector<std::string> runs = replay::ListRuns(dir);
    if (!runs.empty()) tape = runs.front();
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
  // Static because googletest builds a new fixture object for each test, while the recording has
  // to outlive them all.
  static inline std::string dir, tape;
  static inline RunResult recorded;
};

TEST_F(ReplayCommandLine, AHeadlessReplayPrintsTheRecordedRunsResultLine) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  ASSERT_FALSE(tape.empty()) << "the autoplay run left a tape in " << replay::TapesFolder(dir);
  const std::string result = Line(recorded.output, "result:");
  ASSERT_FALSE(result.empty());
  const std::string analytics = dir + "/analytics.jsonl";
  // A log that does not exist counts as 0 bytes, so a replay that creates one with anything in it
  // fails the comparison below just as one that appends to it does.
  const auto analyticsBefore = std::filesystem::exists(analytics) ? std::filesystem::file_size(analytics) : 0;
  const RunResult replayed = Exec("--headless --replay " + tape + " --data-dir " + dir);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  // The whole line is compared, so every figure printed in it has to come out the same, not just
  // the outcome.
  EXPECT_EQ(Line(replayed.output, "result:"), result);
  EXPECT_EQ(std::filesystem::exists(analytics) ? std::filesystem::file_size(analytics) : 0, analyticsBefore)
      << "a replayed level is not reported to analytics again";
  EXPECT_EQ(replayed.output.find("diverged"), std::string::npos) << replayed.output;
  // The one run is the tape left by SetUpTestSuite; a second would mean that the replay had
  // recorded itself.
  EXPECT_EQ(replay::ListRuns(dir).size(), 1u) << "a replay records no tape of its own";
}

TEST_F(ReplayCommandLine, AChangedTapeStopsAtTheSecondItDiverges) {
  ASSERT_FALSE(tape.empty());
  replay::RunTape run;
  replay::TapeReadResult read;
  ASSERT_TRUE(replay::LoadTape(tape, run, read)) << read.detail;
  // Full left lock for a tenth of a second in the fourth second of driving.
  ASSERT_GT(run.steps.size(), 200u);
  // At 50 steps a second these five steps cover 3.20 s to 3.30 s, which is why second 4 is
  // expected below. The size check above keeps the indices in range. The recorded hashes stay as
  // they were, so they still describe the unchanged drive.
  for (size_t i = 160; i < 165; ++i) run.steps[i].steer = -32767;
  const std::string changed = dir + "/changed.cctape";
  std::string why;
  // Encoding again gives the file a checksum that fits the new steering. The tape is then accepted
  // and played, and fails by driving differently rather than by being refused as damaged.
  ASSERT_TRUE(replay::WriteFileAtomically(changed, replay::EncodeTape(run), &why)) << why;
  const RunResult replayed = Exec("--headless --replay " + changed + " --data-dir " + dir);
  EXPECT_EQ(replayed.exitCode, 1) << replayed.output;
  EXPECT_NE(replayed.output.find("replay: diverged at second 4:"), std::string::npos) << replayed.output;
  EXPECT_EQ(replayed.output.find("result:"), std::string::npos) << "it stops at the divergence";
}

TEST_F(ReplayCommandLine, BrokenTapesAndOtherVersionsAreNamedInOneLine) {
  ASSERT_FALSE(tape.empty());
  std::vector<uint8_t> good;
  std::string why;
  ASSERT_TRUE(replay::ReadTapeFile(tape, good, &why));
  replay::RunTape run;
  ASSERT_TRUE(replay::DecodeTape(good, run).Ok());
  // A well-formed tape whose scene is the menu: it decodes, so the refusal has to come from the
  // check that the scene is a level.
  run.scene = flow::kMainMenu;
  const std::vector<uint8_t> menuTape = replay::EncodeTape(run);
  std::vector<uint8_t> flipped = good;
  // One bit changes in the middle and the length stays the same, so the damage shows in the
  // checksum and not as a short file.
  flipped[flipped.size() / 2] ^= 0x04;
  std::vector<uint8_t> newer = good;
  // The format number starts at byte 4, after the four bytes of magic. The checksum is not renewed
  // here, so the expected "newer game" also requires the format to be looked at before the
  // checksum; otherwise this tape would be called damaged.
  newer[4] = 0x7f;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3)), "cut short"},
      {"bit flip", flipped, "damaged"},
      {"newer format", newer, "newer game"},
      {"no level", menuTape, "no level of this game"},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/broken.cctape";
    ASSERT_TRUE(replay::WriteFileAtomically(path, c.bytes, &why)) << why;
    const RunResult refused = Exec("--headless --replay " + path + " --data-dir " + dir);
    EXPECT_EQ(refused.exitCode, 1) << c.what << ": " << refused.output;
    // Exactly one line, so the refusal has to come before the game prints anything else.
    EXPECT_EQ(Lines(refused.output), 1u) << c.what << ": " << refused.output;
    EXPECT_NE(refused.output.find("replay refused"), std::string::npos) << c.what << ": " << refused.output;
    EXPECT_NE(refused.output.find(c.says), std::string::npos) << c.what << ": " << refused.output;
  }
  const RunResult missing = Exec("--headless --replay " + dir + "/nothing-here.cctape --data-dir " + dir);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(Lines(missing.output), 1u) << missing.output;

  // Another version plays, and says up front that it may not play the same.
  run.scene = flow::kFirstCareerLevel;
  // `run` was turned into a menu tape earlier, so its scene had to be put back to a level before
  // this version change could be tested by itself.
  run.gameVersion = "0.0.9";
  const std::string older = dir + "/older.cctape";
  ASSERT_TRUE(replay::WriteFileAtomically(older, replay::EncodeTape(run), &why));
  const RunResult played = Exec("--headless --replay " + older + " --data-dir " + dir);
  // With a start position of 0, rfind can match only at the very beginning, so the warning has to
  // be the first thing printed, ahead of the result.
  EXPECT_EQ(played.output.rfind("replay: this tape was recorded with version 0.0.9", 0), 0u) << played.output;
  EXPECT_NE(played.output.find("result:"), std::string::npos) << played.output;
}

TEST_F(ReplayCommandLine, ReplaysListsExportsAndImports) {
  ASSERT_FALSE(tape.empty());
  const RunResult list = Exec("replays list --data-dir " + dir);
  EXPECT_EQ(list.exitCode, 0);
  // The number in front is the one `replays export` takes, as in the export of run 1 below.
  EXPECT_NE(list.output.find("1  level 1"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("complete"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("best runs by level"), std::string::npos) << list.output;

  const std::string shared = dir + "/shared.cctape";
  EXPECT_EQ(Exec("replays export 1 " + shared + " --data-dir " + dir).exitCode, 0);
  // A separate, empty game folder, so the single run listed after the import can only be the
  // imported one.
  const std::string other = cc::test::MakeTempDir("crashcourse-replay-import");
  const RunResult imported = Exec("replays import " + shared + " --data-dir " + other);
  EXPECT_EQ(imported.exitCode, 0) << imported.output;
  ASSERT_EQ(replay::ListRuns(other).size(), 1u);
  std::vector<uint8_t> a, b;
  std::string why;
  ASSERT_TRUE(replay::ReadTapeFile(tape, a, &why) && replay::ReadTapeFile(replay::ListRuns(other).front(), b, &why));
  EXPECT_EQ(a, b) << "a shared tape arrives unchanged";

  // Exit code 2 stands for a command that makes no sense: a run number beyond the list, a number
  // that is not one, an unknown verb. Exit code 1 stands for a proper command whose file cannot be
  // imported. They run against `other`, which holds a single run, so 9 is out of range.
  struct Bad {
    std::string args;
    int exitCode;
  } bad[] = {{"replays export 9 " + shared, 2}, {"replays export x " + shared, 2}, {"replays import " + dir + "/none", 1},
             {"replays import " + dir + "/crashcourse.log", 1}, {"replays frobnicate", 2}};
  for (const Bad& c : bad) {
    const RunResult r = Exec(c.args + " --data-dir " + other);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << ": " << r.output;
  }
  EXPECT_EQ(replay::ListRuns(other).size(), 1u) << "nothing refused was imported";
  std::filesystem::remove_all(other);
}

// A timed park run (no end of its own, stopped by --seconds) is watched in the game it was
// driven in, where the gifts it collected are now gone for good, and in another game: both
// replays drive the same car through the same park to the same tally, with no divergence.
TEST(ReplayCommandLineParkRun, ATimedParkRunReplaysToTheSameResultLine) {
  const std::string recordedIn = cc::test::MakeTempDir("crashcourse-replay-park");
  const std::string watchedIn = cc::test::MakeTempDir("crashcourse-replay-park-watch");
  const RunResult recorded = Exec("--headless --autoplay --scene 4 --seconds 25 --data-dir " + recordedIn);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  // Asking for the free mode line makes sure that the run ended as a park run. The replays are
  // then compared by their "result:" line, whatever its kind.
  const std::string result = Line(recorded.output, "result: free mode");
  ASSERT_FALSE(result.empty()) << recorded.output;
  EXPECT_EQ(result.find("gifts 0"), std::string::npos) << "the run collects a gift, so the tally is tested";
  const std::vector<std::string> runs = replay::ListRuns(recordedIn);
  ASSERT_EQ(runs.size(), 1u);
  // Both rounds read the same tape out of `recordedIn`; only the data folder differs. The tally
  // can match in both only if the replay does not depend on which gifts that folder's store says
  // are collected.
  for (const std::string& game : {recordedIn, watchedIn}) {
    const RunResult replayed = Exec("--headless --replay " + runs.front() + " --data-dir " + game);
    EXPECT_EQ(replayed.exitCode, 0) << game << ": " << replayed.output;
    EXPECT_EQ(Line(replayed.output, "result:"), result) << game << ": " << replayed.output;
    EXPECT_EQ(replayed.output.find("diverged"), std::string::npos) << game << ": " << replayed.output;
  }
  // Removed only after the loop, since the tape being replayed lies in this folder.
  std::filesystem::remove_all(recordedIn);
  std::filesystem::remove_all(watchedIn);
}

}  // namespace
