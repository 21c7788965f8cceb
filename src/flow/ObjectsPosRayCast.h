#pragma once
// Placement authoring: drops an object's children onto whatever lies below them, and
// stretches an object up to the ceiling above it.
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

class ObjectsPosRayCast : public cc::Component {
 public:
  /// The last ray hit.
  cc::RaycastHit hit;
  /// Vertical scale ChangeScale sets: the distance to the roof, or the longest reach.
  float ScaleToSet = kLongestReach;

  /// Farthest ChangeScale looks up for a roof, metres.
  static constexpr float kLongestReach = 500;

  /// Moves each child straight down onto the first surface under it; a child with nothing
  /// under it stays where it is. Returns how many were moved.
  int HitRaycast_();
  /// Sets this object's vertical scale to the distance to the roof above it (at most 500).
  void ChangeScale();
  void SetPos() {}
};
