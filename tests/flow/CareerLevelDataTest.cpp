// The career level files: parsing, the errors a broken file gives, and what the sixteen
// shipped levels hold between them.
#include <gtest/gtest.h>

#include <set>

#include "content/career/LevelData.h"
#include "flow/CareerTestSupport.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Application.h"

namespace cc {
namespace {

using content::career::LevelData;
using content::career::ParseLevel;

// Feeds level text to the parser, checks the message for each kind of broken input, builds a scene
// whose level file is absent, and reads all sixteen level files. ParseLevel returns an empty
// optional on failure and puts the reason in the caller's string; LoadLevel does the reading by
// level number. The absent-file test changes the assets path for the whole process and must put it
// back, or later tests would look for their levels in an empty directory.
TEST(CareerLevelData, ReadsRingsObjectivesAndTrackPieces) {
  std::string error;
  // The rings mix both accepted forms: a bare position array, and an object with "at" and optional
  // extras.
  std::optional<LevelData> level = ParseLevel(R"({
    "level": 3, "title": "Test", "timed": true, "timeLimit": 45, "mirror": true,
    "destruction": {"amount": 3},
    "rings": [[0, 1, 0], {"at": [0, 3, 40], "speed": 21.5, "via": [[0, 0.3, 20]]}, [10, 1, 80]],
    "track": [
      {"type": "road", "from": [0, 0, -10], "to": [0, 2.5, 30], "width": 10, "thickness": 0.6},
      {"type": "box", "center": [5, 1, 5], "size": [2, 2, 2], "yaw": 45, "color": [1, 0, 0]}
    ]})",
                                              error);
  // Has to stop the test on failure, since the lines below dereference the optional.
  ASSERT_TRUE(level.has_value()) << error;
  EXPECT_EQ(level->level, 3);
  EXPECT_TRUE(level->timeMode);
  EXPECT_EQ(level->timeLimit, 45);
  EXPECT_TRUE(level->mirror);
  EXPECT_TRUE(level->destruction);
  EXPECT_EQ(level->destructionAmount, 3);
  // An objective whose block is absent stays off.
  EXPECT_FALSE(level->speedTrap);
  ASSERT_EQ(level->rings.size(), 3u);
  EXPECT_EQ(level->rings[1].position, (Vec3{0, 3, 40}));
  EXPECT_EQ(level->rings[1].speed, 21.5f);
  ASSERT_EQ(level->rings[1].via.size(), 1u);
  EXPECT_EQ(level->RingPositions()[2], (Vec3{10, 1, 80}));
  ASSERT_EQ(level->track.size(), 2u);
  EXPECT_EQ(level->track[0].kind, content::career::TrackPieceKind::Road);
  EXPECT_EQ(level->track[0].width, 10);
  EXPECT_EQ(level->track[1].kind, content::career::TrackPieceKind::Box);
  EXPECT_EQ(level->track[1].yaw, 45);
  // The file gives three components; alpha becomes 1.
  EXPECT_EQ(level->track[1].color, Color(1, 0, 0, 1));
}

TEST(CareerLevelData, ABrokenFileSaysWhatIsWrong) {
  // Each row pairs an input with a piece of text its message must contain, usually the path of the
  // bad field. For example, a destruction amount of 5 on a course of two rings is refused as
  // "destruction.amount".
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[1, 2]", "expected a JSON object"},
      {R"({"timeLimit": 30})", "rings"},
      {R"({"rings": [[0, 0, 0]]})", "at least 2 rings"},
      {R"({"rings": [[0, 0, 0], [0, 0]]})", "rings[1]"},
      {R"({"rings": [[0, 0, 0], {"at": [0, 0, 1], "speed": -3}]})", "rings[1].speed"},
      {R"({"rings": [[0, 0, 0], [0, 0, 9]], "timeLimit": 0})", "timeLimit"},
      {R"({"rings": [[0, 0, 0], [0, 0, 9]], "timed": "yes"})", "timed"},
      {R"({"rings": [[0, 0, 0], [0, 0, 9]], "destruction": {"amount": 5}})", "destruction.amount"},
      {R"({"rings": [[0, 0, 0], [0, 0, 9]], "speedTrap": {"target": 100}})", "at least 3 rings"},
      {R"({"rings": [[0, 0, 0], [0, 0, 9], [0, 0, 20]], "speedTrap": {"target": 0}})", "speedTrap.target"},
      {R"({"rings": [[0, 0, 0], [0, 0, 9]], "track": [{"type": "loop"}]})", "track[0].type"},
      {R"({"rings": [[0, 0, 0], [0, 0, 9]], "track": [{"type": "road", "from": [0, 0, 0], "to": [0, 0, 0]}]})",
       "a road needs a length"},
      {R"({"rings": [[0, 0, 0], [0, 0, 9]], "track": [{"type": "box", "center": [0, 0, 0], "size": [1, 0, 1]}]})",
       "track[0].size"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(ParseLevel(c.json, error).has_value()) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
  }
}

TEST(CareerLevelData, AMissingLevelFileLeavesASceneThePlayerCanLeave) {
  const std::string saved = Application::assetsPath();
  Application::SetAssetsPath(test::MakeTempDir("crashcourse-nolevels"));
  {
    test::HarnessOptions o;
    // Keeps the harness from starting a scene of its own before the one registered below.
    o.startScene = -1;
    test::GameHarness h(o);
    content::RegisterCareerContent();
    // Build index 6 is level 1, which is why the log names level01.json.
    SceneManager::Register(flow::kFirstCareerLevel, "", [](Scene&) { content::BuildCareerLevelScene(6); });
    SceneManager::LoadScene(flow::kFirstCareerLevel);
    h.Frames(3);
    EXPECT_EQ(h.ActiveScene(), flow::kFirstCareerLevel);
    // Exactly one error after three frames: the load is not tried again every frame.
    EXPECT_EQ(h.log().Count(LogLevel::Error, "level01.json: cannot open the file"), 1);
    EXPECT_NE(h.Find("LevelErrorCanvas"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag(flow::tags::kLevelManager), nullptr);
  }
  Application::SetAssetsPath(saved);
}

TEST(CareerLevelData, TheSixteenLevelsUseEveryObjectiveOnStuntTracks) {
  int untimedRings = 0, timedRings = 0, destruction = 0, speedTrap = 0, mirrored = 0, jumps = 0;
  for (int n = 1; n <= 16; ++n) {
    std::optional<LevelData> level = content::career::LoadLevel(n);
    ASSERT_TRUE(level.has_value()) << "level " << n;
    EXPECT_EQ(level->level, n);
    EXPECT_FALSE(level->title.empty());
    // The order matters, as a level can be both timed and a destruction or speed-trap level. The
    // objective wins over the clock, so each level lands in one bucket and the four counts add up
    // to 16.
    if (level->destruction) ++destruction;
    else if (level->speedTrap) ++speedTrap;
    else if (level->timeMode) ++timedRings;
    else ++untimedRings;
    if (level->mirror) ++mirrored;
    bool ramp = false;
    // A ramp is a road piece whose ends differ in height, such as one from y = 0 to y = 2.5.
    for (const auto& piece : level->track)
      if (piece.kind == content::career::TrackPieceKind::Road && piece.from.y != piece.to.y) ramp = true;
    EXPECT_TRUE(ramp) << "level " << n << " has no ramp";
    // Counted over all levels together, so a single level needs no jump.
    for (const auto& ring : level->rings)
      if (ring.speed > 0) ++jumps;
  }
  EXPECT_GE(untimedRings, 1);
  EXPECT_GE(timedRings, 1);
  EXPECT_GE(destruction, 1);
  EXPECT_GE(speedTrap, 1);
  EXPECT_GE(mirrored, 1);
  EXPECT_GE(jumps, 5);  // rings in the air over a gap
}

}  // namespace
}  // namespace cc
