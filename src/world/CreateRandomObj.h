#pragma once
// Drops copies of one object at random points inside a box, at a fixed interval: the first
// one second after it is created, then every `delay_` seconds of game time.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

class CreateRandomObj : public cc::Component {
 public:
  /// Two opposite corners of the spawn box, world metres.
  std::array<cc::Vec3, 2> pos_{cc::Vec3{0, 0, 0}, cc::Vec3{0, 0, 0}};
  /// The object copied; copies are never removed by the spawner.
  cc::Ref<cc::GameObject> Obj_;
  /// Seconds of game time between spawns.
  float delay_ = 1;

  void Awake() override;
  /// Schedules the spawns (after the scene has set `delay_`).
  void Start() override;
  /// One copy of `Obj_` at a random point of the box, with the spawner's rotation.
  void InstantiateObj();
};
