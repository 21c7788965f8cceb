#pragma once
// What every level scene shares besides its HUD: the main camera with its two drivers (the
// follow camera, on, and the orbit camera) and the slider's switch between them, the sun,
// the guidance arrow, and the driving input and sound switch fitted to every player car.
#include "platform/core/GameObject.h"

namespace content::hud {

/// "Main Camera" (tag "MainCamera") with SmoothFollow, OrbitCamera, BasicCameraInput and the
/// listener, and the sun.
cc::GameObject* BuildLevelCamera();
/// The 3D arrow (tag "Arrow") that floats above the car and points at the due ring.
cc::GameObject* BuildGuidanceArrow();
/// Fits MobileInputGet and CarSound to every player car built from now on. Idempotent.
void RegisterCarControls();

}  // namespace content::hud
