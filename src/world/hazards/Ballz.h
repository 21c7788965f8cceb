#pragma once
// A floating ball: its own Rigidbody is pushed along the ball's up axis with `thrust`
// newtons every physics step, so a thrust near its weight keeps it bobbing in the air.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace cc {
class Rigidbody;
}

class Ballz : public cc::Component {
 public:
  /// Newtons, each physics step.
  float thrust = 0;

  void Awake() override;
  void FixedUpdate() override;

 private:
  cc::Ref<cc::Rigidbody> rb;
};
