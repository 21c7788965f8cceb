#pragma once
// A sliding platform or block that swings back and forth on a sine wave around where it
// was placed: `delta` metres either way, `speed` radians of phase per second, along world
// x, y or z. It waits `delay` seconds after it is created. The phase is the game clock's,
// so sliders with the same `speed` move in step wherever they are. A kinematic Rigidbody on
// the object makes the slide push cars.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

class LoopMovement : public cc::Component {
 public:
  enum MovementType { horizontalMovement = 0, verticalMovement = 1, backForth = 2 };

  float delta = 1.5f;
  float speed = 2;
  /// Seconds of game time before it starts moving.
  float delay = 1;
  /// Horizontal sliders only: swing the other way round.
  bool isInverse = false;
  MovementType movement_Type = horizontalMovement;

  bool Moving() const { return canRotate; }
  const cc::Vec3& StartPosition() const { return startPos; }
  /// Where the slider stands at game time `t` (seconds since the game started).
  cc::Vec3 PositionAt(double t) const;

  void Start() override;
  void FixedUpdate() override;

 private:
  cc::Sequence WaitToStart();
  bool canRotate = false;
  bool unsupportedLogged = false;
  cc::Vec3 startPos{0, 0, 0};
};
