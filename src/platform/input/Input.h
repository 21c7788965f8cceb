#pragma once
// What the player is doing with the keyboard, mouse, touch screen, controller and device
// tilt, as game code reads it once per frame. The state changes only at the start of a
// frame (InputSystem::BeginFrame), so every component sees the same values in a frame.
//
// Positions are screen pixels with the origin at the BOTTOM-LEFT corner, y up (as the UI).
// Without an installed input system every query answers "nothing pressed".
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

namespace cc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  /// Small number that stays the same while the finger is down: the lowest free index.
  int fingerId = 0;
  Vec2 position{0, 0};
  /// Movement since the previous frame, pixels.
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
  /// The press began on a UI widget: the UI owns it, the game should ignore it.
  bool overUI = false;
  bool operator==(const Touch&) const = default;
};

namespace Input {

// Keys (and mouse and controller buttons through their KeyCodes).
/// Held down now.
bool GetKey(KeyCode key);
/// Went down this frame.
bool GetKeyDown(KeyCode key);
/// Went up this frame.
bool GetKeyUp(KeyCode key);
/// By name ("k", "escape"); see KeyCodeFromName. An unknown name logs an error once.
bool GetKey(const std::string& name);
bool GetKeyDown(const std::string& name);
bool GetKeyUp(const std::string& name);
bool anyKey();
bool anyKeyDown();

// Named buttons: "Reset Rotation" (R, controller Y), "Reset Position" (T, controller X),
// "Submit" (Return, A), "Cancel" (Escape, B), "Jump" (Space, controller Y), "Fire1"
// (left Ctrl, left mouse, controller A). An unknown name logs an error once and reads false.
bool GetButton(const std::string& name);
bool GetButtonDown(const std::string& name);
bool GetButtonUp(const std::string& name);
/// Adds keys to a named button (creating it): desktop bindings chosen by the game.
void BindButton(const std::string& name, KeyCode key);

// Axes, −1..1 unless stated:
//   "Horizontal", "Vertical": arrows / A D W S (smoothed, as a keyboard player expects), the
//     controller's left stick (raw, with a dead zone);
//   "Mouse X", "Mouse Y": pointer movement this frame × 0.1 (pixels, not clamped);
//   "Mouse ScrollWheel": wheel notches this frame × 0.1;
//   "Right Stick X", "Right Stick Y", "Left Trigger", "Right Trigger" (0..1): the controller.
/// Smoothed value. An unknown name logs an error once and reads 0.
float GetAxis(const std::string& name);
/// Unsmoothed value: keys give exactly −1, 0 or 1.
float GetAxisRaw(const std::string& name);

// Mouse. Button 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 mousePosition();
/// Wheel movement this frame in notches (y up/away from the player positive).
Vec2 mouseScrollDelta();
/// The mouse press of this frame began on a UI widget.
bool mouseOverUI();

// Touch.
int touchCount();
/// Touch `index` of this frame (0 ≤ index < touchCount()); an empty touch otherwise.
Touch GetTouch(int index);
const std::vector<Touch>& touches();

/// Device acceleration in g in the device's axes (x right, y up along the screen, z out
/// of the screen toward the player); gravity reads as one g toward the ground: (0, −1, 0)
/// held upright, (0, 0, −1) lying flat face up. Zero when no device reports it.
Vec3 acceleration();

}  // namespace Input
}  // namespace cc
