/*
 * Turns scripted player actions into callbacks queued on the current InputSystem, where they act
 * on the same InputSink interface that a device backend feeds. Taps and clicks queue a press for
 * the next frame and a release for the frame after; the other actions queue one change. An input
 * system must be installed first, otherwise the actions log an error and are dropped.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/EventSystem.h"

namespace cc {
namespace {

// Scripted fingers get device ids of their own so they never meet a real touch screen's.
constexpr long long kScriptFingerBase = 0x5C0000000000LL;

// Looks up the input system at the time of the call, so a script need not hold a pointer to it.
void At(int framesAhead, InputSystem::ScriptedEvent event) {
  InputSystem* input = InputSystem::Current();
  if (!input) {
    Log::Error("Scripted input needs an input system: call InstallHeadlessInput() first");
    return;
  }
  input->Schedule(framesAhead, std::move(event));
}

}  // namespace

InputSystem* InstallHeadlessInput() {
  ui::InstallEventSystem();
  Engine& engine = Engine::Get();
  // An input system that is already there is returned with the backend it has, so repeated calls
  // do not add a second one.
  if (InputSystem* input = engine.GetSystem<InputSystem>()) return input;
  return engine.AddSystem(std::make_unique<InputSystem>(), -200);
}

namespace ScriptedInput {

void PressKey(KeyCode key) {
  At(0, [key](InputSink& s) { s.Key(key, true); });
  // The release waits one frame so that the press and the release are seen as edges of two
  // separate frames.
  At(1, [key](InputSink& s) { s.Key(key, false); });
}
void HoldKey(KeyCode key) {
  At(0, [key](InputSink& s) { s.Key(key, true); });
}
void ReleaseKey(KeyCode key) {
  At(0, [key](InputSink& s) { s.Key(key, false); });
}

// The name is resolved now, not when the frame starts, so a later rebinding does not change a
// press already queued.
void PressButton(const std::string& name) {
  InputSystem* input = InputSystem::Current();
  KeyCode key = input ? input->ButtonKey(name) : KeyCode::None;
  if (key == KeyCode::None) {
    Log::Error("Scripted input: no key presses the button {}", name);
    return;
  }
  PressKey(key);
}

void SetAxis(const std::string& name, float value) {
  At(0, [name, value](InputSink& s) { s.Axis(name, value); });
}
void SetAcceleration(Vec3 g) {
  At(0, [g](InputSink& s) { s.Acceleration(g); });
}

void MouseMove(Vec2 position) {
  At(0, [position](InputSink& s) { s.MouseMove(position); });
}
void MouseDown(Vec2 position, int button) {
  At(0, [position, button](InputSink& s) { s.MouseButton(button, true, position); });
}
void MouseUp(Vec2 position, int button) {
  At(0, [position, button](InputSink& s) { s.MouseButton(button, false, position); });
}
void Click(Vec2 position) {
  At(0, [position](InputSink& s) { s.MouseButton(0, true, position); });
  At(1, [position](InputSink& s) { s.MouseButton(0, false, position); });
}
void Scroll(float notches) {
  At(0, [notches](InputSink& s) { s.MouseWheel({0, notches}); });
}

void TouchDown(int finger, Vec2 position) {
  // Finger 2 becomes base + 2. Move and up must pass the same finger number to reach the touch
  // that down began.
  At(0, [finger, position](InputSink& s) { s.TouchDown(kScriptFingerBase + finger, position); });
}
void TouchMove(int finger, Vec2 position) {
  At(0, [finger, position](InputSink& s) { s.TouchMove(kScriptFingerBase + finger, position); });
}
void TouchUp(int finger, Vec2 position) {
  At(0, [finger, position](InputSink& s) { s.TouchUp(kScriptFingerBase + finger, position); });
}
void Tap(int finger, Vec2 position) {
  At(0, [finger, position](InputSink& s) { s.TouchDown(kScriptFingerBase + finger, position); });
  At(1, [finger, position](InputSink& s) { s.TouchUp(kScriptFingerBase + finger, position); });
}

// The position is worked out at the time of the call. True means that the click was queued, not
// that the object has reacted to it.
bool ClickObject(const std::string& objectName) {
  ui::EventSystem* es = ui::EventSystem::Current();
  if (!es || !InputSystem::Current()) {
    Log::Error("Cannot click '{}': no input system is installed", objectName);
    return false;
  }
  GameObject* go = GameObject::Find(objectName);
  if (!go) {
    Log::Error("Cannot click '{}': no active object has that name", objectName);
    return false;
  }
  Vec2 at;
  if (!es->TapPosition(*go, at)) return false;
  Click(at);
  return true;
}

}  // namespace ScriptedInput
}  // namespace cc
