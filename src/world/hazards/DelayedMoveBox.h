#pragma once
// A box that falls: three seconds after anything bumps into it, it gets a Rigidbody and
// drops and tumbles under physics from then on. Every bump starts its own countdown, but the
// box only ever gets one body.
#include "platform/core/Component.h"

class DelayedMoveBox : public cc::Component {
 public:
  /// Seconds of game time from a bump to the fall.
  static constexpr float kDelay = 3;
  /// Kilograms of the body the box gets (a wooden crate is not a feather).
  float mass = 1;

  void OnCollisionEnter(const cc::Collision& collision) override;

 private:
  cc::Sequence Move_();
};
