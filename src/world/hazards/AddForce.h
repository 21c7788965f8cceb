#pragma once
// A force field: while the player's car is inside its trigger it is pushed along the
// field's own up axis with `forceAmout` newtons every physics step (an updraft, or a side
// wind when the field is tipped over). Only `onStay` fields push; `onEnter` and `OnExit`
// can be chosen but push nothing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace cc {
class Rigidbody;
}

class AddForce : public cc::Component {
 public:
  enum ForceType { onStay = 0, onEnter = 1, OnExit = 2 };

  ForceType forceType_ = onStay;
  /// Newtons, each physics step the car spends inside.
  float forceAmout = 0;

  void Start() override;
  void OnTriggerStay(cc::Collider& other) override;

 private:
  // The car is several collision pieces and each reports its stay: it is pushed once a step.
  std::vector<cc::Ref<cc::Rigidbody>> pushedThisStep;
  double pushStep = -1;
};
