#pragma once
// A point of a driving route: AI drivers head for it, count it reached within `radius` and
// go on to `nextPoint` at `speed` (a factor of their own speed). Routes may loop.
#include "platform/core/Component.h"

namespace cc {

class Waypoint : public Component {
 public:
  /// The next point of the route; empty at its end.
  Ref<Waypoint> nextPoint;
  /// Metres within which the point counts as reached.
  float radius = 8;
  /// Speed factor for the leg towards this point (1 = full speed).
  float speed = 1;
};

}  // namespace cc
