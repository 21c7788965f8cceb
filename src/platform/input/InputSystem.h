#pragma once
// The input state of the running engine. At the start of each frame it ends the previous
// frame's edges (keys down / up this frame, touch phases, mouse movement), applies the
// scripted input, lets the backend deliver its events, and hands pointer presses to the UI
// event system before the game's Update sees them.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"

namespace cc {

class InputSystem : public EngineSystem, public InputSink {
 public:
  explicit InputSystem(std::unique_ptr<InputBackend> backend = nullptr);
  ~InputSystem() override;

  /// The running engine's input, or null.
  static InputSystem* Current();

  void BeginFrame() override;
  /// Replaces the device backend (null: scripted input only).
  void SetBackend(std::unique_ptr<InputBackend> newBackend);

  const char* BackendName() const { return backend ? backend->Name() : "scripted"; }

  // State read by the Input facade.
  bool Key(KeyCode key) const { return held[Index(key)]; }
  bool KeyDown(KeyCode key) const { return down[Index(key)]; }
  bool KeyUp(KeyCode key) const { return up[Index(key)]; }
  bool AnyKey() const;
  bool AnyKeyDown() const;
  bool Button(const std::string& name, int edge) const;  // edge: 0 held, 1 down, 2 up
  float Axis(const std::string& name, bool raw) const;
  void BindButton(const std::string& name, KeyCode key);
  /// The first key bound to a named button, or KeyCode::None.
  KeyCode ButtonKey(const std::string& name) const;
  Vec2 mousePosition() const { return mousePos; }
  Vec2 mouseScroll() const { return scroll; }
  bool mouseOverUI() const { return mousePressOnUI; }
  const std::vector<Touch>& touches() const { return touchList; }
  Vec3 acceleration() const { return accel; }

  // Scripted input: events for the coming frames (see ScriptedInput).
  using ScriptedEvent = std::function<void(InputSink&)>;
  /// Runs `event` at the start of the frame `framesAhead` frames from now (0 = next frame).
  void Schedule(int framesAhead, ScriptedEvent event);

  // InputSink.
  void Key(KeyCode key, bool down) override;
  void MouseButton(int button, bool down, Vec2 position) override;
  void MouseMove(Vec2 position) override;
  void MouseWheel(Vec2 notches) override;
  void TouchDown(long long deviceFinger, Vec2 position) override;
  void TouchMove(long long deviceFinger, Vec2 position) override;
  void TouchUp(long long deviceFinger, Vec2 position) override;
  void TouchCancel(long long deviceFinger) override;
  void Axis(const std::string& name, float value) override;
  void Acceleration(Vec3 g) override;
  void ReleaseAll() override;

 private:
  struct AxisDef {
    KeyCode negative = KeyCode::None, positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
    float sensitivity = 3, gravity = 3, deadZone = 0.19f;
    bool snap = true;
    float smoothed = 0;  // keyboard part after smoothing
  };
  static int Index(KeyCode key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeyCodeCount ? i : 0;
  }
  void NewFrame();
  void UpdateAxes(float dt);
  void FlushMouseMove();
  Touch* FindTouch(long long deviceFinger);

  std::unique_ptr<InputBackend> backend;
  std::array<bool, kKeyCodeCount> held{}, down{}, up{};
  std::map<std::string, std::vector<KeyCode>> buttons;
  std::map<std::string, AxisDef> keyAxes;
  std::map<std::string, float> analog;  // raw device / scripted axes
  Vec2 mousePos{0, 0}, mouseDelta{0, 0}, scroll{0, 0};
  bool mouseMovePending = false;
  bool mousePressOnUI = false;
  std::vector<Touch> touchList;
  std::vector<long long> touchDevice;  // device finger of touchList[i]
  Vec3 accel{0, 0, 0};
  std::deque<std::vector<ScriptedEvent>> script;
  mutable std::vector<std::string> reportedUnknown;
};

}  // namespace cc
