#pragma once
// The camera slider's effect (on "Main Camera", beside the two camera drivers): with
// "cam_Option" = 2 the slider swings the follow camera's pivot up to 50° to either side;
// otherwise it feeds the orbit camera's look input. It also switches which of the two
// drivers is on (they must not run together).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

class SmoothFollow;
namespace cc {
class OrbitCamera;
}

class BasicCameraInput : public cc::Component {
 public:
  cc::Ref<cc::OrbitCamera> cam;
  cc::Ref<SmoothFollow> cam2;

  void Awake() override;
  /// Called with the camera slider's value.
  void CameraControl(float value);
  /// The orbit input pair the slider gives in orbit mode for `value` (horizontal, vertical).
  static cc::Vec2 OrbitInput(float value);

  /// Switches between the follow camera and the orbit camera (the HUD's camera button).
  void SwitchCamera();
  /// Turns on exactly one driver: the orbit camera when `orbit`, else the follow camera.
  void UseOrbit(bool orbit);
  bool orbiting() const;
};
