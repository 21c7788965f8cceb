// Analytics events reach the installed services and the capture; the local service writes
// one JSON line per event with parameters in order and keeps going on bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/LocalAnalytics.h"
#include "support/AllocationScope.h"
#include "support/ScratchMount.h"

namespace cc {
namespace {

// Sends analytics events through the static Analytics calls and checks what the capture sees and
// what the local service writes to disk. The fixture points the application's data path at a
// scratch folder, so InstallLocalAnalytics writes its file there and Lines reads it back as parsed
// JSON. A service must be installed after the fixture has set the path and is removed before the
// path is restored. The plain tests without the fixture compare single lines with the JSON
// library's own output and check value conversions. The last tests cover a FIFO at the file's
// place and rotation at a size limit.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    Log::SetConsole(false);
    // The process id and test name keep runs at the same time out of each other's folders.
    // Whatever an earlier process with the same id left behind is deleted first, since the writer
    // appends and old lines would upset the counts.
    folder = std::filesystem::temp_directory_path() /
             ("cc_analytics_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    savedPath = Application::persistentDataPath();
    Application::SetPersistentDataPath(folder.string());
  }
  ~AnalyticsTest() override {
    // Services go first, so none is still installed when the path changes back and the folder is
    // deleted.
    Analytics::RemoveAllServices();
    Application::SetPersistentDataPath(savedPath);
    std::filesystem::remove_all(folder);
  }
  std::vector<nlohmann::ordered_json> Lines() {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(folder / "analytics.jsonl");
    // parse throws on a malformed line, so a torn or half-written one fails the test. A missing
    // file simply gives an empty list. The ordered type keeps keys in file order, which the dump()
    // comparisons depend on.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  std::filesystem::path folder;
  std::string savedPath;
};

TEST_F(AnalyticsTest, CareerLevelEventsAsJsonLines) {
  auto local = InstallLocalAnalytics();
  Analytics::Capture capture;
  EXPECT_TRUE(Analytics::ProgressionEvent(ProgressionStatus::Complete, "1.0", "4"));
  EXPECT_TRUE(Analytics::LogEvent("LevelComplete", "CareerMode", "4"));
  EXPECT_TRUE(Analytics::LogAppEvent("GameMode", {{"ModeName", "CareerMode"}, {"ModeStatus", "LevelComplete"}, {"LevelNumber", 4}}));
  EXPECT_TRUE(Analytics::LogEvent("Cars", "CarUnlock", 3));
  EXPECT_TRUE(Analytics::LogEvent("Speed", "Max", 12.5));
  EXPECT_TRUE(Analytics::AttributionImpression("com.maker.racer", "Native", {{"af_sub1", "MainMenu"}, {"custom_param", "val2"}}));
  EXPECT_EQ(local->LinesWritten(), 6);

  auto lines = Lines();
  // Asserted rather than expected, because the checks below index up to lines[5].
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]["kind"], "progression");
  EXPECT_EQ(lines[0]["name"], "Complete");
  EXPECT_EQ(lines[0]["params"].dump(), R"({"progression01":"1.0","progression02":"4"})");
  EXPECT_EQ(lines[1]["kind"], "event");
  EXPECT_EQ(lines[1]["params"].dump(), R"({"CareerMode":"4"})");
  // Parameters stay in the order given; the level number stays an integer.
  EXPECT_EQ(lines[2]["params"].dump(), R"({"ModeName":"CareerMode","ModeStatus":"LevelComplete","LevelNumber":4})");
  EXPECT_EQ(lines[3]["params"]["CarUnlock"], 3);
  EXPECT_DOUBLE_EQ(lines[4]["params"]["Max"].get<double>(), 12.5);
  EXPECT_EQ(lines[5]["kind"], "attribution_impression");
  EXPECT_EQ(lines[5]["campaign"], "Native");
  EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));

  ASSERT_EQ(capture.Events().size(), 6u);
  EXPECT_EQ(capture.Count(AnalyticsKind::AppEvent, "GameMode"), 1);
  // The capture holds the typed value, so the level number can be read as an integer without going
  // through the file.
  EXPECT_EQ(capture.Events()[2].params.Find("LevelNumber")->AsInteger(), 4);

  // A new run appends to the same file.
  InstallLocalAnalytics();
  Analytics::LogEvent("LevelStarted", "FreeMode", "Start");
  // Six lines plus one: the earlier lines survive, and the second install does not leave two
  // writers that would each add a line.
  EXPECT_EQ(Lines().size(), 7u);
}

TEST_F(AnalyticsTest, WithoutServicesEventsReportFailure) {
  Analytics::Capture capture;
  EXPECT_FALSE(Analytics::LogEvent("LevelStarted", "CareerMode", "1"));
  EXPECT_FALSE(Analytics::LogAppEvent("GameMode", std::map<std::string, std::string>{{"ModeName", "Free Mode"}}));
  // The capture records both events although the calls returned false; the result reports delivery
  // to a service, not whether the event was seen.
  EXPECT_EQ(capture.Events().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, BadTextAndUnwritableFileDoNotStopTheGame) {
  InstallLocalAnalytics();
  // A promoted game's name from downloaded data with broken UTF-8 and a quote in it.
  Analytics::LogEvent("Native", std::string("Car\xff\"Crash"), "Show");
  Analytics::LogEvent("Odd", "Value", std::nan(""));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The stray byte comes back as a three-byte replacement sequence, while the quote and the
  // letters around it are kept.
  EXPECT_EQ(lines[0]["params"].begin().key(), "Car\xEF\xBF\xBD\"Crash");
  // JSON has no way to write NaN, so the line carries null and still parses.
  EXPECT_TRUE(lines[1]["params"]["Value"].is_null());

  Log::Capture log;
  // Neither folder in this path exists, so the file cannot be created there. The install must
  // still return a usable object, and the event after it must be dropped without a crash.
  Application::SetPersistentDataPath((folder / "missing" / "deeper").string());
  auto broken = InstallLocalAnalytics();
  EXPECT_TRUE(log.Contains("could not be opened"));
  Analytics::LogEvent("LevelStarted", "CareerMode", "1");
  EXPECT_EQ(broken->LinesWritten(), 0);
}

// The line as the JSON library writes it, with the time the writer under test put in.
std::string LibraryLine(const AnalyticsEvent& e, const std::string& time) {
  // Keys are added in the order the writer emits them; the comparison is byte for byte, so
  // swapping two of these lines would make it fail.
  nlohmann::ordered_json j;
  j["time"] = time;
  j["id"] = Analytics::RunId() + "-" + std::to_string(e.sequence);
  j["service"] = AnalyticsServiceName(ServiceOf(e.kind));
  j["game_time_ms"] = e.gameTimeMs;
  j["kind"] = AnalyticsKindName(e.kind);
  j["name"] = e.name;
  // An empty campaign leaves the key out altogether instead of writing an empty string.
  if (!e.campaign.empty()) j["campaign"] = e.campaign;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Assigning to an existing key replaces its value in place. For a = 1, b = x, a = last, the
  // result is a = last followed by b = x, which is what the repeated-name case expects.
  for (auto& [k, v] : e.params.entries()) {
    if (v.IsInteger()) params[k] = v.AsInteger();
    else if (v.IsReal()) params[k] = std::isfinite(v.AsReal()) ? nlohmann::ordered_json(v.AsReal()) : nullptr;
    else params[k] = v.AsString();
  }
  j["params"] = std::move(params);
  // The arguments ask for compact output, leave non-ASCII text unescaped and replace invalid
  // UTF-8. The library's default error handling would throw on the broken strings.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

TEST(AnalyticsJsonLineTest, WritesTheBytesTheJsonLibraryWrites) {
  struct Case {
    const char* what;
    AnalyticsEvent event;
  };
  auto event = [](AnalyticsKind kind, std::string name, AnalyticsParams params, std::string campaign = "") {
    AnalyticsEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.params = std::move(params);
    e.campaign = std::move(campaign);
    return e;
  };
  const Case cases[] = {
      {"a level result", event(AnalyticsKind::AppEvent, "GameMode",
                               {{"ModeName", "CareerMode"}, {"ModeStatus", "LevelComplete"}, {"LevelNumber", 4}})},
      {"no parameters", event(AnalyticsKind::Event, "LevelStarted", {})},
      {"a campaign", event(AnalyticsKind::AttributionOpenStore, "com.maker.racer", {{"af_sub1", "MainMenu"}}, "Native")},
      {"escapes", event(AnalyticsKind::Event, "Say \"hi\"\\", {{"line\nbreak\ttab\b\f\r", std::string("\x01\x1f\x7f/", 4)}})},
      {"multi-byte text", event(AnalyticsKind::Event, "Caf\xC3\xA9 \xF0\x9F\x9A\x97", {{"\xE2\x82\xAC", "\xED\x9F\xBF"}})},
      {"broken UTF-8", event(AnalyticsKind::Event, "Car\xff", {{"\xC0\xAF", "\xED\xA0\x80"}, {"cut", "\xE2\x82"}})},
      {"integers", event(AnalyticsKind::Event, "n", {{"min", static_cast<long long>(INT64_MIN)}, {"max", static_cast<long long>(INT64_MAX)}, {"zero", 0}})},
      {"real numbers", event(AnalyticsKind::Event, "r", {{"a", 12.5}, {"b", 0.1}, {"c", 1e20}, {"d", 1.0}, {"e", std::nan("")}})},
      {"a repeated name keeps its first place and its last value",
       event(AnalyticsKind::AppEvent, "dup", {{"a", 1}, {"b", "x"}, {"a", "last"}})},
  };
  for (const Case& c : cases) {
    const std::string line = LocalAnalytics::ToJsonLine(c.event);
    const auto parsed = nlohmann::ordered_json::parse(line);
    // The time is taken from the line under test because the clock cannot be predicted, so this
    // checks everything but the time's value.
    EXPECT_EQ(line, LibraryLine(c.event, parsed["time"].get<std::string>())) << c.what;
    std::string appended = "prefix";
    // AppendJsonLine must add to what the buffer holds; a version that cleared it first would lose
    // the prefix.
    LocalAnalytics::AppendJsonLine(c.event, appended);
    EXPECT_EQ(appended.substr(0, 6), "prefix") << c.what;
  }
}

TEST_F(AnalyticsTest, AnEventOfShortNamesIsWrittenWithoutAllocating) {
  auto local = InstallLocalAnalytics();
  // The first events grow the line buffer and the kept event to fit.
  Analytics::ProgressionEvent(ProgressionStatus::Start, "1.0", "4");
  Analytics::LogEvent("LevelComplete", "CareerMode", "4");
  Analytics::LogAppEvent("GameMode", {{"ModeName", "CareerMode"}, {"ModeStatus", "LevelComplete"}, {"LevelNumber", 4}});
  // Built before the scope opens, so that making this string cannot be counted against the writer.
  const std::string modeName = "CareerMode";
  test::AllocationScope scope;
  Analytics::ProgressionEvent(ProgressionStatus::Complete, "1.0", "4");
  Analytics::LogEvent("LevelComplete", "CareerMode", "4");
  // The status and level differ from the warm-up event, so the check of the last line shows that
  // fresh values were written and not a kept copy.
  Analytics::LogAppEvent("GameMode", {{"ModeName", modeName}, {"ModeStatus", "LevelFail"}, {"LevelNumber", 5}});
  EXPECT_EQ(scope.Count(), 0u) << scope.Bytes() << " bytes";
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5]["params"].dump(), R"({"ModeName":"CareerMode","ModeStatus":"LevelFail","LevelNumber":5})");
}

TEST(AnalyticsValueTest, Conversions) {
  EXPECT_TRUE(AnalyticsValue(4).IsInteger());
  EXPECT_TRUE(AnalyticsValue(2.5f).IsReal());
  EXPECT_TRUE(AnalyticsValue("x").IsString());
  EXPECT_EQ(AnalyticsValue(4).ToString(), "4");
  EXPECT_EQ(AnalyticsValue(0.5).ToString(), "0.5");
  // Conversion drops the fraction; rounding would have given 8.
  EXPECT_EQ(AnalyticsValue(7.9).AsInteger(), 7);
  // 1e300 is far beyond the 64-bit range, where a plain cast is undefined in C++. The value is
  // held at 9.2e18, just under the largest integer.
  EXPECT_EQ(AnalyticsValue(1e300).AsInteger(), static_cast<int64_t>(9.2e18));
  AnalyticsParams p{{"a", 1}};
  p.Set("a", "one");
  p.Set("b", 2);
  // Setting "a" again replaced its value and its type, so only "b" added an entry.
  EXPECT_EQ(p.size(), 2u);
  EXPECT_EQ(p.Find("a")->AsString(), "one");
  EXPECT_EQ(p.Find("zzz"), nullptr);
}

// A FIFO in place of the analytics file would block a plain open until a reader came.
TEST_F(AnalyticsTest, AFifoInPlaceOfTheFileIsNotUsed) {
  const std::filesystem::path path = folder / "analytics.jsonl";
  // Must succeed before going on: without the FIFO the install would just create a regular file.
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  // Runs under a ten-second limit, so an open that blocks shows up as a result other than Passed
  // and does not hang the whole test run.
  test::ChildResult result = test::RunWithin(std::chrono::seconds(10), [&] {
    Log::Capture log;
    auto local = InstallLocalAnalytics();
    EXPECT_EQ(log.Count(LogLevel::Error, "(not a regular file); events are not kept"), 1);
    Analytics::LogEvent("Cars", "CarUnlock", 3);
    EXPECT_EQ(local->LinesWritten(), 0);
  });
  EXPECT_EQ(result, test::ChildResult::Passed) << test::Describe(result);
}

// Past its cap the file becomes "analytics.jsonl.1" and a fresh one starts, whole lines only.
TEST_F(AnalyticsTest, TheFileRotatesAtItsCap) {
  // Small enough to force several rotations: even at 80 bytes a line, 200 events need 16,000
  // bytes, nearly eight times the cap.
  constexpr uint64_t kCap = 2048;
  const std::filesystem::path path = folder / "analytics.jsonl";
  {
    // Built directly, without installing it, so the test can choose the cap. The inner block
    // destroys the writer before the files are measured and read.
    LocalAnalytics local(path.string(), kCap);
    AnalyticsEvent event;
    event.kind = AnalyticsKind::Event;
    for (int i = 0; i < 200; ++i) {
      event.name = "Event" + std::to_string(i);
      local.Record(event);
    }
    // The count runs on across rotations; it is not the number of lines in the current file.
    EXPECT_EQ(local.LinesWritten(), 200);
  }
  EXPECT_LE(std::filesystem::file_size(path), kCap);
  ASSERT_TRUE(std::filesystem::exists(folder / "analytics.jsonl.1"));
  EXPECT_LE(std::filesystem::file_size(folder / "analytics.jsonl.1"), kCap);
  auto lines = Lines();  // every line still parses: nothing cut in half
  ASSERT_FALSE(lines.empty());
  // The newest event must be in the current file, not in the one that was set aside.
  EXPECT_EQ(lines.back()["name"], "Event199");
}

}  // namespace
}  // namespace cc
