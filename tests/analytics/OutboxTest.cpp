// The analytics outbox and its uploader: events wait in the data folder until a collector
// confirms them, whether the collector is down, comes up, or dies in the middle of a batch;
// a resent event keeps its id, nothing is lost, and a full outbox drops its oldest events
// and says how many.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "Collector.h"
#include "analytics/AnalyticsUploader.h"
#include "flow/Keys.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsOutbox.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/services/LocalAnalytics.h"
#include "support/GameHarness.h"

namespace cc::test {
namespace {

using analytics_test::Collector;
using analytics_test::DyingCollector;
using analytics_test::FreePort;

std::string TempFolder(const std::string& what) { return MakeTempDir("cc-outbox-" + what); }

TEST(AnalyticsOutbox, KeepsEventsAcrossReopeningDropsTheOldestWhenFullAndIgnoresARepeatedId) {
  struct Case {
    const char* what;
    int capacity;
    int added;
    int firstKept;  // number of the oldest event still there
    int dropped;
  };
  const Case cases[] = {
      {"room to spare", 10, 4, 0, 0},
      {"exactly full", 4, 4, 0, 0},
      {"one past full", 4, 5, 1, 1},
      {"far past full", 3, 10, 7, 7},
  };
  for (const Case& c : cases) {
    const std::string folder = TempFolder("bound");
    const std::string path = folder + "/outbox.sqlite";
    {
      AnalyticsOutbox outbox(path, c.capacity);
      ASSERT_TRUE(outbox.IsOpen()) << c.what;
      for (int i = 0; i < c.added; ++i)
        EXPECT_TRUE(outbox.Add("run-" + std::to_string(i), "{\"n\":" + std::to_string(i) + "}")) << c.what;
      // A line sent twice under one id is kept once.
      outbox.Add("run-" + std::to_string(c.added - 1), "{\"n\":\"again\"}");
    }
    // Opened again, as after the game was closed or killed.
    AnalyticsOutbox outbox(path, c.capacity);
    const auto items = outbox.Peek(100);
    EXPECT_EQ(outbox.Count(), c.added - c.firstKept) << c.what;
    ASSERT_EQ(static_cast<int>(items.size()), c.added - c.firstKept) << c.what;
    for (size_t i = 0; i < items.size(); ++i) {
      const int n = c.firstKept + static_cast<int>(i);
      EXPECT_EQ(items[i].id, "run-" + std::to_string(n)) << c.what;
      EXPECT_EQ(items[i].line, "{\"n\":" + std::to_string(n) + "}") << c.what;
    }
    EXPECT_EQ(outbox.Dropped(), c.dropped) << c.what;

    // Taking out a confirmed batch leaves the rest in order.
    outbox.Remove({items.begin(), items.begin() + 1});
    EXPECT_EQ(outbox.Count(), c.added - c.firstKept - 1) << c.what;
    if (items.size() > 1) {
      EXPECT_EQ(outbox.Peek(1).at(0).id, items[1].id) << c.what;
    }
    std::filesystem::remove_all(folder);
  }
}

TEST(AnalyticsOutbox, ADamagedFileIsMovedAsideAndTheOutboxStartsAgain) {
  Log::SetConsole(false);
  const std::string folder = TempFolder("damaged");
  const std::string path = folder + "/outbox.sqlite";
  std::ofstream(path) << std::string(8192, 'x');
  Log::Capture log;
  AnalyticsOutbox outbox(path);
  EXPECT_TRUE(outbox.IsOpen());
  EXPECT_TRUE(log.Contains("was damaged"));
  EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
  EXPECT_TRUE(outbox.Add("a-1", "{}"));
  EXPECT_EQ(outbox.Count(), 1);
  std::filesystem::remove_all(folder);
}

// The uploader's harness: the game with a collector address and the player's consent.
struct UploadFixture {
  int port = FreePort();
  std::string url = "http://127.0.0.1:" + std::to_string(port) + "/collect";
  std::string dir = TempFolder("upload");
  std::unique_ptr<GameHarness> game;

  UploadFixture(int consent = 1) {
    HarnessOptions o;
    o.startScene = -1;
    o.dataDir = dir;
    game = std::make_unique<GameHarness>(o);
    flow::keys::ConsentPopUp.Set(consent);
    flow::keys::AnalyticsCollector.Set(url);
    game->Seconds(1.5);  // the uploader looks at the settings again
  }
  ~UploadFixture() {
    game.reset();
    std::filesystem::remove_all(dir);
  }
  std::shared_ptr<AnalyticsOutbox> Outbox() const { return InstalledOutbox(); }
};

// Sends `count` level events and returns them by id.
std::map<std::string, AnalyticsEvent> SendLevelEvents(int count) {
  Analytics::Capture capture;
  for (int i = 0; i < count; ++i) {
    const std::string level = std::to_string(i % 15 + 1);
    switch (i % 3) {
      case 0: Analytics::ProgressionEvent(ProgressionStatus::Start, "1.0", level); break;
      case 1: Analytics::LogEvent("LevelStarted", "CareerMode", level); break;
      default:
        Analytics::LogAppEvent("GameMode", {{"ModeName", "CareerMode"}, {"ModeStatus", "LevelStart"}, {"LevelNumber", i}});
    }
  }
  std::map<std::string, AnalyticsEvent> byId;
  std::string id;
  for (const AnalyticsEvent& e : capture.Events()) {
    Analytics::EventId(e, id);
    byId[id] = e;
  }
  return byId;
}

TEST(AnalyticsUpload, CollectorDownThenUpThenKilledMidBatchStillGetsEveryEventAndRepeatsOnlyUnderTheSameId) {
  UploadFixture f;
  Analytics::Capture everything;  // what the game sends from here on, across the restart
  SendLevelEvents(120);
  ASSERT_EQ(f.Outbox()->Count(), 120);

  // Down: nothing listens; the events wait, through a restart of the game too (which adds
  // its own app activation).
  f.game->Seconds(4);
  EXPECT_EQ(f.Outbox()->Count(), 120);
  f.game->Relaunch(-1);
  f.game->Seconds(1.5);
  ASSERT_TRUE(f.Outbox());
  std::map<std::string, AnalyticsEvent> sent;
  std::string eventId;
  for (const AnalyticsEvent& e : everything.Events()) {
    Analytics::EventId(e, eventId);
    sent[eventId] = e;
  }
  ASSERT_EQ(sent.size(), 121u);
  EXPECT_EQ(f.Outbox()->Count(), 121);

  // Up, but killed after it took the first batch and before it answered.
  std::vector<analytics_test::Received> dyingSaw;
  {
    DyingCollector dying(f.port);
    ASSERT_TRUE(f.game->RunUntil([&] { return dying.Died(); }, 90));
    f.game->Frames(2);
    dyingSaw = dying.Events();
  }
  EXPECT_EQ(static_cast<int>(dyingSaw.size()), AnalyticsUploader::kBatchSize);
  EXPECT_EQ(f.Outbox()->Count(), 121) << "an unanswered batch stays in the outbox";

  // Up for good.
  Collector collector(f.port);
  ASSERT_TRUE(f.game->RunUntil([&] { return f.Outbox()->Count() == 0; }, 200));
  const auto got = collector.Events();

  std::map<std::string, std::string> lineById;
  std::set<std::string> dyingIds;
  for (const auto& r : dyingSaw) {
    dyingIds.insert(r.id);
    lineById[r.id] = r.line;
  }
  for (const auto& r : got) {
    ASSERT_TRUE(sent.count(r.id)) << "an event under an id the game never gave: " << r.id;
    EXPECT_EQ(r.name, sent.at(r.id).name) << r.id;
    EXPECT_EQ(r.dropped, 0);
    // A repeat is the same event under the same id, byte for byte.
    if (auto it = lineById.find(r.id); it != lineById.end()) {
      EXPECT_EQ(r.line, it->second) << r.id;
    }
    lineById[r.id] = r.line;
  }
  std::set<std::string> confirmed;
  for (const auto& r : got) confirmed.insert(r.id);
  for (const auto& [id, event] : sent) EXPECT_TRUE(confirmed.count(id)) << "lost: " << id << " " << event.name;
  // What the dying collector took came again, under the ids it had.
  for (const std::string& id : dyingIds) EXPECT_TRUE(confirmed.count(id)) << id;
}

TEST(AnalyticsUpload, GoingToTheBackgroundSendsWhatWaitsWithoutWaitingForTheNextRetry) {
  UploadFixture f;
  SendLevelEvents(5);
  // Down long enough that the next retry is many seconds away.
  f.game->Seconds(20);
  ASSERT_GT(f.Outbox()->Count(), 0);
  Collector collector(f.port);
  f.game->Frames(3);
  EXPECT_EQ(collector.Batches(), 0) << "the retry is not due yet";
  f.game->SendAppEvent(Application::AppEvent::EnteredBackground);
  f.game->Frames(3);
  EXPECT_EQ(collector.Batches(), 1);
  EXPECT_EQ(f.Outbox()->Count(), 0);
  f.game->SendAppEvent(Application::AppEvent::EnteredForeground);
}

TEST(AnalyticsUpload, NothingIsQueuedOrSentWithoutConsentOrAUsableCollectorAddress) {
  struct Case {
    const char* what;
    int consent;
    const char* address;  // null: the fixture's own collector
    const char* logged;
  };
  const Case cases[] = {
      {"no consent", 0, nullptr, nullptr},
      {"no address", 1, "", nullptr},
      {"plain http to another machine", 1, "http://collector.example/collect", "Analytics collector address refused"},
      {"not a web address", 1, "file:///etc/passwd", "Analytics collector address refused"},
  };
  for (const Case& c : cases) {
    UploadFixture f(c.consent);
    if (c.address) flow::keys::AnalyticsCollector.Set(c.address);
    Collector collector(f.port);
    f.game->Seconds(1.5);
    SendLevelEvents(5);
    f.game->Seconds(3);
    EXPECT_EQ(f.Outbox()->Count(), 0) << c.what;
    EXPECT_EQ(collector.Batches(), 0) << c.what;
    if (c.logged) {
      EXPECT_EQ(f.game->log().Count(LogLevel::Error, c.logged), 1) << c.what;
    }
    // The log keeps them all the same.
    std::ifstream log(f.dir + "/analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(log, line);) ++lines;
    EXPECT_GE(lines, 5) << c.what;
  }
}

}  // namespace
}  // namespace cc::test
