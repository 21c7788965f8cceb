// Costs of the progress store: reads come from the in-memory cache (after a check that no
// other process changed the file), every set is one SQLite commit (WAL, synchronous=NORMAL). Opening loads every key, so there is no
// separate "first read" cost: it is part of BM_OpenStore.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "flow/Keys.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using namespace cc;

// About as many keys as a long-played game holds (cars, gift boxes, counters, ad ids).
constexpr int kTypicalKeys = 300;

class StoreFolder {
 public:
  StoreFolder() : path(fs::temp_directory_path() / ("cc_bench_store_" + std::to_string(getpid()))) {
    fs::remove_all(path);
    Log::SetConsole(false);
    PlayerPrefs::Open(path.string());
    for (int i = 0; i < kTypicalKeys; ++i)
      PlayerPrefs::SetInt("IsGiftCollected" + std::to_string(i), i % 2);
    flow::keys::Coins.Set(5000);
  }
  ~StoreFolder() {
    PlayerPrefs::Close();
    fs::remove_all(path);
    Log::SetConsole(true);
  }
  fs::path path;
};

void BM_GetIntCached(benchmark::State& state) {
  StoreFolder folder;
  const std::string key = "Coins";
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt(key));
}
BENCHMARK(BM_GetIntCached);

// Each read first asks SQLite whether another process changed the file (one prepared
// "PRAGMA data_version"). The reference, timed in the same loop, is the bare lookup a read
// was before that check: a find in a map of the same keys. Reports read / lookup.
void BM_GetIntAgainstCacheLookup(benchmark::State& state) {
  StoreFolder folder;
  std::map<std::string, int> cache;
  for (int i = 0; i < kTypicalKeys; ++i) cache["IsGiftCollected" + std::to_string(i)] = i % 2;
  cache["Coins"] = 5000;
  const std::string key = "Coins";
  constexpr int kBatch = 256;
  using Clock = std::chrono::steady_clock;
  Clock::duration reads{}, lookups{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(PlayerPrefs::GetInt(key));
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(cache.find(key)->second);
    const auto t2 = Clock::now();
    reads += t1 - t0;
    lookups += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations()) * kBatch;
  const double readNs = std::chrono::duration<double, std::nano>(reads).count() / n;
  const double lookupNs = std::chrono::duration<double, std::nano>(lookups).count() / n;
  state.counters["read_ns"] = readNs;
  state.counters["lookup_ns"] = lookupNs;
  state.counters["ratio"] = readNs / lookupNs;
}
BENCHMARK(BM_GetIntAgainstCacheLookup);

void BM_GetIntAbsentWithDefault(benchmark::State& state) {
  StoreFolder folder;
  const std::string key = "LevelComplete";
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt(key, 1));
}
BENCHMARK(BM_GetIntAbsentWithDefault);

void BM_SetInt(benchmark::State& state) {
  StoreFolder folder;
  const std::string key = "Coins";
  int coins = 0;
  for (auto _ : state) PlayerPrefs::SetInt(key, ++coins);
}
BENCHMARK(BM_SetInt)->UseRealTime();

void BM_SetString(benchmark::State& state) {
  StoreFolder folder;
  const std::string key = "AndriodInterstitial";
  std::string value = "ca-app-pub-0000000000000000/0000000000";
  int n = 0;
  for (auto _ : state) {
    // A changed value each time: SQLite skips the page write when a row is unchanged.
    value.back() = static_cast<char>('0' + ++n % 10);
    PlayerPrefs::SetString(key, value);
  }
}
BENCHMARK(BM_SetString)->UseRealTime();

// The game often writes back the value a key already holds ("Quality" at every boot).
void BM_SetIntUnchanged(benchmark::State& state) {
  StoreFolder folder;
  const std::string key = "Coins";
  for (auto _ : state) PlayerPrefs::SetInt(key, 5000);
}
BENCHMARK(BM_SetIntUnchanged)->UseRealTime();

// Open with kTypicalKeys keys: checks the file and loads every value into the cache.
void BM_OpenStore(benchmark::State& state) {
  StoreFolder folder;
  PlayerPrefs::Close();
  for (auto _ : state) {
    PlayerPrefs::Open(folder.path.string());
    state.PauseTiming();
    PlayerPrefs::Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenStore)->UseRealTime();

}  // namespace
