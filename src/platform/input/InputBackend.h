#pragma once
// Where input comes from: a backend turns its device's events into calls on the sink at
// the start of each frame. The same sink takes the scripted input of tests.
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/math/Math.h"

namespace cc {

/// Receives one frame's raw events, in the order they happened.
class InputSink {
 public:
  virtual ~InputSink() = default;
  /// A key, mouse or controller button went down (`down`) or up. Repeats are ignored.
  virtual void Key(KeyCode key, bool down) = 0;
  /// Mouse button 0..2 at `position` (pixels, bottom-left origin).
  virtual void MouseButton(int button, bool down, Vec2 position) = 0;
  virtual void MouseMove(Vec2 position) = 0;
  /// Wheel notches.
  virtual void MouseWheel(Vec2 notches) = 0;
  /// `deviceFinger` is the device's own finger id; the sink assigns small finger ids.
  virtual void TouchDown(long long deviceFinger, Vec2 position) = 0;
  virtual void TouchMove(long long deviceFinger, Vec2 position) = 0;
  virtual void TouchUp(long long deviceFinger, Vec2 position) = 0;
  virtual void TouchCancel(long long deviceFinger) = 0;
  /// An analog axis of a device ("Horizontal", "Right Trigger"...), raw, kept until changed.
  virtual void Axis(const std::string& name, float value) = 0;
  /// Device acceleration in g, kept until changed.
  virtual void Acceleration(Vec3 g) = 0;
  /// Every pointer and key is released (window lost focus).
  virtual void ReleaseAll() = 0;
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  /// Called once at the start of each frame: deliver what happened since the last call.
  virtual void Poll(InputSink& sink) = 0;
  virtual const char* Name() const = 0;
};

}  // namespace cc
