#pragma once
// Drops copies of one object at random points inside a box, at a fixed interval: the first
// one second after it is created, then every `delay_` seconds of game time.
//
// With `maxCopies` above 0 the spawner keeps a pool of that many copies, built when it
// starts: each drop takes the copy that has been out longest and drops it again at the new
// point, so a spawner left running for an hour neither fills the scene with copies nor
// builds one while the player drives.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

class CreateRandomObj : public cc::Component {
 public:
  /// Two opposite corners of the spawn box, world metres.
  std::array<cc::Vec3, 2> pos_{cc::Vec3{0, 0, 0}, cc::Vec3{0, 0, 0}};
  /// The object copied.
  cc::Ref<cc::GameObject> Obj_;
  /// Seconds of game time between spawns.
  float delay_ = 1;
  /// Copies out at once; 0 makes a fresh copy for every drop and never takes one back.
  int maxCopies = 0;

  void Awake() override;
  /// Builds the pool of copies and schedules the spawns (after the scene has set the fields).
  void Start() override;
  /// One copy of `Obj_` at a random point of the box, with the spawner's rotation.
  void InstantiateObj();

  /// The pooled copies, oldest drop first once every copy has been out (empty without a pool).
  const std::vector<cc::Ref<cc::GameObject>>& pooledCopies() const { return copies; }

 private:
  /// A fresh copy of `Obj_` at `at`, inactive; null when the original is gone.
  cc::GameObject* MakeCopy(const cc::Vec3& at);

  std::vector<cc::Ref<cc::GameObject>> copies;
  /// The pooled copy the next drop takes.
  size_t nextCopy = 0;
};
