#pragma once
// Gets a police car going again when it is caught on the scenery: pinned against a wall or
// a shed, hung up on a ramp's edge, or lying on its side. The police driver has no eyes for
// that and would push into the wall for the rest of the chase, leaving its wave forever
// open. Nearly stopped away from its target for a while, the car backs out on opposite
// lock; after a few backing attempts that do not free it, or lying rolled over, it is put
// back where it last drove freely (or lifted upright where it stands when that spot is
// taken). A car that has pushed its target to a standstill, or rides along locked to its
// flank, backs off and drives away for a few seconds, to come round at it again at speed.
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
  /// Seconds pushing against its target at a crawl, or moving with it closer than
  /// `nearTarget` at under `lockedClosingSpeed`, before the car backs off for another go.
  float pinnedTime = 2.5f;
  /// Speed relative to its target below which a car that near is locked to it, m/s.
  float lockedClosingSpeed = 5;
  /// Seconds it backs off for.
  float backOffTime = 2;
  /// Seconds it then drives away from its target, so it comes round at it again at speed.
  float peelOffTime = 5;

  void Awake() override;
  void FixedUpdate() override;

  int attempts() const { return attempts_; }
  int resets() const { return resets_; }
  bool backingOut() const { return backing > 0; }
  bool peelingOff() const { return peeling > 0; }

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
  float peeling = 0;
  /// The backing under way is a back-off from the target (a peel-off follows it).
  bool peelAfterBackOff = false;
  int attempts_ = 0;
  int resets_ = 0;
  bool hasGoodPose = false;
  cc::Vec3 goodPosition{0, 0, 0};
  cc::Quat goodRotation = cc::kQuatIdentity;
};
