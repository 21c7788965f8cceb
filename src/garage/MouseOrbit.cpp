/*
 * Turns pointer drags into yaw and pitch, and places the camera `distance` behind the target along
 * its own view direction. LateUpdate gathers mouse or touch input and hands it to Step, which does
 * the moving. MoveToNextCar sets CamMoveSpeed to 0; Step raises it by 2 per second, and while it
 * is below 1 the view spins and blends from initPos to the orbit position.
 */
#include "garage/MouseOrbit.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

void MouseOrbit::Start() {
  CamMoveSpeed = 1;
  isMouseDown = isRotationActive = false;
  const cc::Vec3 angles = transform().eulerAngles();
  // Yaw is the turn about the Y axis, so x takes angles.y and y takes angles.x.
  x = angles.y;
  y = angles.x;
  if (auto* body = gameObject().GetComponent<cc::Rigidbody>())
    body->SetConstraints(body->constraints() | cc::RigidbodyConstraints::kFreezeRotation);
  currentPos = transform().position();
  currentRot = angles;
}

void MouseOrbit::ResetPos() {
  x = 208.0253f;
  y = 15.60002f;
}

void MouseOrbit::MoveToNextCar(cc::Transform* t) {
  CamMoveSpeed = 0;
  initPos = transform().position();
  target = t;
}

float MouseOrbit::ClampAngle(float angle) {
  // A single turn is removed: 364 becomes 4.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return angle;
}

void MouseOrbit::LateUpdate() {
  bool held = cc::Input::GetMouseButton(0);
  float axisX = cc::Input::GetAxis("Mouse X"), axisY = cc::Input::GetAxis("Mouse Y");
  // One finger on a touch screen drags like the mouse (the same 0.1 per pixel).
  if (cc::Input::touchCount() == 1) {
    const cc::Touch touch = cc::Input::GetTouch(0);
    held = touch.phase != cc::TouchPhase::Ended && touch.phase != cc::TouchPhase::Canceled;
    axisX = touch.deltaPosition.x * 0.1f;
    axisY = touch.deltaPosition.y * 0.1f;
  }
  Step(held, axisX, axisY, cc::Input::GetAxis("Mouse ScrollWheel"), cc::Time::deltaTime());
}

void MouseOrbit::Step(bool pointerHeld, float axisX, float axisY, float scroll, float dt) {
  cc::GameObject* area = panel.Get();
  if (!area || !area->activeInHierarchy()) return;
  distance += scroll * 5;
  cc::Transform& camera = transform();
  if ((pointerHeld && isRotationActive) || CamMoveSpeed < 1) {
    // The first step of a drag adds no rotation, so movement from before the press cannot jerk the
    // view.
    float dx = isMouseDown ? axisX * xSpeed : 0;
    const float dy = isMouseDown ? axisY * ySpeed : 0;
    isMouseDown = true;
    if (CamMoveSpeed < 1) dx = xSpeed;
    x += dx;
    y -= dy;
    y = cc::Clamp(y, kMinPitch, kMaxPitch);
    y = ClampAngle(y);
    x = ClampAngle(x);
    camera.SetRotation(cc::Euler(y, x, 0));
  } else {
    isMouseDown = isRotationActive = false;
  }
  if (cc::Transform* t = target.Get()) {
    // The forward direction must be read after SetRotation above, or the target would drift off
    // the view's centre while turning.
    const cc::Vec3 goal = t->position() - camera.forward() * distance;
    camera.SetPosition(cc::LerpVec(initPos, goal, cc::Clamp01(CamMoveSpeed)));
  }
  CamMoveSpeed += 2 * dt;
}
