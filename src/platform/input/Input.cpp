/*
 * Gives game code free functions for reading input, each passed on to the engine's current
 * InputSystem. The system is looked up on every call, so a missing one yields false, zero or an
 * empty list. Key names and mouse button numbers are first turned into KeyCodes and then take the
 * same path as ordinary keys.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace cc::Input {
namespace {

const InputSystem* Sys() { return InputSystem::Current(); }

// The static list makes each unknown spelling log once per run, even when it is queried every
// frame.
KeyCode Named(const std::string& name) {
  KeyCode k = KeyCodeFromName(name);
  if (k == KeyCode::None) {
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
      reported.push_back(name);
      Log::Error("Input key named '{}' is unknown", name);
    }
  }
  return k;
}

// A static list lets touches() return a reference that stays valid without an input system.
const std::vector<Touch>& NoTouches() {
  static const std::vector<Touch> none;
  return none;
}

}  // namespace

bool GetKey(KeyCode key) { return Sys() && Sys()->Key(key); }
bool GetKeyDown(KeyCode key) { return Sys() && Sys()->KeyDown(key); }
bool GetKeyUp(KeyCode key) { return Sys() && Sys()->KeyUp(key); }
bool GetKey(const std::string& name) { return GetKey(Named(name)); }
bool GetKeyDown(const std::string& name) { return GetKeyDown(Named(name)); }
bool GetKeyUp(const std::string& name) { return GetKeyUp(Named(name)); }
bool anyKey() { return Sys() && Sys()->AnyKey(); }
bool anyKeyDown() { return Sys() && Sys()->AnyKeyDown(); }

// The second argument picks the state: 0 held, 1 went down, 2 went up.
bool GetButton(const std::string& name) { return Sys() && Sys()->Button(name, 0); }
bool GetButtonDown(const std::string& name) { return Sys() && Sys()->Button(name, 1); }
bool GetButtonUp(const std::string& name) { return Sys() && Sys()->Button(name, 2); }
void BindButton(const std::string& name, KeyCode key) {
  if (InputSystem* s = InputSystem::Current()) s->BindButton(name, key);
}

float GetAxis(const std::string& name) { return Sys() ? Sys()->Axis(name, false) : 0.0f; }
float GetAxisRaw(const std::string& name) { return Sys() ? Sys()->Axis(name, true) : 0.0f; }

static KeyCode MouseKey(int button) {
  // Relies on the three mouse KeyCodes being consecutive; button 3 or -1 becomes None.
  return button >= 0 && button <= 2 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button) : KeyCode::None;
}
bool GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
Vec2 mousePosition() { return Sys() ? Sys()->mousePosition() : Vec2{0, 0}; }
Vec2 mouseScrollDelta() { return Sys() ? Sys()->mouseScroll() : Vec2{0, 0}; }
bool mouseOverUI() { return Sys() && Sys()->mouseOverUI(); }

int touchCount() { return static_cast<int>(touches().size()); }
Touch GetTouch(int index) {
  const auto& t = touches();
  // The fallback Touch has finger 0 and phase Began, so use touchCount() to tell whether a touch
  // is real.
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
const std::vector<Touch>& touches() { return Sys() ? Sys()->touches() : NoTouches(); }

Vec3 acceleration() { return Sys() ? Sys()->acceleration() : Vec3{0, 0, 0}; }

}  // namespace cc::Input
