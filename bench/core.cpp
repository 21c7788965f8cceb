// Cost of the engine's frame loop.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

struct Spinner : cc::Component {
  float angle = 0;
  void Update() override { angle += 90.0f * 0.016f; }
};

// One frame of 1,000 objects that each run an update callback.
void BM_FrameThousandUpdates(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  for (int i = 0; i < 1000; ++i) cc::GameObject::Create("spinner")->AddComponent<Spinner>();
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameThousandUpdates);

struct Waiter : cc::Component {
  cc::Sequence Loop() {
    for (;;) co_await cc::WaitNextFrame();
  }
  void Start() override { StartCoroutine(Loop()); }
};

// One frame of 1,000 sequences that each wait for the next frame.
void BM_FrameThousandSequences(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  for (int i = 0; i < 1000; ++i) cc::GameObject::Create("waiter")->AddComponent<Waiter>();
  engine.Frame(1.0f / 60.0f);
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameThousandSequences);

}  // namespace
