/*
 * Runs two small state machines once per physics step, one for drifts and one for jumps, from the
 * wheel contacts and velocities the car's controller reports. Current values build up while a
 * stunt lasts; ending it adds to the score, stores the values, calls the hook and only then clears
 * them. Flips are measured inside the airborne state and score at once. The caption is rebuilt
 * last, so it shows the state this step has just reached.
 */
#include "platform/vehicle/StuntDetector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/VehicleController.h"

namespace cc {
namespace {

// Keys as strings made once: a landing then builds no key strings.
const std::string kJumpDistance = "JumpDistance", kTotalDrift = "TotalDrift", kDriftDistance = "DriftDistance",
                  kSingleDrift = "SingleDrift", kSingleDriftDistance = "SingleDriftDistance",
                  kSingleJumpDistance = "SingleJumpDistance";

void AddTo(const std::string& key, float amount) { PlayerPrefs::SetFloat(key, PlayerPrefs::GetFloat(key, 0) + amount); }
// Writes only when the stored best, 0 if absent, is beaten; an equal value leaves the store
// untouched.
void RaiseTo(const std::string& key, float value) {
  if (PlayerPrefs::GetFloat(key, 0) < value) PlayerPrefs::SetFloat(key, value);
}

}  // namespace

void StuntDetector::Awake() { vehicle = gameObject().GetComponent<VehicleController>(); }

void StuntDetector::Start() {
  // The level's stunt manager has copied its tuning by the time the car starts.
  stunts = StuntTuning::stuntsStatic;
  // Counts pair with `stunts` by index, so the two lists must keep the same length.
  flipCounts.assign(stunts.size(), 0);
}

void StuntDetector::StoreStuntsValues() {
  if (!storeValues) return;
  AddTo(kJumpDistance, jumpDist);
  AddTo(kTotalDrift, driftScore);
  AddTo(kDriftDistance, driftDist);
  RaiseTo(kSingleDrift, driftScore);
  RaiseTo(kSingleDriftDistance, driftDist);
  RaiseTo(kSingleJumpDistance, jumpDist);
}

void StuntDetector::FixedUpdate() {
  VehicleController* vc = vehicle.Get();
  if (!vc || !vc->rb()) return;
  const float dt = Time::fixedDeltaTime();
  // Flips rely on the take-off and landing tracking, so either switch keeps it running.
  if (detectJump || detectFlips) UpdateJump(*vc, dt);
  if (detectDrift) UpdateDrift(*vc, dt);
  UpdateCaption();
}

void StuntDetector::RewardBoost(VehicleController& vc, float amount) {
  if (Motor* m = vc.motor.Get(); m && amount > 0) m->AddBoost(amount);
}

void StuntDetector::UpdateDrift(VehicleController& vc, float dt) {
  const Transform& t = transform();
  const Vec3 flat = ProjectOnPlane(vc.velocity, t.up());
  const float speed = Magnitude(flat);
  bool sliding = false;
  float sideways = 0;
  if (vc.groundedWheels >= driftMinWheels && speed > driftMinSpeed && vc.localVelocity.z > 0) {
    const float angle = AngleBetween(t.forward(), flat);
    sideways = std::fabs(vc.localVelocity.x);
    sliding = angle > driftMinAngle && angle < 120;
  }
  if (sliding) {
    drifting = true;
    driftLapse = 0;
    driftTime += dt;
    driftScore += StuntTuning::driftScoreRateStatic * sideways * dt;
    driftDist += speed * dt;
    RewardBoost(vc, StuntTuning::driftBoostAddStatic * dt);
    return;
  }
  // A pause keeps the points and time gathered so far, but adds none. Two slides of 0.3 s with a
  // short gap make 0.6 s and pass the default 0.5 s minimum.
  if (!drifting) return;
  driftLapse += dt;
  if (driftLapse > StuntTuning::driftConnectDelayStatic) EndDrift();
}

void StuntDetector::EndDrift() {
  const bool recorded = driftTime >= minDriftTime;
  drifting = false;
  driftLapse = 0;
  if (recorded) {
    score += driftScore;
    lastDriftScore = driftScore;
    lastDriftDist = driftDist;
    ++driftsRecorded;
    StoreStuntsValues();
    if (onDriftEnd) onDriftEnd(*this);
  }
  driftScore = 0;
  driftDist = 0;
  driftTime = 0;
}

void StuntDetector::UpdateJump(VehicleController& vc, float dt) {
  const Vec3 position = transform().position();
  // A single wheel touching down ends the jump.
  if (vc.groundedWheels == 0) {
    if (!airborne) {
      airborne = true;
      jumpStart = position;
      jumpTime = 0;
      jumpDist = 0;
      for (Stunt& s : stunts) s.progress = 0;
      std::fill(flipCounts.begin(), flipCounts.end(), 0);
      // The take-off step only sets the starting point; time, boost and flips count from the next
      // step.
      return;
    }
    jumpTime += dt;
    jumpDist = Distance(jumpStart, position);
    RewardBoost(vc, StuntTuning::jumpBoostAddStatic * dt);
    if (detectFlips) UpdateFlips(vc, dt);
    return;
  }
  if (airborne) {
    jumpDist = Distance(jumpStart, position);
    lastJumpEnd = position;
    Land();
  }
}

void StuntDetector::UpdateFlips(VehicleController& vc, float dt) {
  const Vec3 spin = transform().InverseTransformDirection(vc.rb()->angularVelocity());
  const float rate = Magnitude(spin);
  // Slow spin is ignored, which also keeps the division below away from zero.
  if (rate < 0.5f) return;
  const Vec3 direction = spin / rate;
  for (size_t i = 0; i < stunts.size(); ++i) {
    Stunt& s = stunts[i];
    // A threshold of zero or less would keep the loop below from ever ending.
    if (SqrMagnitude(s.rotationAxis) < 1e-8f || s.angleThreshold <= 0) continue;
    const Vec3 axis = Normalized(s.rotationAxis);
    // Compares directions only, not speed. A spin of (3, 0, 4) lies 0.6 along x, so an x flip with
    // precision 0.8 gains nothing this step.
    if (Dot(direction, axis) < s.precision) continue;
    s.progress += Dot(spin, axis) * dt * kRad2Deg;
    // The surplus carries over: at a threshold of 360, progress of 365 counts one flip and leaves
    // 5.
    while (s.progress >= s.angleThreshold) {
      s.progress -= s.angleThreshold;
      ++flipCounts[i];
      // Added right away, so these points stay even if the jump proves too short to be recorded.
      score += s.scoreRate * s.multiplier;
      RewardBoost(vc, s.boostAdd);
    }
  }
}

void StuntDetector::Land() {
  const bool recorded = jumpTime >= minJumpTime;
  airborne = false;
  if (recorded) {
    score += jumpTime * StuntTuning::jumpScoreRateStatic;
    lastJumpDist = jumpDist;
    lastJumpStart = jumpStart;
    ++jumpsRecorded;
    StoreStuntsValues();
    // The hook can still read the jump's distance, time and flip counts, because they are cleared
    // below.
    if (onLanded) onLanded(*this);
  }
  jumpDist = 0;
  jumpTime = 0;
  for (Stunt& s : stunts) s.progress = 0;
  std::fill(flipCounts.begin(), flipCounts.end(), 0);
}

void StuntDetector::UpdateCaption() {
  // Runs every physics step: the caption is built in a kept buffer and copied only when it
  // changed, so once both strings have room for the longest caption nothing is allocated.
  std::string& caption = captionScratch;
  caption.clear();
  auto separate = [&caption] {
    if (!caption.empty()) caption += " + ";
  };
  // The same minimum times as for recording, so a brief slide or hop never shows up.
  if (drifting && driftTime >= minDriftTime) {
    separate();
    caption += "Drift ";
    caption += FormatWhole(driftScore);
  }
  if (airborne && jumpTime >= minJumpTime) {
    separate();
    caption += "Air ";
    caption += FormatWhole(jumpDist);
    caption += " m";
  }
  for (size_t i = 0; i < stunts.size() && i < flipCounts.size(); ++i) {
    if (flipCounts[i] == 0) continue;
    separate();
    caption += stunts[i].name;
    if (flipCounts[i] > 1) {
      caption += " x";
      caption += std::to_string(flipCounts[i]);
    }
  }
  if (stuntString != caption) stuntString = caption;
}

}  // namespace cc
