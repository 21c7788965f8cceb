#pragma once
// The launch pad: a plate sunk into the track that keeps popping up and dropping back. Its
// box colliders are on only while it rises, so a car standing on it is flung by the rising
// plate (a kinematic body) and gets an upward shove from its trigger as it goes.
//
// The cycle, each step of it one physics step: rise at `launchSpeed` until the local height
// reaches 1, switch the colliders off, sink at `compressSpeed` to 0.06, rest `frequency`
// seconds, switch the colliders on and rise again. Only the local height ever changes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace cc {
class BoxCollider;
}

class box_out : public cc::Component {
 public:
  /// Local height units per second on the way up and on the way down.
  float launchSpeed = 0;
  float compressSpeed = 0;
  /// Seconds the pad rests at the bottom between launches.
  float frequency = 0;

  /// Height the rise starts from at the lowest and the one it stops at.
  static constexpr float kBottom = 0.036f;
  static constexpr float kTop = 1.0f;
  /// The sink stops once the height is at or below this.
  static constexpr float kRest = 0.06f;
  /// The shove a collider entering the rising pad's trigger gets, newtons, world axes.
  static inline const cc::Vec3 kLaunchForce{0, 140, 0};

  /// Sinks the pad to its lowest height and then starts the launch cycle again.
  void DeactiveTrap();

  /// Whether the pad's colliders are on (it is rising).
  bool Launching() const { return collidersOn; }
  /// The local height the cycle drives.
  float Height() const { return height; }

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(cc::Collider& other) override;

 private:
  cc::Sequence LaunchCycle();
  cc::Sequence Lower();
  void SetHeight(float y);
  void SetColliders(bool on);
  // The pad's box colliders, found when it is switched on: they are toggled twice a cycle.
  std::vector<cc::Ref<cc::BoxCollider>> colliders;
  float height = 0;
  float waiting = 0;
  bool collidersOn = false;
};
