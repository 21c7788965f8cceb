// Cost of the engine's frame loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/core/DrawnPoses.h"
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

// What drawing between physics steps adds to a frame, in the same run: the world matrix of
// every drawn object through the drawn poses (state.range(0) moving bodies carrying four
// parts each, 2,000 still objects of scenery) against the plain world matrices the renderer
// read before; and handing the moved bodies over and blending them again ("blend") against
// the whole headless frame (physics step included).
void BM_DrawnMatricesAgainstPlainMatrices(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  std::vector<cc::Transform*> drawn, bodies;
  for (int i = 0; i < state.range(0); ++i) {
    cc::GameObject* box = cc::GameObject::Create("box");
    box->transform().SetPosition(cc::Vec3(static_cast<float>(i % 20) * 3, 5, static_cast<float>(i / 20) * 3));
    box->AddComponent<cc::BoxCollider>();
    auto* body = box->AddComponent<cc::Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(cc::Vec3(1, 0, 0.5f));
    body->SetAngularVelocity(cc::Vec3(0, 1, 0));
    drawn.push_back(&box->transform());
    bodies.push_back(&box->transform());
    for (int k = 0; k < 4; ++k) {
      cc::GameObject* part = cc::GameObject::Create("part");
      part->transform().SetParent(&box->transform(), false);
      part->transform().SetLocalPosition(cc::Vec3(static_cast<float>(k) * 0.2f, 0.3f, 0));
      drawn.push_back(&part->transform());
    }
  }
  for (int i = 0; i < 2000; ++i) {
    cc::GameObject* prop = cc::GameObject::Create("prop");
    prop->transform().SetPosition(cc::Vec3(static_cast<float>(i % 50), 0, static_cast<float>(i / 50)));
    drawn.push_back(&prop->transform());
  }
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);
  cc::DrawnPoses& poses = cc::DrawnPoses::Get();
  using Clock = std::chrono::steady_clock;
  double drawnSeconds = 0, plainSeconds = 0, frameSeconds = 0, blendSeconds = 0;
  float sink = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.Frame(1.0f / 60.0f);
    const auto t1 = Clock::now();
    for (cc::Transform* t : drawn) sink += poses.Matrix(*t)[3][0];
    const auto t2 = Clock::now();
    for (cc::Transform* t : drawn) sink += t->localToWorldMatrix()[3][0];
    const auto t3 = Clock::now();
    poses.BeginStep();
    for (cc::Transform* t : bodies) {
      const cc::Vec3 p = t->position();
      const cc::Quat q = t->rotation();
      poses.AddMoved(*t, p - cc::Vec3(0.02f, 0, 0.01f), q, p, q);
    }
    sink += poses.Matrix(*bodies.front())[3][0];  // the first look blends
    const auto t4 = Clock::now();
    blendSeconds += std::chrono::duration<double>(t4 - t3).count();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    drawnSeconds += std::chrono::duration<double>(t2 - t1).count();
    plainSeconds += std::chrono::duration<double>(t3 - t2).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  benchmark::DoNotOptimize(sink);
  const double n = static_cast<double>(state.iterations());
  state.counters["moving"] = static_cast<double>(poses.movedCount());
  state.counters["drawn_us"] = drawnSeconds / n * 1e6;
  state.counters["plain_us"] = plainSeconds / n * 1e6;
  state.counters["frame_us"] = frameSeconds / n * 1e6;
  state.counters["drawn_over_plain"] = plainSeconds > 0 ? drawnSeconds / plainSeconds : 0;
  state.counters["blend_us"] = blendSeconds / n * 1e6;
  state.counters["blend_over_frame"] = frameSeconds > 0 ? blendSeconds / frameSeconds : 0;
}
BENCHMARK(BM_DrawnMatricesAgainstPlainMatrices)->Arg(10)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
