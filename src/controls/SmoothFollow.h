#pragma once
// The chase camera of the level scenes (on "Main Camera"): it trails the car's camera pivot
// (tag "CameraPivot") at `distance` behind and `height` above, eases toward the pivot's
// heading and height, and looks at the pivot. Scenery between the pivot and the camera
// pulls the camera in (a sphere cast), so it never ends up inside the ground or a wall.
//
// It runs once a frame after the drawn poses are known (the car between its last two physics
// steps, FollowedPose), so the view moves every frame, in slow motion too.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

class SmoothFollow : public cc::Component {
 public:
  /// The pivot followed; found by tag "CameraPivot" while unset.
  cc::Ref<cc::Transform> target;
  float distance = 10;
  float height = 5;
  /// Easing rates per second toward the wanted height and heading.
  float heightDamping = 2;
  float rotationDamping = 3;
  /// Radius of the sphere cast that keeps the camera out of scenery, metres; 0 = off.
  float collisionRadius = 0.35f;

  /// Sets the pivot's local heading (degrees about its up axis), keeping its other angles.
  void AddCameraYOffset(float value);

  void OnEnable() override;
  void OnDisable() override;
  /// One easing step of `dt` seconds (run once a frame with the frame time).
  void Follow(float dt);

  /// The pivot's pose as the car is drawn this frame. One place, so the view can follow the
  /// drawn (interpolated) pose of the car rather than its last physics step.
  static void FollowedPose(const cc::Transform& pivot, cc::Vec3& position, cc::Quat& rotation);

 private:
  /// Pulls `wanted` in toward `from` when scenery lies between them.
  cc::Vec3 KeepClear(const cc::Vec3& from, const cc::Vec3& wanted) const;
  bool placed = false;
};
