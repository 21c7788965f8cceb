#pragma once
// The garage's orbit camera on the menu camera: dragging turns the view around the shown
// car; the scroll wheel moves it nearer or further. It works only while the garage panel
// is active.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

class MouseOrbit : public cc::Component {
 public:
  cc::Ref<cc::Transform> target;
  cc::Ref<cc::GameObject> panel;
  float distance = 15;
  float xSpeed = 4;
  float ySpeed = 1;
  /// Orbit yaw and pitch, degrees.
  float x = 0, y = 0;
  /// Fly-in progress (0..1 and beyond).
  float CamMoveSpeed = 1;
  cc::Vec3 initPos{0, 0, 0};
  bool isMouseDown = false;
  bool isRotationActive = false;
  cc::Vec3 currentPos{0, 0, 0}, currentRot{0, 0, 0};

  /// Pitch limits of the orbit, degrees.
  static constexpr float kMinPitch = 5, kMaxPitch = 60;

  void Start() override;
  void LateUpdate() override;

  /// The garage's resting angles.
  void ResetPos();
  /// The player pressed on the drag area.
  void StartRotation() { isRotationActive = true; }
  /// Flies to orbit `t` (0.5 s, spinning on the way).
  void MoveToNextCar(cc::Transform* t);
  /// Wraps an angle once into -360..360.
  static float ClampAngle(float angle);

  /// One orbit step with the given pointer state (LateUpdate reads the input module).
  void Step(bool pointerHeld, float axisX, float axisY, float scroll, float dt);
};
