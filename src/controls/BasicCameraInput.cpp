/*
 * Maps the slider's value to a pivot angle or an orbit input pair, depending on the stored option,
 * and swaps the two camera drivers. Awake caches both, and each use checks for null, so a missing
 * driver is skipped.
 */
#include "controls/BasicCameraInput.h"

#include "controls/SmoothFollow.h"
#include "flow/Keys.h"
#include "flow/UiSound.h"
#include "platform/vehicle/OrbitCamera.h"

using namespace cc;

void BasicCameraInput::Awake() {
  cam = gameObject().GetComponent<OrbitCamera>();
  cam2 = gameObject().GetComponent<SmoothFollow>();
}

Vec2 BasicCameraInput::OrbitInput(float value) {
  // The dead zone is not symmetric: -0.1 to 0.3.
  if (value > -0.1f && value < 0.3f) return {0, 0};
  // The second part shrinks towards the slider's ends: -0.5 gives (1, 0.5), -1 gives (1, 0).
  if (value <= -0.1f) return {1, value + 1};
  return {-1, 1 - value};
}

void BasicCameraInput::CameraControl(float value) {
  if (flow::keys::cam_Option.Get() == 2) {
    SmoothFollow* follow = cam2.Get();
    if (!follow || !follow->target) return;
    Transform& pivot = *follow->target;
    if (value > -0.1f && value < 0.1f) pivot.SetRotation(Euler(0, 0, 0));
    else pivot.SetRotation(Euler(0, value * 50, 0));
    return;
  }
  const Vec2 input = OrbitInput(value);
  OrbitCamera* orbit = cam.Get();
  if (!orbit) return;
  // Turning the view needs the orbit camera: moving the slider switches to it.
  if ((input.x != 0 || input.y != 0) && !orbit->Enabled()) UseOrbit(true);
  // Dead-zone zeros are passed on too, so centring the slider clears the previous input.
  orbit->SetInput(input.x, input.y);
}

void BasicCameraInput::UseOrbit(bool orbit) {
  if (OrbitCamera* o = cam.Get()) o->SetEnabled(orbit);
  if (SmoothFollow* f = cam2.Get()) f->SetEnabled(!orbit);
}

bool BasicCameraInput::orbiting() const {
  const OrbitCamera* o = cam.Get();
  return o && o->Enabled();
}

void BasicCameraInput::SwitchCamera() {
  PlayClick();
  UseOrbit(!orbiting());
}
