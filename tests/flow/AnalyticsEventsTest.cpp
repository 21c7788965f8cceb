// The analytics events of the career levels and the free modes: names, parameters, order,
// the moment they are sent, and a game that goes on when no analytics service is there.
#include <gtest/gtest.h>

#include "CareerTestSupport.h"
#include "flow/Keys.h"
#include "platform/services/Analytics.h"
#include "platform/store/PlayerPrefs.h"

namespace cc::test {
namespace {

// A service that notes, with each event, how far the saved progress was at that moment.
class ProgressWitness : public IAnalytics {
 public:
  struct Seen {
    AnalyticsEvent event;
    int levelComplete;
  };
  std::vector<Seen> seen;
  // The progress is read inside the call and stored as a number. Read after the run instead, it
  // would be 5 for every event and could not show which came first, the event or the unlock.
  void Record(const AnalyticsEvent& e) override { seen.push_back({e, flow::keys::LevelComplete.Get()}); }
  const char* Name() const override { return "witness"; }
};

TEST(AnalyticsEvents, LevelFourStartAndCompletionSendThreeEventsInOrderBeforeProgressIsWritten) {
  auto witness = std::make_shared<ProgressWitness>();
  CourseSetup setup;
  setup.rings = StraightCourse(2);
  setup.beforeLoad = [&] {
    // Level 4 starts as the furthest level reached, so finishing it has to move the value from 4
    // to 5.
    flow::keys::LevelComplete.Set(4);
    // Added before the scene loads, because the three start events are sent without any further
    // action by the test.
    Analytics::AddService(witness);
  };
  CareerFixture f(setup, flow::CareerLevelScene(4));
  ASSERT_TRUE(f.DriveThrough(1));
  ASSERT_EQ(flow::keys::LevelComplete.Get(), 5);

  const std::string version = CC_PROJECT_VERSION;
  // The vectors are compared whole, so order, kind and parameter types all count: the level is the
  // text "4" in the first two events of each group and the number 4 in the third.
  const std::vector<AnalyticsEvent> expected = {
      {AnalyticsKind::Progression, "Start", {{"progression01", version}, {"progression02", "4"}}, ""},
      {AnalyticsKind::Event, "LevelStarted", {{"CareerMode", "4"}}, ""},
      {AnalyticsKind::AppEvent, "GameMode", {{"ModeName", "CareerMode"}, {"ModeStatus", "LevelStart"}, {"LevelNumber", 4}}, ""},
      {AnalyticsKind::Progression, "Complete", {{"progression01", version}, {"progression02", "4"}}, ""},
      {AnalyticsKind::Event, "LevelComplete", {{"CareerMode", "4"}}, ""},
      {AnalyticsKind::AppEvent, "GameMode", {{"ModeName", "CareerMode"}, {"ModeStatus", "LevelComplete"}, {"LevelNumber", 4}}, ""},
  };
  std::vector<AnalyticsEvent> career;
  for (const auto& s : witness->seen) {
    // Attribution and activation events are left out, since one extra entry would break the exact
    // comparison below.
    if (s.event.kind == AnalyticsKind::AttributionImpression || s.event.kind == AnalyticsKind::AttributionOpenStore ||
        s.event.kind == AnalyticsKind::AppActivation)
      continue;
    career.push_back(s.event);
    // Every one of them came before level 5 was unlocked.
    EXPECT_EQ(s.levelComplete, 4) << s.event.name;
  }
  EXPECT_EQ(career, expected);
  // Services are registered globally, so the witness is taken out here to keep it from receiving
  // the events of later tests.
  Analytics::RemoveAllServices();
}

TEST(AnalyticsEvents, StuntModeSendsTheFreeRoamEvents) {
  // The stunt flag must make no difference: both values have to give the same two events, once
  // each.
  for (int stunt : {0, 1}) {
    // Declared before the fixture, so that it is already capturing when the scene loads.
    Analytics::Capture events;
    CourseSetup setup;
    setup.rings = StraightCourse(2);
    setup.beforeLoad = [stunt] {
      flow::keys::IsFirstRun.Set(1);
      flow::keys::Mode.Set(flow::modes::kFree);
      flow::keys::IsStuntMode.Set(stunt);
    };
    CareerFixture f(setup);
    f.h().Frames(2);
    int firebase = 0, appEvents = 0;
    // Counts matches rather than comparing the whole list, so other events may occur, but a
    // missing or doubled start event fails.
    for (const AnalyticsEvent& e : events.Events()) {
      if (e.kind == AnalyticsKind::Event && e.name == "LevelStarted" && e.params == AnalyticsParams{{"FreeMode", "Start"}})
        ++firebase;
      if (e.kind == AnalyticsKind::AppEvent && e.name == "GameMode" &&
          e.params == AnalyticsParams{{"ModeName", "Free Mode"}, {"ModeStatus", "Start"}})
        ++appEvents;
    }
    EXPECT_EQ(firebase, 1) << "stunt " << stunt;
    EXPECT_EQ(appEvents, 1) << "stunt " << stunt;
  }
}

TEST(AnalyticsEvents, WithoutAnAnalyticsServiceALevelStillCompletesAndPays) {
  CourseSetup setup;
  setup.rings = StraightCourse(2);
  setup.beforeLoad = [] { Analytics::RemoveAllServices(); };
  CareerFixture f(setup);
  ASSERT_TRUE(f.DriveThrough(1));
  // The coins are checked only after 5.5 s of game time beyond the last ring.
  f.h().Seconds(5.5);
  EXPECT_EQ(flow::keys::Coins.Get(), 2000);
  EXPECT_EQ(flow::keys::LevelComplete.Get(), 2);
  // One line per Firebase event: the start and the completion.
  EXPECT_EQ(f.h().log().Count(LogLevel::Info, "FireBase Not Initialized"), 2);
  // The failed start of the service is reported once, however many events follow it.
  EXPECT_EQ(f.h().log().Count(LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
}

}  // namespace
}  // namespace cc::test
