#pragma once
// Small scene builders and a contact recorder shared by the physics tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace cc::test {

/// One line per contact callback, in the order they arrive.
struct ContactEvent {
  std::string receiver;  // object whose component got the call
  std::string kind;      // "CollisionEnter", "TriggerStay", ...
  std::string other;     // the other object's name
  Collision collision;   // copy (empty for triggers)
};

/// Records every contact callback its object receives into a shared list.
class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(std::vector<ContactEvent>* sink) : events(sink) {}
  void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }

 private:
  void Add(const char* kind, const Collision& c) {
    GameObject* other = c.gameObject.Get();
    events->push_back({gameObject().name, kind, other ? other->name : "?", c});
  }
  void Add(const char* kind, Collider& other) {
    events->push_back({gameObject().name, kind, other.gameObject().name, {}});
  }
  std::vector<ContactEvent>* events;
};

/// A flat square of two triangles at height `y`, `half` metres from the centre each way.
inline std::shared_ptr<CollisionMesh> Quad(float y, float half) {
  auto m = std::make_shared<CollisionMesh>();
  m->vertices = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
  m->indices = {0, 2, 1, 0, 3, 2};
  return m;
}

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { Log::SetConsole(false); }

  /// Runs frames of 1/60 s until `steps` more physics steps have run.
  void Step(int steps = 1) {
    PhysicsWorld& world = PhysicsWorld::Get();
    int64_t target = world.stats().steps + steps;
    while (world.stats().steps < target) engine->Frame(1.0f / 60.0f);
  }
  /// Seconds of physics (50 steps per second).
  void Simulate(float seconds) { Step(static_cast<int>(seconds * 50.0f + 0.5f)); }

  /// A static box whose top face lies at y = `top`.
  GameObject* Ground(float top = 0, const std::string& name = "ground") {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition({0, top - 0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    return g;
  }

  /// A static box of `size` at `position`, turned by `euler` degrees.
  GameObject* StillBox(const std::string& name, const Vec3& position, const Vec3& size,
                       const Vec3& euler = {0, 0, 0}) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(position);
    g->transform().SetRotation(Euler(euler.x, euler.y, euler.z));
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }

  /// A box with a rigid body.
  GameObject* Box(const std::string& name, const Vec3& position, float mass = 1,
                  const Vec3& size = {1, 1, 1}) {
    GameObject* b = GameObject::Create(name);
    b->transform().SetPosition(position);
    b->AddComponent<BoxCollider>()->SetSize(size);
    b->AddComponent<Rigidbody>()->SetMass(mass);
    return b;
  }

  GameObject* Ball(const std::string& name, const Vec3& position, float radius = 0.5f) {
    GameObject* b = GameObject::Create(name);
    b->transform().SetPosition(position);
    b->AddComponent<SphereCollider>()->SetRadius(radius);
    b->AddComponent<Rigidbody>();
    return b;
  }

  /// Kinds received by `receiver`, in order, with repeated stays folded into one.
  std::vector<std::string> Sequence(const std::string& receiver) const {
    std::vector<std::string> out;
    for (const ContactEvent& e : events)
      if (e.receiver == receiver && (out.empty() || out.back() != e.kind)) out.push_back(e.kind);
    return out;
  }
  int Count(const std::string& receiver, const std::string& kind) const {
    int n = 0;
    for (const ContactEvent& e : events) n += e.receiver == receiver && e.kind == kind;
    return n;
  }

  /// A fresh engine (and physics world) for the next case of a table.
  void Restart() {
    engine.reset();
    events.clear();
    engine = std::make_unique<Engine>();
  }

  std::vector<ContactEvent> events;  // outlives the engine's teardown
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace cc::test
