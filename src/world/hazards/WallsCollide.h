#pragma once
// A sliding wall: it waits `minlimit` seconds, slides along its own forward axis at `speed`
// metres per second until `maxlimit` seconds have passed, then does the same backwards, and
// so on for ever. A kinematic Rigidbody on the wall makes it shove cars.
#include "platform/core/Component.h"

class WallsCollide : public cc::Component {
 public:
  /// Seconds of each half-cycle spent still, and the length of the half-cycle.
  float minlimit = 0, maxlimit = 0;
  /// Metres per second.
  float speed = 0;

  bool Opening() const { return dooropen; }
  float Elapsed() const { return time; }

  void Awake() override;
  void FixedUpdate() override;

 private:
  bool dooropen = false;
  float time = 0;
};
