#pragma once
// The engine system that runs the rigid-body simulation. Game code never talks to it: it
// uses Rigidbody, the colliders, joints, wheels and the Physics queries, which create the
// world on first use. Each engine physics step (0.02 s, after FixedUpdate) it:
//   1. applies added, removed and changed colliders, bodies and joints;
//   2. moves static and kinematic bodies to their transforms, teleports dynamic bodies
//      whose transform was set, runs the wheels;
//   3. runs exactly one solver step of `dt`;
//   4. writes dynamic bodies' poses to their transforms and hands the bodies that moved,
//      with where each started the step, to the drawn poses (DrawnPoses), breaks
//      overloaded joints;
//   5. sends collision and trigger enter / stay / exit to the components involved.
// Everything runs on the game thread in creation order, so a run repeats exactly.
#include <cstdint>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

namespace cc {

class Collider;
class Rigidbody;
class Joint;
class WheelCollider;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The running engine's world, created on first use.
  static PhysicsWorld& Get();
  /// The running engine's world if it exists (null while shutting down or before use).
  static PhysicsWorld* Find();

  void FixedStep(float dt) override;

  struct Stats {
    int64_t steps = 0;
    int bodies = 0;
    int colliders = 0;
    int touchingPairs = 0;
    int triggerPairs = 0;
  };
  Stats stats() const;

  struct Impl;
  Impl& impl() { return *self; }

  // Registration, called by the components.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);
  void Add(Joint& j);
  void Remove(Joint& j);

 private:
  std::unique_ptr<Impl> self;
};

}  // namespace cc
