// Cost of the engine's frame loop.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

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

// A breakable crate as the prop spawners place them: a body with a box, a mesh and four
// loose planks that each have their own box, mesh and renderer.
cc::GameObject* BuildCrate(const std::shared_ptr<cc::Mesh>& mesh, const std::shared_ptr<cc::Material>& material) {
  cc::GameObject* crate = cc::GameObject::Create("crate");
  crate->AddComponent<cc::BoxCollider>();
  crate->AddComponent<cc::Rigidbody>()->SetMass(20);
  crate->AddComponent<cc::MeshFilter>(mesh);
  crate->AddComponent<cc::MeshRenderer>(material);
  for (int i = 0; i < 4; ++i) {
    cc::GameObject* plank = cc::GameObject::Create("plank", &crate->transform());
    plank->transform().SetLocalPosition({0.4f * static_cast<float>(i) - 0.6f, 0, 0});
    plank->AddComponent<cc::BoxCollider>()->SetSize({0.25f, 1, 1});
    plank->AddComponent<cc::MeshFilter>(mesh);
    plank->AddComponent<cc::MeshRenderer>(material);
  }
  return crate;
}

// Copying a live crate with Instantiate, against building the same crate in code (the
// reference, timed in the same loop). "copy_per_build" is the ratio of the two times.
void BM_InstantiateCrate(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  cc::Log::SetConsole(false);
  cc::Engine engine;
  auto mesh = cc::MeshBuilders::Box({1, 1, 1});
  auto material = std::make_shared<cc::Material>();
  cc::GameObject* original = BuildCrate(mesh, material);
  engine.Frame(1.0f / 60.0f);
  Clock::duration copying{}, building{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    cc::GameObject* copy = cc::Instantiate(original);
    auto t1 = Clock::now();
    cc::GameObject* built = cc::BuildDeferred([&] { return BuildCrate(mesh, material); });
    auto t2 = Clock::now();
    copying += t1 - t0;
    building += t2 - t1;
    benchmark::DoNotOptimize(copy);
    cc::DestroyImmediate(copy);
    cc::DestroyImmediate(built);
  }
  state.counters["copy_per_build"] =
      static_cast<double>(copying.count()) / static_cast<double>(std::max<Clock::rep>(building.count(), 1));
}
BENCHMARK(BM_InstantiateCrate);

}  // namespace
