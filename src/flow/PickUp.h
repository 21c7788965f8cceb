#pragma once
// The trigger inside every ring of a career course. It counts the ring when the player's car
// drives through it while it is the ring due next (any ring in a destruction level), then the
// whole ring disappears.
#include "platform/core/Component.h"

class LevelManager;

class PickUp : public cc::Component {
 public:
  /// The level controller, found on the object tagged "LevelManager" when the ring starts.
  cc::Ref<LevelManager> _LevelManager;

  void Start() override;
  void OnTriggerEnter(cc::Collider& other) override;
};
