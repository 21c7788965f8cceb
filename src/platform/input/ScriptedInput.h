#pragma once
// Input played by tests and the scripted player: each call queues what a player would do,
// and it takes effect at the start of the next frame (Engine::Frame), exactly as device
// events do. Works with every backend (the scripted player can drive the desktop game).
#include <string>

#include "platform/input/InputSystem.h"

namespace cc {

namespace ScriptedInput {

/// A tap: the key goes down in the next frame and up in the frame after.
void PressKey(KeyCode key);
/// The key goes down in the next frame and stays held until ReleaseKey.
void HoldKey(KeyCode key);
void ReleaseKey(KeyCode key);
/// A named button's first key ("Reset Position"), tapped.
void PressButton(const std::string& name);

/// A raw axis value ("Horizontal", "Vertical", "Right Trigger"…) from the next frame on,
/// until set again (0 to let go).
void SetAxis(const std::string& name, float value);
/// Device acceleration in g from the next frame on.
void SetAcceleration(Vec3 g);

/// Mouse: moves to `position` (pixels, bottom-left origin), then presses / releases.
void MouseMove(Vec2 position);
void MouseDown(Vec2 position, int button = 0);
void MouseUp(Vec2 position, int button = 0);
/// Press in the next frame, release in the frame after, at the same place.
void Click(Vec2 position);
void Scroll(float notches);

/// Touches by the test's own finger number.
void TouchDown(int finger, Vec2 position);
void TouchMove(int finger, Vec2 position);
void TouchUp(int finger, Vec2 position);
/// Down in the next frame, up in the frame after.
void Tap(int finger, Vec2 position);

/// Taps the centre of the active object named `objectName` with the mouse (next frame
/// down, the frame after up). Returns false and logs when no such object is on screen.
bool ClickObject(const std::string& objectName);

}  // namespace ScriptedInput

/// Installs the input system without a device (tests, --headless): only scripted input.
InputSystem* InstallHeadlessInput();

}  // namespace cc
