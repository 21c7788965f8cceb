#pragma once
// The car camera the player can swing around the car: it trails the car at `distance`
// behind and `height` above its pivot, eases after it, and turns around it while the look
// input is held or the player drags across the screen. Some time after the input stops it
// swings back behind the car.
//
// The target is the object tagged "CameraPivot" on the player's car (the car tagged "Car");
// when the car is replaced it finds the new one.
//
// It moves once a frame, after the car's drawn pose between physics steps is known, and
// follows that pose, so the view glides every frame, in slow motion too.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class OrbitCamera : public Component {
 public:
  /// What is orbited; found by tag when empty.
  Ref<Transform> target;
  float distance = 7.5f;
  float height = 1.6f;
  /// Degrees per second at full look input, horizontally and vertically.
  float xSpeed = 140;
  float ySpeed = 70;
  /// Degrees per pixel of drag.
  float dragSpeed = 0.3f;
  /// Pitch range of the view, degrees (positive looks down on the car).
  float minPitch = -5;
  float maxPitch = 60;
  /// Resting pitch, degrees.
  float defaultPitch = 12;
  /// How quickly the camera catches up with the car, per second.
  float followSpeed = 8;
  /// Seconds after the last input before the view swings back behind the car.
  float returnDelay = 1.5f;
  float returnSpeed = 2.5f;

  /// Look input, −1..1 each: turn around the car (horizontal) and up or down (vertical).
  void SetInput(float horizontal, float vertical);
  /// A drag across the screen by `pointerDelta` pixels.
  void OnDrag(const Vec2& pointerDelta);

  float yawOffset() const { return orbitYaw; }
  float pitchAngle() const { return orbitPitch; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Transform* FindTarget();
  /// One frame of following: `dt` seconds of game time.
  void Follow(float dt);
  Vec2 look{0, 0};
  float orbitYaw = 0;
  float orbitPitch = 12;
  float idleTime = 100;
  float heading = 0;
  bool placed = false;
};

}  // namespace cc
