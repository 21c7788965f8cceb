// The cost of one analytics event while a collector is configured: the log line plus one
// SQLite commit into the outbox (WAL, synchronous=NORMAL), against the log line alone as the
// reference, timed in the same loop. Reports event-with-outbox / log-only.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsOutbox.h"
#include "platform/services/LocalAnalytics.h"

namespace {

namespace fs = std::filesystem;
using namespace cc;

void BM_EventWithOutboxAgainstLogOnly(benchmark::State& state) {
  Log::SetConsole(false);
  const fs::path folder = fs::temp_directory_path() / ("cc_bench_analytics_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  auto log = std::make_shared<LocalAnalytics>((folder / "analytics.jsonl").string());
  // A big outbox, so that no event is dropped during the run.
  auto outbox = std::make_shared<AnalyticsOutbox>((folder / AnalyticsOutbox::kFileName).string(), 1 << 30);
  Analytics::RemoveAllServices();
  Analytics::AddService(log);
  Analytics::AddService(outbox);
  using Clock = std::chrono::steady_clock;
  Clock::duration withOutbox{}, logOnly{};
  auto event = [] {
    Analytics::LogAppEvent("GameMode", {{"ModeName", "CareerMode"}, {"ModeStatus", "LevelComplete"}, {"LevelNumber", 4}});
  };
  for (auto _ : state) {
    outbox->SetAccepting(true);
    auto t0 = Clock::now();
    event();
    auto t1 = Clock::now();
    outbox->SetAccepting(false);
    event();
    auto t2 = Clock::now();
    withOutbox += t1 - t0;
    logOnly += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["outbox_us"] = std::chrono::duration<double, std::micro>(withOutbox).count() / n;
  state.counters["log_only_us"] = std::chrono::duration<double, std::micro>(logOnly).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(withOutbox) / std::chrono::duration<double>(logOnly);
  Analytics::RemoveAllServices();
  outbox.reset();
  log.reset();
  fs::remove_all(folder);
}
BENCHMARK(BM_EventWithOutboxAgainstLogOnly)->Iterations(2000);

}  // namespace
