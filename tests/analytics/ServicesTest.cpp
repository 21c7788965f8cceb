// The analytics services' start-up: the dependency check and the messaging notifications,
// app activation at start and on coming back from a pause, progression events only once
// their service started, and Firebase events refused (the game going on) when its
// dependencies could not be resolved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "analytics/AnalyticsStartup.h"
#include "platform/core/Application.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsServices.h"
#include "support/GameHarness.h"

namespace cc::test {
namespace {

HarnessOptions NoScene() {
  HarnessOptions o;
  o.startScene = -1;
  return o;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AnalyticsServices, StartUpSubscribesMessagingActivatesTheAppAndReactivatesOnlyOnResume) {
  Analytics::Capture events;
  GameHarness h(NoScene());
  h.Frames(2);
  auto* init = h.Find("Analytics")->GetComponent<InitFireBase>();
  ASSERT_TRUE(init);
  EXPECT_TRUE(init->subscribed);
  EXPECT_TRUE(services::Facebook::IsInitialized());
  EXPECT_TRUE(services::GameAnalytics::IsInitialized());
  EXPECT_FALSE(services::Firebase::Unavailable());
  EXPECT_EQ(events.Count(AnalyticsKind::AppActivation, "ActivateApp"), 1);

  // Pausing reports nothing; coming back reports the app active again, once per return.
  h.SendAppEvent(Application::AppEvent::EnteredBackground);
  h.Frames(2);
  EXPECT_EQ(events.Count(AnalyticsKind::AppActivation, "ActivateApp"), 1);
  h.SendAppEvent(Application::AppEvent::EnteredForeground);
  h.Frames(2);
  EXPECT_EQ(events.Count(AnalyticsKind::AppActivation, "ActivateApp"), 2);

  // Messaging is only logged, and a registration token never is.
  const std::string token = "tok-3f9a7c21d0e4";
  services::Messaging::DeliverToken(token);
  services::Messaging::DeliverMessage("maker-news");
  EXPECT_EQ(h.log().Count(LogLevel::Info, "Received Registration Token"), 1);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "Received a new message from: maker-news"), 1);
  EXPECT_FALSE(h.log().Contains(token));
  EXPECT_EQ(ReadFile(h.dataDir() + "/analytics.jsonl").find(token), std::string::npos);
}

TEST(AnalyticsServices, UnresolvedDependenciesRefuseFirebaseEventsOnlyAndSayWhy) {
  GameHarness h(NoScene());
  // No backend to keep events in by the time the check comes back.
  Analytics::RemoveAllServices();
  h.Frames(2);
  EXPECT_EQ(h.log().Count(LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
  EXPECT_TRUE(services::Firebase::Unavailable());
  EXPECT_FALSE(services::Messaging::Subscribed());

  // With a service back, Firebase still refuses while the other services take their events.
  Analytics::Capture events;
  struct Sink : IAnalytics {
    int seen = 0;
    void Record(const AnalyticsEvent&) override { ++seen; }
    const char* Name() const override { return "sink"; }
  };
  auto sink = std::make_shared<Sink>();
  Analytics::AddService(sink);
  EXPECT_FALSE(Analytics::LogEvent("LevelStarted", "CareerMode", "1"));
  EXPECT_TRUE(Analytics::LogAppEvent("GameMode", {{"ModeName", "CareerMode"}, {"ModeStatus", "LevelStart"}, {"LevelNumber", 1}}));
  EXPECT_TRUE(Analytics::ProgressionEvent(ProgressionStatus::Start, "0.1", "1"));
  EXPECT_EQ(sink->seen, 2);
  EXPECT_EQ(events.Count(AnalyticsKind::Event, "LevelStarted"), 0);
  Analytics::RemoveAllServices();
}

TEST(AnalyticsServices, EveryEventOfARunHasItsOwnIdAndTheGameTimeInTheLog) {
  GameHarness h(NoScene());
  h.Seconds(2);
  Analytics::LogEvent("LevelStarted", "CareerMode", "1");
  h.Seconds(1);
  Analytics::LogEvent("LevelComplete", "CareerMode", "1");
  std::ifstream in(h.dataDir() + "/analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_GE(lines.size(), 3u);  // the app activation, then the two
  const auto& started = lines[lines.size() - 2];
  const auto& completed = lines.back();
  EXPECT_EQ(started["service"], "firebase");
  EXPECT_EQ(lines.front()["service"], "facebook");
  EXPECT_NE(started["id"], completed["id"]);
  EXPECT_TRUE(started["id"].get<std::string>().starts_with(Analytics::RunId() + "-"));
  EXPECT_NEAR(started["game_time_ms"].get<double>(), 2000, 50);
  EXPECT_NEAR(completed["game_time_ms"].get<double>() - started["game_time_ms"].get<double>(), 1000, 50);
}

}  // namespace
}  // namespace cc::test
