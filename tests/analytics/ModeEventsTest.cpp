// The chase's analytics events: a start event for Firebase alone when its HUD is laid out,
// and one end event for each of Firebase and the app-event service when it ends, however
// many ways it ends.
#include <gtest/gtest.h>

#include "chase/PoliceCarChase.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/services/Analytics.h"
#include "support/GameHarness.h"

namespace cc::test {
namespace {

int CountEvents(const Analytics::Capture& capture, AnalyticsKind kind, const std::string& name,
                const AnalyticsParams& params) {
  int n = 0;
  for (const AnalyticsEvent& e : capture.Events())
    if (e.kind == kind && e.name == name && e.params == params) ++n;
  return n;
}

TEST(ChaseEvents, StartSendsOnlyTheFirebaseEventAndTheEndSendsBothOnce) {
  Analytics::Capture events;
  HarnessOptions o;
  o.startScene = flow::kPoliceChase;
  GameHarness h(o);
  PoliceCarChase* chase = nullptr;
  ASSERT_TRUE(h.RunUntil([&] { return (chase = FindObjectOfType<PoliceCarChase>()) != nullptr; }, 20));
  h.Frames(5);
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelStarted", {{"PoliceCarChaseMode", "Start"}}), 1);
  // No app event for the chase's start.
  for (const AnalyticsEvent& e : events.Events())
    if (e.kind == AnalyticsKind::AppEvent) ADD_FAILURE() << "app event at the chase start: " << e.name;

  // The countdown runs out, then the car is destroyed as well: one end.
  chase->LevelEnded();
  chase->playerDestroyed();
  h.Frames(2);
  EXPECT_EQ(CountEvents(events, AnalyticsKind::Event, "LevelEnded", {{"PoliceCarChaseMode", "End"}}), 1);
  EXPECT_EQ(CountEvents(events, AnalyticsKind::AppEvent, "GameMode",
                        {{"ModeName", "PoliceCarChaseMode"}, {"ModeStatus", "Ended"}}),
            1);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "FireBase Not Initialized"), 0);
}

}  // namespace
}  // namespace cc::test
