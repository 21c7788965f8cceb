// The career level controller: course building, objectives, countdown, completion and
// failure, played on a test course with a stand-in car.
#include <gtest/gtest.h>

#include "flow/CareerTestSupport.h"
#include "flow/Keys.h"
#include "flow/MatrialHandler.h"
#include "flow/Tags.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/store/PlayerPrefs.h"

namespace cc {
namespace {

using test::CareerFixture;
using test::CourseSetup;
using test::StraightCourse;

// Plays short courses with a floating box car and checks how the level controller builds the
// rings, judges the objective, saves progress, pays and reports. A test fills a CourseSetup and
// the fixture loads it and lets the car take ring 0; DriveThrough then places the car in a chosen
// ring and tells whether it was taken. Progress is written at the finish but coins follow 5 s
// later, so tests look both before and after that delay. A capture made after the fixture leaves
// out the start events, and CountEvents picks from it by kind, name and optionally one parameter.
int CountEvents(const Analytics::Capture& capture, AnalyticsKind kind, const std::string& name,
                const std::string& param = "", const std::string& value = "") {
  int n = 0;
  for (const AnalyticsEvent& e : capture.Events()) {
    if (e.kind != kind || e.name != name) continue;
    // An empty parameter name accepts every event of that kind and name.
    if (!param.empty()) {
      const AnalyticsValue* v = e.params.Find(param);
      // Values are compared as text, so the number 1 matches "1". An event that lacks the
      // parameter is not counted.
      if (!v || v->ToString() != value) continue;
    }
    ++n;
  }
  return n;
}

TEST(LevelManager, BuildsTheCourseAndSpawnsTheCarInRingZeroFacingRingOne) {
  CourseSetup setup;
  // The course bends and climbs, so a flattened heading differs from the full direction: ring 1 to
  // ring 2 is (0, 3, 40), flattened to (0, 0, 1).
  setup.rings = {{0, 1, 0}, {20, 1, 40}, {20, 4, 80}, {-10, 1, 100}};
  CareerFixture f(setup);
  LevelManager& level = f.level();
  ASSERT_EQ(level.ringsobject.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    GameObject* ring = level.ringsobject[static_cast<size_t>(i)].Get();
    ASSERT_NE(ring, nullptr);
    // The ring's index is carried as the name of its first child.
    EXPECT_EQ(ring->transform().GetChild(0)->gameObject().name, std::to_string(i));
    EXPECT_NEAR(Distance(ring->transform().position(), setup.rings[static_cast<size_t>(i)]), 0, 1e-4f);
  }
  // Each ring faces the next one horizontally; the last faces back toward the one before.
  auto heading = [](Vec3 from, Vec3 to) { return Normalized(Vec3{to.x - from.x, 0, to.z - from.z}); };
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(Dot(level.ringsobject[static_cast<size_t>(i)]->transform().forward(),
                  heading(setup.rings[static_cast<size_t>(i)], setup.rings[static_cast<size_t>(i + 1)])),
              0.9999f)
        << "ring " << i;
  EXPECT_GT(Dot(level.ringsobject[3]->transform().forward(), heading(setup.rings[3], setup.rings[2])), 0.9999f);

  VehicleMenu* spawner = GameObject::FindWithTag(flow::tags::kCanves)->GetComponent<VehicleMenu>();
  EXPECT_EQ(spawner->spawnPoint, setup.rings[0]);
  // spawnRot holds a direction, here (20, 0, 40), not angles.
  EXPECT_EQ(spawner->spawnRot, setup.rings[1] - setup.rings[0]);
  GameObject* car = f.car();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(VehicleMenu::newVehicle.Get(), car);
  EXPECT_GT(Dot(car->transform().forward(), Normalized(setup.rings[1] - setup.rings[0])), 0.9999f);

  // Ring 0 is taken at once; ring 1 is marked as the next one.
  EXPECT_EQ(level.collectedRings, 1);
  // A taken ring is switched off but stays in the list, so indices remain valid.
  EXPECT_FALSE(level.ringsobject[0]->activeSelf());
  EXPECT_EQ(level.ringsobject[1]->tag, flow::tags::kPickUp);
  auto* look = level.ringsobject[1]->GetComponent<MatrialHandler>();
  auto* model = look->ringsObjects[0]->GetComponent<MeshRenderer>();
  // Compares the shared material itself, so a copy with the same look would not pass.
  EXPECT_EQ(model->sharedMaterial(), look->ringmaterials[0]);
  auto* later = level.ringsobject[2]->GetComponent<MatrialHandler>()->ringsObjects[0]->GetComponent<MeshRenderer>();
  EXPECT_NE(later->sharedMaterial(), look->ringmaterials[0]);
  EXPECT_EQ(level.vehicleParent_.Get(), car->GetComponent<VehicleController>());
}

TEST(LevelManager, FiveRingCourseNeedsAllFiveIncludingRingZero) {
  CourseSetup setup;
  setup.rings = StraightCourse(5);
  CareerFixture f(setup);
  Analytics::Capture events;
  // With ring 0 from the start this makes 4 of 5, one short of completion.
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(f.DriveThrough(i)) << "ring " << i;
  EXPECT_EQ(f.level().collectedRings, 4);
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelComplete"), 0);
  ASSERT_TRUE(f.DriveThrough(4));
  EXPECT_EQ(f.level().collectedRings, 5);
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelComplete", "CareerMode", "1"), 1);
}

TEST(LevelManager, MirroredCourseSpawnsAtTheLastAuthoredPositionAndRunsBackwards) {
  CourseSetup setup;
  setup.rings = StraightCourse(4);
  setup.mirror = true;
  CareerFixture f(setup);
  LevelManager& level = f.level();
  // The list itself is reversed: authored z values 0, 30, 60, 90 become 90, 60, 30, 0, and index 0
  // is still the start.
  EXPECT_EQ(level.ringPosition.front(), (Vec3{0, 1, 90}));
  EXPECT_NEAR(Distance(f.car()->transform().position(), Vec3{0, 1, 90}), 0, 0.05f);
  EXPECT_LT(f.car()->transform().forward().z, -0.999f);
  EXPECT_NEAR(Distance(level.ringsobject[1]->transform().position(), Vec3{0, 1, 60}), 0, 1e-4f);
  for (int i = 1; i < 4; ++i) ASSERT_TRUE(f.DriveThrough(i));
  // Read straight after the last ring, with no wait, because progress is saved at the finish and
  // not with the payout.
  EXPECT_EQ(flow::keys::LevelComplete.Get(), 2);
}

TEST(LevelManager, TimedCourseThatRunsOutFailsStaysStoppedAndALateFinishOnlyReports) {
  CourseSetup setup;
  setup.rings = StraightCourse(5);
  setup.timed = true;
  setup.time = 12;
  CareerFixture f(setup);
  Analytics::Capture events;
  LevelManager& level = f.level();
  ui::Text* timer = level.Timertext.Get();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(f.h().Find(flow::names::kLevelTimerGroup)->activeSelf());
  ASSERT_TRUE(f.DriveThrough(1));
  // The fixture and DriveThrough have used some frames too, so a little under 9.5 s remains and
  // the timer shows 09. Being below 10 s also turns it red and starts the ticking.
  f.h().Seconds(2.5);
  EXPECT_EQ(timer->text, "09");
  EXPECT_EQ(timer->color, Color::Red());
  EXPECT_TRUE(level.audioSource_->isPlaying());  // the clock ticks below 10 s
  // Kept for comparison at the end, where a late finish must leave the balance as it was.
  const int coins = flow::keys::Coins.Get();
  // Together with the 2.5 s above and the extra frames this passes the 12 s limit.
  f.h().Seconds(9.5);
  // True here means that the countdown has stopped.
  EXPECT_TRUE(level.ToCtrlUpdate);
  EXPECT_TRUE(level.gameover);
  EXPECT_EQ(timer->text, "00");
  EXPECT_FALSE(level.audioSource_->isPlaying());
  EXPECT_FALSE(f.h().Find(flow::names::kLevelTimerGroup)->activeSelf());
  EXPECT_EQ(f.h().log().Count(LogLevel::Info, "Level failed"), 1);
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelFailed", "CareerMode", "1"), 1);
  EXPECT_EQ(CountEvents(events, AnalyticsKind::AppEvent, "GameMode", "ModeStatus", "LevelFail"), 1);
  EXPECT_TRUE(f.h().log().Contains("result: level 1 failed"));
  const float stoppedAt = level.leveltime;
  f.h().Seconds(1);
  EXPECT_EQ(level.leveltime, stoppedAt);  // the countdown stays stopped

  ASSERT_TRUE(f.DriveThrough(2));  // a ring after the time-out fails again
  EXPECT_EQ(f.h().log().Count(LogLevel::Info, "Level failed"), 2);
  ASSERT_TRUE(f.DriveThrough(3));
  ASSERT_TRUE(f.DriveThrough(4));  // the last ring: completion analytics only
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelComplete", "CareerMode", "1"), 1);
  // Longer than the 5 s payout delay, so a reward that was still pending would have arrived.
  f.h().Seconds(6);
  // Tests for the key and not its value, because reading an unwritten key returns the default of 1
  // and would hide a write of 1.
  EXPECT_FALSE(PlayerPrefs::HasKey(flow::keys::LevelComplete.name));
  EXPECT_EQ(flow::keys::Coins.Get(), coins);
  EXPECT_FALSE(PlayerPrefs::HasKey(flow::keys::Levels.name));
}

TEST(LevelManager, LevelOneCompletionUnlocksLevelTwoAndPaysFiveSecondsLater) {
  CourseSetup setup;
  setup.rings = StraightCourse(3);
  CareerFixture f(setup);
  Analytics::Capture events;
  ASSERT_TRUE(f.DriveThrough(1));
  ASSERT_TRUE(f.DriveThrough(2));
  EXPECT_EQ(flow::keys::LevelComplete.Get(), 2);
  EXPECT_EQ(flow::keys::Coins.Get(), 0);
  // Stays short of 5 s even with the frames DriveThrough runs after the ring is taken.
  f.h().Seconds(4.7);
  EXPECT_EQ(flow::keys::Coins.Get(), 0);
  // Brings the wait to 5.2 s, just past the payout.
  f.h().Seconds(0.5);
  EXPECT_EQ(flow::keys::Coins.Get(), 2000);
  EXPECT_EQ(flow::keys::Levels.Get(), 1.0f);
  // The value alone would not reveal a change of stored type.
  EXPECT_EQ(PlayerPrefs::TypeOf(flow::keys::Levels.name), PlayerPrefs::ValueType::Float);
  EXPECT_TRUE(f.h().Find(flow::names::kCompletePopup)->activeSelf());
  EXPECT_FALSE(f.h().Find(flow::names::kHudGroup)->activeSelf());
  EXPECT_TRUE(f.h().log().Contains("result: level 1 complete"));
  EXPECT_TRUE(f.h().log().Contains("coins 2000"));
  EXPECT_EQ(CountEvents(events, AnalyticsKind::AppEvent, "GameMode", "ModeStatus", "LevelComplete"), 1);
}

TEST(LevelManager, ReplayingAnEarlierLevelPaysAgainWithoutLoweringProgress) {
  // The level number is the build index minus 5, and the expected progress is the larger of the
  // old value and level + 1. Index 8 is level 3, so 7 stays 7 and does not drop to 4; index 12 is
  // level 7, so 7 rises to 8.
  struct Case {
    int buildIndex;
    int progressBefore;  // 0: never written
    int progressAfter;
  } cases[] = {
      {6, 0, 2},   // level 1, first time
      {6, 2, 2},   // level 1 again
      {8, 7, 7},   // level 3 when level 7 is unlocked
      {12, 7, 8},  // level 7 unlocks level 8
      {21, 0, 17}, // level 16
  };
  for (const Case& c : cases) {
    CourseSetup setup;
    // Two rings are the shortest course here: ring 0 goes at the start and ring 1 is the finish.
    setup.rings = StraightCourse(2);
    CareerFixture f(setup, c.buildIndex);
    // The fixture's car took ring 0; set the earlier progress before the last ring.
    if (c.progressBefore) flow::keys::LevelComplete.Set(c.progressBefore);
    // A nonzero balance shows that the 2000 is added and does not replace it: 500 becomes 2500.
    flow::keys::Coins.Set(500);
    ASSERT_TRUE(f.DriveThrough(1)) << c.buildIndex;
    f.h().Seconds(5.2);
    EXPECT_EQ(flow::keys::LevelComplete.Get(), c.progressAfter) << c.buildIndex;
    EXPECT_EQ(flow::keys::Coins.Get(), 2500) << c.buildIndex;
    // Holds for the two level 1 rows only. The other rows need the key to be absent, so every
    // fixture has to begin with an empty store.
    EXPECT_EQ(PlayerPrefs::HasKey(flow::keys::Levels.name), c.progressAfter == 2) << c.buildIndex;
  }
}

TEST(LevelManager, SpeedTrapAddsTheSpeedsAtTheInnerRingsAndJudgesAtTheLast) {
  struct Case {
    // The target is 150 and compares inclusively: 60 + 70 = 130 fails, 80 + 70 = 150 just passes,
    // 100 + 20 = 120 fails despite one fast ring, and 120 + 90 = 210 passes.
    float second, third;  // mph at the second and third of four rings
    bool completes;
  } cases[] = {{60, 70, false}, {80, 70, true}, {100, 20, false}, {120, 90, true}};
  for (const Case& c : cases) {
    CourseSetup setup;
    setup.rings = StraightCourse(4);
    setup.speedTrap = true;
    setup.speedTarget = 150;
    CareerFixture f(setup);
    Analytics::Capture events;
    LevelManager& level = f.level();
    ASSERT_NE(level.speedtrap_score.Get(), nullptr);
    EXPECT_EQ(level.speedtap_target->text, "/ 150");
    // DriveThrough takes metres per second, while the score is kept in mph.
    ASSERT_TRUE(f.DriveThrough(1, c.second / cc::kMphPerMetrePerSecond));
    ASSERT_TRUE(f.DriveThrough(2, c.third / cc::kMphPerMetrePerSecond));
    EXPECT_NEAR(level.SpeedTrap_Score, c.second + c.third, 0.01f);
    EXPECT_EQ(level.speedtrap_score->text, FormatWhole(c.second + c.third));
    // Fast enough to lift any of the failing rows over the target if it were added.
    ASSERT_TRUE(f.DriveThrough(3, 200));  // the last ring's speed does not count
    EXPECT_NEAR(level.SpeedTrap_Score, c.second + c.third, 0.01f);
    EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelComplete"), c.completes ? 1 : 0) << c.second;
    EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelFailed"), c.completes ? 0 : 1) << c.second;
    EXPECT_EQ(level.gameover, !c.completes);
  }
}

TEST(LevelManager, SpeedTrapWhoseTimeRunsOutBeforeTheSecondRingWaitsThenFailsAtIt) {
  CourseSetup setup;
  setup.rings = StraightCourse(4);
  setup.speedTrap = true;
  setup.speedTarget = 100;
  setup.timed = true;
  setup.time = 2;
  CareerFixture f(setup);
  Analytics::Capture events;
  f.h().Seconds(3);
  // The countdown has stopped although the level has not been lost yet.
  EXPECT_TRUE(f.level().ToCtrlUpdate);
  EXPECT_FALSE(f.level().gameover);  // it does not end by itself
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelFailed"), 0);
  // The first ring after the time ran out triggers the verdict.
  ASSERT_TRUE(f.DriveThrough(1, 30));
  EXPECT_TRUE(f.level().gameover);
  // The ring's speed is not added once time is up, so the score stays 0.
  EXPECT_EQ(f.level().SpeedTrap_Score, 0);
  EXPECT_EQ(f.h().log().Count(LogLevel::Info, "Level failed"), 1);
}

TEST(LevelManager, DestructionCountsAnyTargetAndCompletesAtTheGoal) {
  CourseSetup setup;
  setup.rings = StraightCourse(8);
  setup.destruction = true;
  // The amount includes ring 0, which the car takes at the start. Five targets remain to be hit,
  // and that is the number the HUD shows.
  setup.destructionAmount = 6;
  CareerFixture f(setup);
  Analytics::Capture events;
  LevelManager& level = f.level();
  // Every ring shows its destruction variant and its trigger carries a still body.
  for (int i = 1; i < 8; ++i) {
    EXPECT_TRUE(f.ring(i)->transform().GetChild(1)->gameObject().activeSelf());
    // Child 0 holds the trigger, child 1 the destruction look.
    Rigidbody* body = f.ring(i)->transform().GetChild(0)->gameObject().GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
  }
  ASSERT_NE(level.destroyedObj.Get(), nullptr);
  EXPECT_TRUE(level.destroyedObj->gameObject().activeSelf());
  // Out of order on purpose, with the highest index first: in this mode reaching the last ring
  // does not end the level.
  const int order[] = {7, 3, 5, 1};
  for (int ring : order) ASSERT_TRUE(f.DriveThrough(ring)) << ring;
  // Only the four rings driven through are shown; ring 0 is left out of the displayed count.
  EXPECT_EQ(level.destroyedObj->text, "04");
  EXPECT_EQ(level.TargetToDestroy->text, "05");
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelComplete"), 0);
  // The fifth target, which with ring 0 reaches the amount of 6.
  ASSERT_TRUE(f.DriveThrough(2));
  EXPECT_EQ(level.destroyedObj->text, "05");
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelComplete"), 1);
  EXPECT_EQ(flow::keys::LevelComplete.Get(), 2);
  ASSERT_TRUE(f.DriveThrough(4));  // one more after the goal changes nothing
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelComplete"), 1);
}

TEST(LevelManager, CompletionAfterFailureWritesAndPaysNothing) {
  CourseSetup setup;
  setup.rings = StraightCourse(3);
  setup.timed = true;
  setup.time = 1;
  CareerFixture f(setup);
  f.h().Seconds(1.5);
  ASSERT_TRUE(f.level().gameover);
  // Starts after the failure, so the failure's own events are not in this capture.
  Analytics::Capture events;
  ASSERT_TRUE(f.DriveThrough(1));
  ASSERT_TRUE(f.DriveThrough(2));
  f.h().Seconds(6);
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelComplete", "CareerMode", "1"), 1);
  // Both completion reports still go out after a loss; only saving and paying are held back.
  EXPECT_EQ(CountEvents(events, AnalyticsKind::AppEvent, "GameMode", "ModeStatus", "LevelComplete"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey(flow::keys::LevelComplete.name));
  EXPECT_FALSE(PlayerPrefs::HasKey(flow::keys::Coins.name));
  EXPECT_EQ(f.h().log().Count(LogLevel::Info, "result: "), 1);  // reported once, as failed
}

TEST(LevelManager, StartAndEndReportToAnalyticsWithTheLevelNumber) {
  // Has to exist before the fixture, because the start events are sent while the scene comes up.
  Analytics::Capture events;
  CourseSetup setup;
  setup.rings = StraightCourse(2);
  CareerFixture f(setup, 9);  // level 4
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelStarted", "CareerMode", "4"), 1);
  const AnalyticsEvent* start = nullptr;
  for (const AnalyticsEvent& e : events.Events())
    if (e.kind == AnalyticsKind::AppEvent && e.name == "GameMode") start = &e;
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->params.Find("ModeName")->ToString(), "CareerMode");
  EXPECT_EQ(start->params.Find("ModeStatus")->ToString(), "LevelStart");
  EXPECT_EQ(start->params.Find("LevelNumber")->AsInteger(), 4);
  // The level number must be sent as an integer, not as text that reads "4".
  EXPECT_TRUE(start->params.Find("LevelNumber")->IsInteger());

  // Leaves only what completion sends. `start` points into the capture, so it is not used past
  // this line.
  events.Clear();
  ASSERT_TRUE(f.DriveThrough(1));
  // Completion reports before any progress is written: events in the order sent.
  ASSERT_GE(events.Events().size(), 2u);
  // Positions are stored plus one, so 0 means not found and an event at index 0 gives 1.
  size_t firebase = 0, app = 0;
  for (size_t i = 0; i < events.Events().size(); ++i) {
    const AnalyticsEvent& e = events.Events()[i];
    if (e.kind == AnalyticsKind::Event && e.name == "LevelComplete") firebase = i + 1;
    if (e.kind == AnalyticsKind::AppEvent && e.name == "GameMode") app = i + 1;
  }
  ASSERT_GT(firebase, 0u);
  // The plain event has to come before the app event.
  ASSERT_GT(app, firebase);
}

}  // namespace
}  // namespace cc
