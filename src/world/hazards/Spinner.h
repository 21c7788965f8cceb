#pragma once
// A spinner: from one second after it is created it turns by `rotation_` × `speed` degrees
// per second about its own axes (a sweeper arm, a turntable). A kinematic Rigidbody on the
// object makes it bat cars away.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

class Spinner : public cc::Component {
 public:
  float speed = 0;
  /// Euler degrees per second at `speed` 1.
  cc::Vec3 rotation_{0, 0, 0};

  /// Seconds of game time from creation to the first turn.
  static constexpr float kStartDelay = 1;
  bool Spinning() const { return canRotate_; }

  void Start() override;
  void FixedUpdate() override;

 private:
  cc::Sequence WaitToStart();
  bool canRotate_ = false;
};
