// Desktop input from SDL's event queue. See SdlInput.h for what maps to what.
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <cmath>
#include <map>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlEvents.h"
#include "platform/ui/EventSystem.h"

namespace cc {
namespace {

// The function-local static is built on first use, so a handler can be set before a backend exists
// and regardless of the order in which static objects are initialised.
std::function<void(const SDL_Event&)>& WindowHandler() {
  static std::function<void(const SDL_Event&)> handler;
  return handler;
}

// Works on SDL's layout-dependent keycodes, not on physical scancodes. Both sides of each range
// below must stay contiguous; keys without a match give None.
KeyCode FromKeycode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  // SDL places keypad 0 after keypad 9, so the range starts at 1 and 0 has its own case in the
  // switch.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back key is the escape key
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    default: return KeyCode::None;
  }
}

KeyCode FromControllerButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::JoystickButton0;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::JoystickButton1;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::JoystickButton2;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::JoystickButton3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::JoystickButton4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::JoystickButton5;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::JoystickButton6;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::JoystickButton7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return KeyCode::JoystickButton8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return KeyCode::JoystickButton9;
    case SDL_CONTROLLER_BUTTON_GUIDE: return KeyCode::JoystickButton10;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::JoystickButton11;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::JoystickButton12;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::JoystickButton13;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::JoystickButton14;
    default: return KeyCode::None;
  }
}

// Stick dead zone: a resting stick reads a few percent off centre.
constexpr float kDeadZone = 0.19f;
// Maps a raw axis to -1..1 with the dead zone cut out. The rest is stretched so that the output
// starts from 0 at the edge instead of jumping to 0.19: a raw value of 16384 is about 0.5 and
// gives (0.5 - 0.19) / 0.81, about 0.38.
float Stick(Sint16 raw) {
  // The negative end reaches -32768, which would come out slightly below -1 without the clamp.
  float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  float a = std::fabs(v);
  if (a < kDeadZone) return 0;
  return std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}

// Drains SDL's queue once per Poll and turns each event into sink calls, application events or a
// call to the window handler. It keeps only what outlives a single event: open devices, stick and
// d-pad positions, and the tilt state. It owns the device handles and the SDL subsystems passed to
// it.
class SdlInputBackend : public InputBackend {
 public:
  // Opens the controllers that are already plugged in. SDL may announce the same ones again as
  // added devices, which Open recognises by their instance id.
  SdlInputBackend(const SdlInputSettings& s, Uint32 subsystems) : settings(s), initialised(subsystems) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i)) Open(i);
    // A phone's own accelerometer (SDL sensor); a controller's is taken when there is none.
    for (int i = 0; i < SDL_NumSensors() && !deviceSensor; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) deviceSensor = SDL_SensorOpen(i);
    if (deviceSensor) Log::Info("tilt sensor: {}", SDL_SensorGetName(deviceSensor) ? SDL_SensorGetName(deviceSensor) : "accelerometer");
  }
  // Devices are closed before their subsystems shut down. SDL counts subsystem starts, so only the
  // flags this backend was given are handed back.
  ~SdlInputBackend() override {
    if (deviceSensor) SDL_SensorClose(deviceSensor);
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
    if (initialised) SDL_QuitSubSystem(initialised);
  }
  const char* Name() const override { return "sdl"; }

  void Poll(InputSink& sink) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, sink);
    // Runs after the queue is empty, so the tilt is computed once per frame from the latest stick,
    // key and sensor state.
    if (settings.emulateTilt) Tilt(sink);
  }

 private:
  // Holds an open controller handle, which Close or the destructor releases. hasAccel is true only
  // if the sensor was also switched on successfully.
  struct Pad {
    SDL_GameController* controller = nullptr;
    bool hasAccel = false;
  };

  // Window coordinates (top-left origin, points) to screen pixels (bottom-left origin).
  static Vec2 ToScreen(Uint32 windowId, float x, float y) {
    // The screen size is the fallback when the window id is unknown, which makes both scales 1.
    // With an 800x600 window on a 1600x1200 screen, the point (100, 50) becomes (200, 1200 - 100)
    // = (200, 1100).
    int w = Screen::width(), h = Screen::height();
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    float sx = w > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(w) : 1.0f;
    float sy = h > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(h) : 1.0f;
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
  }
  // Finger ids belong to a touch device, so the device id is mixed in. Down, move and up of one
  // finger give the same key, which is how the sink can match them.
  static long long FingerKey(const SDL_TouchFingerEvent& f) {
    return static_cast<long long>(f.touchId) * 1000003LL + static_cast<long long>(f.fingerId);
  }
  // SDL gives touch positions as fractions of the window with the origin at the top. On an 800x600
  // screen, (0.25, 0.25) becomes (200, 450).
  static Vec2 FingerPos(const SDL_TouchFingerEvent& f) {
    return {f.x * static_cast<float>(Screen::width()), (1.0f - f.y) * static_cast<float>(Screen::height())};
  }

  // Takes a device index, which can change as devices come and go, and stores the controller under
  // its instance id, which stays the same while it is connected.
  void Open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts repeated opens of one controller, so the extra open has to be balanced by a close
    // here; the entry in pads keeps its own.
    if (pads.count(id)) {
      SDL_GameControllerClose(c);
      return;
    }
    Pad pad;
    pad.controller = c;
    // Controller sensors send no updates until they are enabled; a return value of 0 means
    // success.
    if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL))
      pad.hasAccel = SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
    pads[id] = pad;
    const char* name = SDL_GameControllerName(c);
    Log::Info("controller connected: {}{}", name ? name : "unnamed", pad.hasAccel ? " (with tilt sensor)" : "");
  }

  // Takes an instance id and ignores ids that are not open. The device can no longer send its own
  // releases, so they are made up here.
  void Close(SDL_JoystickID id, InputSink& sink) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second.controller);
    pads.erase(it);
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) sink.Key(FromControllerButton(b), false);
    for (const char* axis : {"Horizontal", "Vertical", "Right Stick X", "Right Stick Y", "Left Trigger", "Right Trigger"})
      sink.Axis(axis, 0);
    rightStick = {0, 0};
    dpad[0] = dpad[1] = dpad[2] = dpad[3] = false;
    // Gives the tilt back to the right stick and the keys until another sensor reading arrives.
    sensorActive = false;
    Log::Info("controller disconnected");
  }

  void PadAxes(InputSink& sink) {
    // The d-pad counts as a full stick push when the stick rests.
    float x = leftStick.x, y = leftStick.y;
    // Comparing with exactly 0 works because Stick returns 0 inside the dead zone. D-pad right
    // alone gives 1, and left and right together cancel to 0. The two axes are decided separately.
    if (x == 0) x = (dpad[3] ? 1.0f : 0.0f) - (dpad[2] ? 1.0f : 0.0f);
    if (y == 0) y = (dpad[0] ? 1.0f : 0.0f) - (dpad[1] ? 1.0f : 0.0f);
    sink.Axis("Horizontal", x);
    sink.Axis("Vertical", y);
  }

  // Input events go to the sink; window, quit and background events are handled here and then
  // forwarded, because the window handler needs to see them as well. Types without a case are only
  // forwarded.
  void Handle(const SDL_Event& e, InputSink& sink) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit(0);
        Forward(e);
        return;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Keys let go while another window has focus would stay held forever.
          sink.ReleaseAll();
          // These flags mirror held keys outside the sink, so ReleaseAll does not reach them; left
          // set, they would keep tilting after the focus is gone.
          for (bool& k : tiltKeys) k = false;
        }
        WindowLifecycle(e.window.event);
        Forward(e);
        return;
      case SDL_APP_WILLENTERBACKGROUND:
        Application::HandleAppEvent(Application::AppEvent::EnteredBackground);
        Forward(e);
        return;
      case SDL_APP_DIDENTERFOREGROUND:
        Application::HandleAppEvent(Application::AppEvent::EnteredForeground);
        Forward(e);
        return;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // SDL repeats the key-down event while a key is held; only real changes may reach the sink
        // and the tilt flags.
        if (e.key.repeat) return;
        bool down = e.type == SDL_KEYDOWN;
        KeyCode k = FromKeycode(e.key.keysym.sym);
        // Tilt keys are recorded here and still delivered as ordinary keys below.
        if (k == settings.rollLeft) tiltKeys[0] = down;
        if (k == settings.rollRight) tiltKeys[1] = down;
        if (k == settings.tipForward) tiltKeys[2] = down;
        if (k == settings.tipBack) tiltKeys[3] = down;
        sink.Key(k, down);
        return;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the touch events carry it
        // SDL numbers the buttons left, middle, right, while KeyCode uses left, right, middle.
        // Extra side buttons give -1 and are dropped.
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b < 0) return;
        sink.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                         ToScreen(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        sink.MouseMove(ToScreen(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // With a flipped ("natural") wheel direction SDL reports the opposite sign, and
        // multiplying by -1 undoes it.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        sink.MouseWheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
        return;
      }
      case SDL_FINGERDOWN: sink.TouchDown(FingerKey(e.tfinger), FingerPos(e.tfinger)); return;
      case SDL_FINGERMOTION: sink.TouchMove(FingerKey(e.tfinger), FingerPos(e.tfinger)); return;
      case SDL_FINGERUP: sink.TouchUp(FingerKey(e.tfinger), FingerPos(e.tfinger)); return;
      // The field which is a device index when a controller is added but an instance id when one
      // is removed, matching what Open and Close each expect.
      case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return;
      case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which, sink); return;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        int b = e.cbutton.button;
        sink.Key(FromControllerButton(b), down);
        // Start pauses, as the escape / back key does.
        if (b == SDL_CONTROLLER_BUTTON_START) sink.Key(KeyCode::Escape, down);
        // SDL's four d-pad constants are consecutive in the order up, down, left, right, the same
        // order as dpad, so d-pad left lands in element 2.
        if (b >= SDL_CONTROLLER_BUTTON_DPAD_UP && b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
          dpad[b - SDL_CONTROLLER_BUTTON_DPAD_UP] = down;
          PadAxes(sink);
        }
        return;
      }
      case SDL_CONTROLLERAXISMOTION: {
        Sint16 raw = e.caxis.value;
        switch (e.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX: leftStick.x = Stick(raw); PadAxes(sink); break;
          case SDL_CONTROLLER_AXIS_LEFTY: leftStick.y = -Stick(raw); PadAxes(sink); break;  // up is positive
          case SDL_CONTROLLER_AXIS_RIGHTX:
            // The value is kept as well as sent, because Tilt reads the right stick on every poll
            // that has no sensor to use.
            rightStick.x = Stick(raw);
            sink.Axis("Right Stick X", rightStick.x);
            break;
          case SDL_CONTROLLER_AXIS_RIGHTY:
            rightStick.y = -Stick(raw);
            sink.Axis("Right Stick Y", rightStick.y);
            break;
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Triggers rest at 0 and have no negative half, so they skip Stick and its dead zone:
            // 0..32767 becomes 0..1.
            sink.Axis("Left Trigger", std::max(0.0f, static_cast<float>(raw) / 32767.0f));
            break;
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            sink.Axis("Right Trigger", std::max(0.0f, static_cast<float>(raw) / 32767.0f));
            break;
          default: break;
        }
        return;
      }
      case SDL_SENSORUPDATE:
        // Only the accelerometer opened by the constructor counts; updates from other sensors are
        // ignored.
        if (deviceSensor && e.sensor.which == SDL_SensorGetInstanceID(deviceSensor)) {
          // Same convention as a controller's sensor below: the push against gravity, m/s².
          sensor = Vec3{-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]} / SDL_STANDARD_GRAVITY;
          sensorActive = true;
        }
        return;
      case SDL_CONTROLLERSENSORUPDATE:
        if (deviceSensor) return;  // the phone's own sensor drives the tilt
        // Gyroscope readings arrive through the same event type and must not be taken for
        // acceleration. A reading of (0, 9.8, 0) is stored as about (0, -1, 0).
        if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
          // The sensor reads the push against gravity in m/s²; the game wants gravity's
          // pull in g. A controller held flat reads like a phone held upright.
          sensor = Vec3{-e.csensor.data[0], -e.csensor.data[1], -e.csensor.data[2]} / SDL_STANDARD_GRAVITY;
          sensorActive = true;
        }
        return;
      default:
        Forward(e);
        return;
    }
  }

  // Focus and minimising pause the app for its components (Application::HandleAppEvent
  // turns the reasons into one pause / resume). A minimised window that comes back
  // maximised reports MAXIMIZED rather than RESTORED; hidden and shown pair the same way.
  static void WindowLifecycle(Uint8 event) {
    using Application::AppEvent;
    switch (event) {
      case SDL_WINDOWEVENT_FOCUS_LOST: Application::HandleAppEvent(AppEvent::FocusLost); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: Application::HandleAppEvent(AppEvent::FocusGained); break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: Application::HandleAppEvent(AppEvent::Minimized); break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN: Application::HandleAppEvent(AppEvent::Restored); break;
      default: break;
    }
  }

  static void Forward(const SDL_Event& e) {
    // Calling an empty std::function throws, so the handler is tested first; without one the event
    // is dropped.
    if (auto& handler = WindowHandler()) handler(e);
  }

  // Passes the tilt on only when it changes, apart from the first call, which always sends. An
  // acceleration set by a script therefore stands while the emulated tilt is at rest.
  void Send(InputSink& sink, Vec3 g) {
    if (sentTilt && g == lastTilt) return;
    sentTilt = true;
    lastTilt = g;
    sink.Acceleration(g);
  }

  // Picks one source per call: a sensor once it has reported, else the right stick if it is off
  // centre, else the tilt keys.
  void Tilt(InputSink& sink) {
    if (sensorActive) {
      Send(sink, sensor);
      return;
    }
    float max = settings.maxTiltDegrees;
    float dt = Time::unscaledDeltaTime();
    if (rightStick.x != 0 || rightStick.y != 0) {
      // The stick sets the angles directly. They stay stored in roll and pitch, so after the stick
      // is let go the key branch eases back from there to level.
      roll = rightStick.x * max;
      pitch = rightStick.y * max;
    } else {
      // Opposite keys cancel to level. The angle approaches its target at a limited rate: at 60
      // degrees per second, a frame of 0.02 s moves it by at most 1.2 degrees.
      float wantRoll = ((tiltKeys[1] ? 1.0f : 0.0f) - (tiltKeys[0] ? 1.0f : 0.0f)) * max;
      float wantPitch = ((tiltKeys[2] ? 1.0f : 0.0f) - (tiltKeys[3] ? 1.0f : 0.0f)) * max;
      roll = MoveTowards(roll, wantRoll, settings.tiltDegreesPerSecond * dt);
      pitch = MoveTowards(pitch, wantPitch, settings.tiltDegreesPerSecond * dt);
    }
    // Gravity in the device's axes for a phone held upright, rolled like a steering wheel
    // and tipped forward (top away from the player).
    float r = roll * kDeg2Rad, p = pitch * kDeg2Rad;
    // The vector has length 1 for all angles. Level gives (0, -1, 0), a roll of 30 degrees gives
    // about (0.5, -0.87, 0), and a pitch of 90 degrees alone gives (0, 0, -1).
    Send(sink, {std::sin(r), -std::cos(r) * std::cos(p), -std::cos(r) * std::sin(p)});
  }

  // A copy taken at construction, so later changes to the caller's settings have no effect here.
  SdlInputSettings settings;
  Uint32 initialised;
  std::map<SDL_JoystickID, Pad> pads;
  Vec2 leftStick{0, 0}, rightStick{0, 0};
  bool dpad[4] = {false, false, false, false};  // up, down, left, right
  bool tiltKeys[4] = {false, false, false, false};  // roll left, right, tip forward, back
  // Marks that lastTilt holds a value already sent; before that, its zeros must not be compared
  // with a new tilt.
  bool sentTilt = false;
  Vec3 lastTilt{0, 0, 0};
  // Emulated angles in degrees, carried from poll to poll so that the keys can move them
  // gradually.
  float roll = 0, pitch = 0;
  // Latest sensor reading as gravity's pull in g. Tilt uses it only while sensorActive is set.
  Vec3 sensor{0, -1, 0};
  bool sensorActive = false;
  // Null when no accelerometer was opened; otherwise it takes precedence over the controllers'
  // sensors.
  SDL_Sensor* deviceSensor = nullptr;
};

}  // namespace

void SetSdlWindowEventHandler(std::function<void(const SDL_Event&)> handler) { WindowHandler() = std::move(handler); }

// Builds on the headless setup, so scripted input works alongside the devices. The input system is
// returned even if SDL fails to start, in which case its backend is left as it was.
InputSystem* InstallSdlInput(const SdlInputSettings& settings) {
  InputSystem* input = InstallHeadlessInput();
  Uint32 wanted = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
  Uint32 got = 0;
  if (SDL_InitSubSystem(wanted) == 0) {
    got = wanted;
  } else if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    Log::Info("Controllers are not available: {}", SDL_GetError());
    got = SDL_INIT_EVENTS;
  } else {
    Log::Error("SDL input could not start ({}); only scripted input works", SDL_GetError());
    return input;
  }
  // The backend is created after SDL has started because its constructor lists the devices. It
  // receives the flags that really started, so that it shuts down just those.
  input->SetBackend(std::make_unique<SdlInputBackend>(settings, got));
  return input;
}

}  // namespace cc
