// Cost of driving: one player car and twelve police cars lapping the test track, physics
// and vehicles together. Reported as simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <string>

#include "content/TestTrack.h"
#include "content/cars/TestTrackDriver.h"
#include "content/cars/VehicleContent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/vehicle/Waypoint.h"

namespace {

constexpr int kPoliceCars = 12;
constexpr float kStep = 0.02f;

void BM_PlayerAndTwelvePoliceCarsOnTheTestTrack(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  content::RegisterVehicleContent();
  content::TestTrackOptions options;
  options.lineUp = false;
  options.driver = true;
  options.camera = false;
  options.playerCar = 0;
  content::TestTrack track = content::BuildTestTrack(options);
  for (int i = 0; i < kPoliceCars; ++i) {
    // Spread round the loop, each heading for the waypoint after its own.
    const size_t at = static_cast<size_t>(i) * track.loop.size() / kPoliceCars;
    cc::Waypoint* from = track.loop[at];
    cc::Waypoint* next = from->nextPoint.Get();
    const cc::Vec3 p = from->transform().position() + cc::Vec3(0, 0.6f, 0);
    const cc::Vec3 heading = next->transform().position() - from->transform().position();
    cc::GameObject* car =
        cc::Resources::Instantiate(content::kPoliceCarPrefab, p, cc::LookRotation(heading, cc::kVecUp));
    auto* driver = car->AddComponent<content::TestTrackDriver>();
    driver->target = next;
    driver->logLaps = false;
  }
  for (int i = 0; i < 50; ++i) engine.Frame(kStep);  // settle and start rolling

  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) engine.Frame(kStep);  // one simulated second
  }
  state.counters["simulated_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerAndTwelvePoliceCarsOnTheTestTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
