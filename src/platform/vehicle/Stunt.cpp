/*
 * Defines how a stunt is copied and holds the shared scoring values with their default stunt list.
 * Settings travel with a copy but progress does not, so a list copied from the shared one starts
 * with nothing achieved. The shared values are static and can be put back to their defaults in one
 * call.
 */
#include "platform/vehicle/Stunt.h"

#include <utility>

namespace cc {

Stunt::Stunt(std::string name_, const Vec3& axis, float precision_, float scoreRate_, float multiplier_,
             float angleThreshold_, float boostAdd_)
    : name(std::move(name_)),
      rotationAxis(axis),
      precision(precision_),
      scoreRate(scoreRate_),
      multiplier(multiplier_),
      angleThreshold(angleThreshold_),
      boostAdd(boostAdd_) {}

Stunt::Stunt(const Stunt& other)
    : name(other.name),
      rotationAxis(other.rotationAxis),
      precision(other.precision),
      scoreRate(other.scoreRate),
      multiplier(other.multiplier),
      angleThreshold(other.angleThreshold),
      progress(0),
      boostAdd(other.boostAdd) {}

Stunt& Stunt::operator=(const Stunt& other) {
  // Without this check, assigning a stunt to itself would wipe its progress.
  if (this != &other) {
    name = other.name;
    rotationAxis = other.rotationAxis;
    precision = other.precision;
    scoreRate = other.scoreRate;
    multiplier = other.multiplier;
    angleThreshold = other.angleThreshold;
    progress = 0;
    boostAdd = other.boostAdd;
  }
  return *this;
}

// Reset repeats these starting values, so a changed default has to be changed in both places.
float StuntTuning::driftScoreRateStatic = 5.0f;
float StuntTuning::driftConnectDelayStatic = 0.6f;
float StuntTuning::driftBoostAddStatic = 0.15f;
float StuntTuning::jumpScoreRateStatic = 40.0f;
float StuntTuning::jumpBoostAddStatic = 0.25f;
std::vector<Stunt> StuntTuning::stuntsStatic = StuntTuning::DefaultStunts();

// Each axis appears twice with opposite signs, which makes the two directions of a turn separate
// stunts. Flips carry the highest score rate and boost (150 and 0.3), spins the lowest (100 and
// 0.2).
std::vector<Stunt> StuntTuning::DefaultStunts() {
  // 300 degrees rather than 360: a flip that lands on its wheels has rarely turned the
  // last few degrees in the air.
  return {
      Stunt("Front Flip", {1, 0, 0}, 0.8f, 150, 1, 300, 0.3f),
      Stunt("Back Flip", {-1, 0, 0}, 0.8f, 150, 1, 300, 0.3f),
      Stunt("Right Spin", {0, 1, 0}, 0.8f, 100, 1, 300, 0.2f),
      Stunt("Left Spin", {0, -1, 0}, 0.8f, 100, 1, 300, 0.2f),
      Stunt("Left Roll", {0, 0, 1}, 0.8f, 120, 1, 300, 0.25f),
      Stunt("Right Roll", {0, 0, -1}, 0.8f, 120, 1, 300, 0.25f),
  };
}

void StuntTuning::Reset() {
  driftScoreRateStatic = 5.0f;
  driftConnectDelayStatic = 0.6f;
  driftBoostAddStatic = 0.15f;
  jumpScoreRateStatic = 40.0f;
  jumpBoostAddStatic = 0.25f;
  // Replaces the whole list: added stunts disappear, and pointers or references to the old
  // elements must not be used afterwards.
  stuntsStatic = DefaultStunts();
}

}  // namespace cc
