#pragma once
// Gets a police car going again when it is caught on the scenery: pinned against a wall or
// a shed, hung up on a ramp's edge, or lying on its side. The police driver has no eyes for
// that and would push into the wall for the rest of the chase, leaving its wave forever
// open. Nearly stopped away from its target for a while, the car backs out on opposite
// lock; after a few backing attempts that do not free it, or lying rolled over, it is put
// back where it last drove freely (or lifted upright where it stands when that spot is
// taken). A car that has pushed its target to a standstill backs off to come at it again.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace cc {
class CarController;
class Rigidbody;
}  // namespace cc

class CarAIControl;

class PoliceRecovery : public cc::Component {
 public:
  /// Seconds nearly stopped (below 1 m/s) before the car backs out.
  float stuckTime = 2;
  /// Seconds of one backing attempt.
  float reverseTime = 1.5f;
  /// Backing attempts without getting going before the car is put back.
  int attemptsBeforeReset = 3;
  /// Seconds lying rolled over before the car is put back.
  float rolledTime = 2;
  /// Within this distance of its target the car is in a fight, metres.
  float nearTarget = 12;
  /// Seconds pushing against its target at a crawl before the car backs off for another go.
  float pinnedTime = 2.5f;
  /// Seconds it backs off for.
  float backOffTime = 2;

  void Awake() override;
  void FixedUpdate() override;

  int attempts() const { return attempts_; }
  int resets() const { return resets_; }
  bool backingOut() const { return backing > 0; }

 private:
  void PutBack();

  cc::Ref<CarAIControl> driver;
  cc::Ref<cc::CarController> controller;
  cc::Ref<cc::Rigidbody> body;
  float stopped = 0;
  float rolled = 0;
  float backing = 0;
  float pinned = 0;
  float steerAway = 0;
  int attempts_ = 0;
  int resets_ = 0;
  bool hasGoodPose = false;
  cc::Vec3 goodPosition{0, 0, 0};
  cc::Quat goodRotation = cc::kQuatIdentity;
};
