#pragma once
// Settings shared by every car of the vehicle package: which way is up for righting and
// spawning cars, and which layers may damage a car or carry its wheels.
#include <cstdint>

#include "platform/math/Math.h"

namespace cc {

struct VehicleGlobals {
  /// The world's up direction (unit length): cars are spawned, reset and righted with it.
  static Vec3 worldUpDir;
  /// Layers whose colliders dent a car when it hits them (bit n = layer n).
  static uint32_t damageMask;
  /// Layers the wheels stand on (bit n = layer n); triggers never carry a wheel.
  static uint32_t wheelCastMask;
  /// Back to the defaults (tests that changed them).
  static void Reset();
};

}  // namespace cc
