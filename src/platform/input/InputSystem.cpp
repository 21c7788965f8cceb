/*
 * Turns device and scripted events into per-frame key, axis, mouse and touch state, and passes
 * pointer events on to the UI. BeginFrame sets the order: NewFrame clears the one-frame state,
 * scripted events run, the backend is polled, the pending mouse move goes to the UI, and the key
 * axes are smoothed. Scripts and backend use the same sink methods. Held keys and analog values
 * last until changed, while down and up flags last one frame.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"

namespace cc {
namespace {

using ui::EventSystem;

// Axes that exist without key bindings: filled from the mouse or by devices.
bool IsDeviceAxis(const std::string& name) {
  static const char* const kNames[] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel", "Right Stick X",
                                       "Right Stick Y", "Left Trigger", "Right Trigger"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

// The larger magnitude wins with its sign kept: -0.8 beats 0.5. A tie goes to the first argument.
float Stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

InputSystem::InputSystem(std::unique_ptr<InputBackend> b) : backend(std::move(b)) {
  buttons = {
      {"Reset Rotation", {KeyCode::R, KeyCode::JoystickButton3}},
      {"Reset Position", {KeyCode::T, KeyCode::JoystickButton2}},
      {"Submit", {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::JoystickButton0}},
      {"Cancel", {KeyCode::Escape, KeyCode::JoystickButton1}},
      {"Jump", {KeyCode::Space}},
      {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0, KeyCode::JoystickButton0}},
      {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1, KeyCode::JoystickButton1}},
  };
  AxisDef horizontal;
  horizontal.negative = KeyCode::LeftArrow;
  horizontal.positive = KeyCode::RightArrow;
  horizontal.altNegative = KeyCode::A;
  horizontal.altPositive = KeyCode::D;
  AxisDef vertical;
  vertical.negative = KeyCode::DownArrow;
  vertical.positive = KeyCode::UpArrow;
  vertical.altNegative = KeyCode::S;
  vertical.altPositive = KeyCode::W;
  keyAxes = {{"Horizontal", horizontal}, {"Vertical", vertical}};
}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::Current() { return Engine::Exists() ? Engine::Get().GetSystem<InputSystem>() : nullptr; }

void InputSystem::SetBackend(std::unique_ptr<InputBackend> newBackend) { backend = std::move(newBackend); }

// Slot 0 is the next BeginFrame, so framesAhead 2 runs on the third one from now. Negative values
// count as 0.
void InputSystem::Schedule(int framesAhead, ScriptedEvent event) {
  framesAhead = std::max(0, framesAhead);
  while (static_cast<int>(script.size()) <= framesAhead) script.emplace_back();
  script[static_cast<size_t>(framesAhead)].push_back(std::move(event));
}

void InputSystem::NewFrame() {
  down.fill(false);
  up.fill(false);
  mouseDelta = {0, 0};
  scroll = {0, 0};
  // Tested before this frame's events arrive, so the flag still reads true in the frame where the
  // button is released and clears in the next.
  if (!held[Index(KeyCode::Mouse0)]) mousePressOnUI = false;
  // Finished touches stay visible for one frame and are dropped here. Walking backwards keeps the
  // unvisited indices valid, and both lists must lose the same index because touchDevice[i]
  // belongs to touchList[i].
  for (size_t i = touchList.size(); i-- > 0;) {
    Touch& t = touchList[i];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      touchList.erase(touchList.begin() + static_cast<long>(i));
      touchDevice.erase(touchDevice.begin() + static_cast<long>(i));
      continue;
    }
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

void InputSystem::BeginFrame() {
  NewFrame();
  if (!script.empty()) {
    // The slot is moved out and popped before it runs, so an event may call Schedule itself; its
    // framesAhead 0 then means the next frame.
    std::vector<ScriptedEvent> events = std::move(script.front());
    script.pop_front();
    for (auto& e : events) e(*this);
  }
  if (backend) backend->Poll(*this);
  FlushMouseMove();
  // Unscaled time keeps the axes responding while the game is paused or slowed.
  UpdateAxes(Time::unscaledDeltaTime());
}

void InputSystem::UpdateAxes(float dt) {
  for (auto& [name, a] : keyAxes) {
    // Opposite keys held together cancel to 0, and the axis then falls back at the gravity rate.
    float target = 0;
    if (held[Index(a.positive)] || held[Index(a.altPositive)]) target += 1;
    if (held[Index(a.negative)] || held[Index(a.altNegative)]) target -= 1;
    if (target != 0) {
      // Pressing the other way snaps through zero at once, as keyboard players expect.
      if (a.snap && a.smoothed != 0 && Sign(target) != Sign(a.smoothed)) a.smoothed = 0;
      // With a sensitivity of 3 and a 0.02 s frame, the step is 0.06.
      a.smoothed = MoveTowards(a.smoothed, target, a.sensitivity * dt);
    } else {
      a.smoothed = MoveTowards(a.smoothed, 0, a.gravity * dt);
    }
  }
}

// Slot 0 is skipped because Key never sets it.
bool InputSystem::AnyKey() const { return std::any_of(held.begin() + 1, held.end(), [](bool b) { return b; }); }
bool InputSystem::AnyKeyDown() const { return std::any_of(down.begin() + 1, down.end(), [](bool b) { return b; }); }

bool InputSystem::Button(const std::string& name, int edge) const {
  auto it = buttons.find(name);
  if (it == buttons.end()) {
    // Axis uses this same list, so a name is reported once across both kinds of lookup.
    if (std::find(reportedUnknown.begin(), reportedUnknown.end(), name) == reportedUnknown.end()) {
      reportedUnknown.push_back(name);
      Log::Error("Input button {} is not set up", name);
    }
    return false;
  }
  for (KeyCode k : it->second) {
    int i = Index(k);
    if ((edge == 0 && held[i]) || (edge == 1 && down[i]) || (edge == 2 && up[i])) return true;
  }
  return false;
}

void InputSystem::BindButton(const std::string& name, KeyCode key) {
  auto& keys = buttons[name];
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

KeyCode InputSystem::ButtonKey(const std::string& name) const {
  auto it = buttons.find(name);
  return it == buttons.end() || it->second.empty() ? KeyCode::None : it->second.front();
}

float InputSystem::Axis(const std::string& name, bool raw) const {
  bool known = false;
  float keyValue = 0, deviceValue = 0;
  if (auto it = keyAxes.find(name); it != keyAxes.end()) {
    known = true;
    const AxisDef& a = it->second;
    if (raw) {
      if (held[Index(a.positive)] || held[Index(a.altPositive)]) keyValue += 1;
      if (held[Index(a.negative)] || held[Index(a.altNegative)]) keyValue -= 1;
    } else {
      keyValue = a.smoothed;
    }
  }
  // A 25 pixel move reads as 2.5.
  if (name == "Mouse X") deviceValue = mouseDelta.x * 0.1f;
  if (name == "Mouse Y") deviceValue = mouseDelta.y * 0.1f;
  if (name == "Mouse ScrollWheel") deviceValue = scroll.y * 0.1f;
  known = known || IsDeviceAxis(name);
  // A name that a device has reported becomes a known axis even if it is not in the built-in
  // lists.
  if (auto it = analog.find(name); it != analog.end()) {
    known = true;
    deviceValue = Stronger(deviceValue, it->second);
  }
  if (!known) {
    if (std::find(reportedUnknown.begin(), reportedUnknown.end(), name) == reportedUnknown.end()) {
      reportedUnknown.push_back(name);
      Log::Error("Input axis {} is not set up", name);
    }
    return 0;
  }
  return Stronger(keyValue, deviceValue);
}

// Only real changes set a flag, so repeated downs do nothing. A press and release within one frame
// leaves both down and up true with held false, so a quick tap is still seen.
void InputSystem::Key(KeyCode key, bool isDown) {
  int i = Index(key);
  if (i == 0) return;
  if (isDown) {
    if (!held[i]) {
      held[i] = true;
      down[i] = true;
    }
  } else if (held[i]) {
    held[i] = false;
    up[i] = true;
  }
}

void InputSystem::FlushMouseMove() {
  if (!mouseMovePending) return;
  // Many moves in a frame reach the UI as one, at the last position. The flag is cleared before
  // the call, so a nested flush does not send it again.
  mouseMovePending = false;
  if (EventSystem* es = EventSystem::Current()) es->PointerMove(ui::kMousePointerId, mousePos);
}

void InputSystem::MouseButton(int button, bool isDown, Vec2 position) {
  if (button < 0 || button > 2) return;
  // The UI must get the pointer's new position before the press or release that happens there.
  if (position != mousePos) MouseMove(position);
  FlushMouseMove();
  KeyCode key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
  // Read before Key changes it; a repeated down or a stray up is then kept from the UI.
  bool wasHeld = held[Index(key)];
  Key(key, isDown);
  // Only the left button works the UI; the UI sees it before the game's Update does.
  if (button != 0 || wasHeld == isDown) return;
  EventSystem* es = EventSystem::Current();
  if (isDown)
    mousePressOnUI = es && es->PointerDown(ui::kMousePointerId, position);
  else if (es)
    es->PointerUp(ui::kMousePointerId, position);
}

void InputSystem::MouseMove(Vec2 position) {
  // Moves add up over the frame: 100 to 110 to 105 gives 5.
  mouseDelta += position - mousePos;
  mousePos = position;
  mouseMovePending = true;
}

void InputSystem::MouseWheel(Vec2 notches) { scroll += notches; }

// Skips finished touches, so a device id reused in the same frame starts a new touch. The returned
// pointer is valid only until touchList changes.
Touch* InputSystem::FindTouch(long long deviceFinger) {
  for (size_t i = 0; i < touchList.size(); ++i)
    if (touchDevice[i] == deviceFinger && touchList[i].phase != TouchPhase::Ended &&
        touchList[i].phase != TouchPhase::Canceled)
      return &touchList[i];
  return nullptr;
}

void InputSystem::TouchDown(long long deviceFinger, Vec2 position) {
  // A second down for a live finger counts as a move, so one finger never holds two live entries.
  if (FindTouch(deviceFinger)) {
    TouchMove(deviceFinger, position);
    return;
  }
  // Finished touches still in the list keep their ids for this frame: with 0 and 2 taken, the new
  // finger gets 1.
  int id = 0;
  while (std::any_of(touchList.begin(), touchList.end(), [&](const Touch& t) { return t.fingerId == id; })) ++id;
  Touch t;
  t.fingerId = id;
  t.position = position;
  t.phase = TouchPhase::Began;
  touchList.push_back(t);
  touchDevice.push_back(deviceFinger);
  EventSystem* es = EventSystem::Current();
  bool onUI = es && es->PointerDown(id, position);
  // The UI handler may have ended the frame's touches; look the touch up again.
  for (size_t i = 0; i < touchList.size(); ++i)
    if (touchDevice[i] == deviceFinger && touchList[i].fingerId == id) touchList[i].overUI = onUI;
}

void InputSystem::TouchMove(long long deviceFinger, Vec2 position) {
  Touch* t = FindTouch(deviceFinger);
  if (!t) return;
  t->deltaPosition += position - t->position;
  t->position = position;
  // Began is kept for the whole first frame, so a finger that lands and moves at once is still
  // seen as new.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  // Copied out because the UI handler may change touchList and leave t dangling.
  int id = t->fingerId;
  if (EventSystem* es = EventSystem::Current()) es->PointerMove(id, position);
}

void InputSystem::TouchUp(long long deviceFinger, Vec2 position) {
  Touch* t = FindTouch(deviceFinger);
  if (!t) return;
  if (position != t->position) {
    t->deltaPosition += position - t->position;
    t->position = position;
  }
  t->phase = TouchPhase::Ended;
  int id = t->fingerId;
  if (EventSystem* es = EventSystem::Current()) es->PointerUp(id, position);
}

void InputSystem::TouchCancel(long long deviceFinger) {
  Touch* t = FindTouch(deviceFinger);
  if (!t) return;
  t->phase = TouchPhase::Canceled;
  int id = t->fingerId;
  if (EventSystem* es = EventSystem::Current()) es->PointerCancel(id);
}

void InputSystem::Axis(const std::string& name, float value) {
  // Stronger would let a NaN through, since comparisons with it are false.
  if (std::isnan(value)) value = 0;
  analog[name] = value;
}

void InputSystem::Acceleration(Vec3 g) {
  // One bad component rejects the whole reading and the last good one stays.
  if (std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z)) accel = g;
}

void InputSystem::ReleaseAll() {
  EventSystem* es = EventSystem::Current();
  // Must come before the loop below, which clears held. The UI gets a cancel here, not a
  // PointerUp.
  if (held[Index(KeyCode::Mouse0)] && es) es->PointerCancel(ui::kMousePointerId);
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (held[static_cast<size_t>(i)]) Key(static_cast<KeyCode>(i), false);
  // Collected first because each TouchCancel calls the UI, which may change the touch lists during
  // the walk.
  std::vector<long long> devices;
  for (size_t i = 0; i < touchList.size(); ++i)
    if (touchList[i].phase != TouchPhase::Ended && touchList[i].phase != TouchPhase::Canceled)
      devices.push_back(touchDevice[i]);
  for (long long d : devices) TouchCancel(d);
  // Values are zeroed rather than erased, so the axis names stay known.
  for (auto& [name, v] : analog) v = 0;
}

}  // namespace cc
