#pragma once
// Desktop input through SDL: keyboard, mouse, multi-touch, game controllers (buttons,
// sticks, triggers, and a controller's accelerometer where it has one), and tilt emulation
// so the tilt scheme is playable without a phone. The backend polls SDL's event queue
// itself at the start of each frame; window events go to the handler set with
// SetSdlWindowEventHandler (SdlEvents.h), and closing the window quits the game. Focus,
// minimising and a phone's background events also go to Application::HandleAppEvent,
// which pauses and resumes the app for its components.
//
// Tilt emulation: with no controller accelerometer the device is held upright
// ((0, −1, 0)); J / L roll it left / right and I / M tip it forward / back (K stays free
// for the screenshot key), easing to `maxTiltDegrees` at `tiltDegreesPerSecond` and back
// when let go; the controller's right stick tilts it directly. A controller accelerometer,
// when present, wins. The emulated reading is only sent when it changes, so scripted
// acceleration holds until the player tilts.
#include "platform/input/InputSystem.h"

namespace cc {

struct SdlInputSettings {
  float maxTiltDegrees = 60.0f;
  float tiltDegreesPerSecond = 180.0f;
  /// The device acceleration follows the keys / right stick / controller sensor.
  bool emulateTilt = true;
  KeyCode rollLeft = KeyCode::J, rollRight = KeyCode::L;
  KeyCode tipForward = KeyCode::I, tipBack = KeyCode::M;
};

/// Installs the SDL input system (initialises SDL's events, game controller and sensor
/// parts). Falls back to headless input with one log line when SDL cannot start.
InputSystem* InstallSdlInput(const SdlInputSettings& settings = {});

}  // namespace cc
