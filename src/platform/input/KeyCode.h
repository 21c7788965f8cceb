#pragma once
// Keys of the keyboard, mouse buttons and controller buttons, as one set of codes.
#include <string>
#include <string_view>

namespace cc {

enum class KeyCode : int {
  None = 0,
  Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash,
  BackQuote,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter, KeypadPlus, KeypadMinus,
  /// Mouse buttons: left, right, middle.
  Mouse0, Mouse1, Mouse2,
  /// Controller buttons: 0 south (A), 1 east (B), 2 west (X), 3 north (Y), 4 left shoulder,
  /// 5 right shoulder, 6 back, 7 start, 8 left stick press, 9 right stick press, 10 guide,
  /// 11..14 d-pad up, down, left, right.
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

/// Key from its lower-case name: "a".."z", "0".."9", "escape", "space", "return", "enter",
/// "tab", "backspace", "up", "down", "left", "right", "left shift", "right shift",
/// "left ctrl", "right ctrl", "left alt", "right alt", "f1".."f12", "mouse 0".."mouse 2",
/// "joystick button 0".."joystick button 14". Unknown names give KeyCode::None.
KeyCode KeyCodeFromName(std::string_view name);
/// The name KeyCodeFromName reads back ("escape", "k").
std::string KeyCodeName(KeyCode key);

}  // namespace cc
