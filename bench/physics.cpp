// Cost of one physics step (0.02 s) with contact callbacks on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

/// Listens to every contact, as the damage and prop scripts do.
struct ContactCounter : cc::Component {
  int contacts = 0;
  void OnCollisionEnter(const cc::Collision& c) override { contacts += c.contactCount(); }
  void OnCollisionStay(const cc::Collision& c) override { contacts += c.contactCount(); }
  void OnCollisionExit(const cc::Collision&) override { ++contacts; }
};

/// A gently rolling ground of `cells`² quads (2 triangles each), `size` metres across.
std::shared_ptr<cc::CollisionMesh> RollingGround(int cells, float size) {
  auto mesh = std::make_shared<cc::CollisionMesh>();
  const float step = size / cells;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      float px = -size / 2 + x * step, pz = -size / 2 + z * step;
      mesh->vertices.push_back({px, 0.3f * std::sin(px * 0.2f) * std::cos(pz * 0.2f), pz});
    }
  auto at = [cells](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x)
      mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z),
                                                 at(x + 1, z + 1), at(x + 1, z)});
  return mesh;
}

cc::Rigidbody* AddBox(const cc::Vec3& position, float yaw) {
  cc::GameObject* box = cc::GameObject::Create("box");
  box->transform().SetPosition(position);
  box->transform().SetEulerAngles({0, yaw, 0});
  box->AddComponent<cc::BoxCollider>();
  box->AddComponent<ContactCounter>();
  return box->AddComponent<cc::Rigidbody>();
}

void StepAwake(benchmark::State& state, std::vector<cc::Rigidbody*>& bodies) {
  cc::PhysicsWorld& world = cc::PhysicsWorld::Get();
  for (auto _ : state) {
    // Keep everything awake: a resting pile that sleeps would cost next to nothing.
    for (cc::Rigidbody* b : bodies) b->WakeUp();
    world.FixedStep(0.02f);
  }
  cc::PhysicsWorld::Stats s = world.stats();
  state.counters["touching pairs"] = s.touchingPairs;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bodies.size()));
}

// 500 boxes resting apart on a 5,000-triangle mesh ground.
void BM_Step500BoxesOnMeshGround(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  cc::GameObject::Create("ground")->AddComponent<cc::MeshCollider>()->SetMesh(RollingGround(50, 200));
  std::vector<cc::Rigidbody*> bodies;
  // Boxes sit inside the ground's 4 m cells, each on one or two triangles.
  for (int i = 0; i < 500; ++i)
    bodies.push_back(AddBox({(i % 25) * 4.0f - 47.3f, 1.5f, (i / 25) * 4.0f - 38.6f}, i * 11.0f));
  for (int i = 0; i < 100; ++i) engine.Frame(0.02f);  // land and settle
  StepAwake(state, bodies);
}
BENCHMARK(BM_Step500BoxesOnMeshGround)->Unit(benchmark::kMicrosecond);

// 500 boxes falling onto the mesh ground (broadphase churn, enters every step).
void BM_Step500BoxesFalling(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  cc::GameObject::Create("ground")->AddComponent<cc::MeshCollider>()->SetMesh(RollingGround(50, 200));
  std::vector<cc::Rigidbody*> bodies;
  for (int i = 0; i < 500; ++i)
    bodies.push_back(AddBox({(i % 25) * 4.0f - 48, 40.0f, (i / 25) * 4.0f - 40}, i * 11.0f));
  cc::PhysicsWorld& world = cc::PhysicsWorld::Get();
  world.FixedStep(0.02f);
  for (auto _ : state) {
    state.PauseTiming();
    // Lift everything back up so each timed step is a falling one.
    if (world.stats().touchingPairs > 0)
      for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->SetPosition({(i % 25) * 4.0f - 48, 40.0f, (i / 25) * 4.0f - 40});
        bodies[i]->SetVelocity({0, 0, 0});
      }
    state.ResumeTiming();
    world.FixedStep(0.02f);
  }
}
BENCHMARK(BM_Step500BoxesFalling)->Unit(benchmark::kMicrosecond);

// 400 boxes heaped in a walled pit: most of them touch four or more others.
void BM_StepPileInHeavyContact(benchmark::State& state) {
  cc::Log::SetConsole(false);
  cc::Engine engine;
  cc::GameObject::Create("ground")->AddComponent<cc::MeshCollider>()->SetMesh(RollingGround(50, 200));
  for (int side = 0; side < 4; ++side) {
    cc::GameObject* wall = cc::GameObject::Create("wall");
    float offset = side < 2 ? -4.0f : 4.0f;
    bool alongX = side % 2 == 0;
    wall->transform().SetPosition(alongX ? cc::Vec3(0, 5, offset) : cc::Vec3(offset, 5, 0));
    wall->AddComponent<cc::BoxCollider>()->SetSize(alongX ? cc::Vec3(9, 10, 0.5f) : cc::Vec3(0.5f, 10, 9));
  }
  std::vector<cc::Rigidbody*> bodies;
  for (int i = 0; i < 400; ++i)
    bodies.push_back(AddBox({(i % 7) * 1.05f - 3.2f, 1.0f + (i / 49) * 1.2f, (i / 7 % 7) * 1.05f - 3.2f},
                            i * 7.0f));
  for (int i = 0; i < 200; ++i) engine.Frame(0.02f);  // collapse into a heap
  StepAwake(state, bodies);
}
BENCHMARK(BM_StepPileInHeavyContact)->Unit(benchmark::kMicrosecond);

}  // namespace
