#pragma once
// A flip the stunt detector looks for, and the stunt tuning of the running level.
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace cc {

/// One kind of flip: turning about `rotationAxis` (the car's own axes) through
/// `angleThreshold` degrees while airborne completes it once.
struct Stunt {
  std::string name;
  /// Axis in the car's own space; the sign chooses the direction of the turn.
  Vec3 rotationAxis{0, 0, 0};
  /// How closely the spin must line up with the axis to count (cosine, 0..1).
  float precision = 0.8f;
  /// Points per completed turn.
  float scoreRate = 0;
  /// Score factor of this stunt.
  float multiplier = 1;
  /// Degrees of turning that complete the stunt once.
  float angleThreshold = 0;
  /// Degrees turned so far in this jump (not copied).
  float progress = 0;
  /// Boost added to the motor for each completion.
  float boostAdd = 0;

  Stunt() = default;
  Stunt(std::string name_, const Vec3& axis, float precision_, float scoreRate_, float multiplier_,
        float angleThreshold_, float boostAdd_);
  /// Copies every field but the progress, which starts at 0.
  Stunt(const Stunt& other);
  Stunt& operator=(const Stunt& other);
};

/// The level's stunt tuning, read by every stunt detector. The level's stunt manager copies
/// its values in here when it starts; without one the defaults below apply.
struct StuntTuning {
  /// Drift points per second per m/s of sideways speed.
  static float driftScoreRateStatic;
  /// Seconds a drift may pause and still continue as the same drift.
  static float driftConnectDelayStatic;
  /// Boost added per second of drifting.
  static float driftBoostAddStatic;
  /// Jump points per second of air time.
  static float jumpScoreRateStatic;
  /// Boost added per second in the air.
  static float jumpBoostAddStatic;
  /// The flips looked for.
  static std::vector<Stunt> stuntsStatic;

  /// The flips of a level without its own list: front and back flips, left and right
  /// spins, left and right rolls.
  static std::vector<Stunt> DefaultStunts();
  /// Back to the defaults.
  static void Reset();
};

}  // namespace cc
