// The SDL backend turns SDL events into input state: events are pushed into SDL's own queue
// (no window or device needed) and read back through the Input facade one frame later.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlEvents.h"
#include "platform/input/SdlInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFactory.h"

namespace cc {
namespace {

// Builds SDL events by hand, pushes them and checks the state Input reports after the next
// Frame(). The static helpers Key, Mouse and Pad each fill one event and hand it to Push, which
// fails the test if SDL does not take it. Events must be pushed before the frame that should show
// them, and several pushed together are handled in the same frame. The window event handler and
// the run state of Application outlive a test, so the destructor resets both.
class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() {
    Log::SetConsole(false);
    Screen::SetSize(1280, 720);
    // Has to be set before SDL starts its video part, which reads it to choose a driver; the dummy
    // one needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    input = InstallSdlInput();
  }
  ~SdlInputTest() override {
    // A handler may hold references to a test's local variables, so it must not stay installed
    // after that test ends.
    SetSdlWindowEventHandler(nullptr);
    // Without this a quit request made by one test would still be set in the next.
    Application::ResetRunState();
  }
  void Frame() { engine.Frame(1 / 60.0f); }
  // SDL copies the event into its queue, so a local one is enough. SDL_PushEvent returns 1 on
  // success, 0 when filtered and a negative number on error.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    Push(e);
  }
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // The number in which is an axis for motion events and a button otherwise; value is used for
  // axes only.
  static void Pad(Uint32 type, int which, Sint16 value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
      // SDL_Event is a union, so only the member that belongs to the type may be filled.
      e.caxis.axis = static_cast<Uint8>(which);
      e.caxis.value = value;
    } else {
      e.cbutton.button = static_cast<Uint8>(which);
    }
    Push(e);
  }
  Engine engine;
  InputSystem* input = nullptr;
};

TEST_F(SdlInputTest, KeysWithRepeatsIgnored) {
  ASSERT_STREQ(input->BackendName(), "sdl");
  Key(SDLK_ESCAPE, true);
  Key(SDLK_k, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown("k"));
  Key(SDLK_ESCAPE, true, true);  // auto-repeat while held is no new press
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  // The repeat sets no new edge, but the key must still count as held.
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Key(SDLK_ESCAPE, false);
  Key(SDLK_AC_BACK, true);  // a phone's back key
  Frame();
  // Both keys lead to Escape, so the release of one and the press of the other appear as two edges
  // of one key.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape) && Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(SdlInputTest, MouseReachesTheUiWithFlippedY) {
  ui::Canvas* canvas = ui::CreateCanvas("HUD");
  int clicks = 0;
  // Top-left corner of the screen in SDL's window coordinates is the top-left here too.
  ui::Button* b = ui::CreateButton("Pause", &canvas->transform(), "", {100, 100}, {-590, 310});
  b->onClick.AddListener([&] { ++clicks; });
  Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
  Frame();
  // SDL counts y from the top and Input from the bottom: 720 - 50 = 670. The button's centre is
  // the same point, 640 - 590 = 50 and 360 + 310 = 670.
  EXPECT_EQ(Input::mousePosition(), (Vec2{50, 670}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::mouseOverUI());
  Mouse(SDL_MOUSEBUTTONUP, 50, 50);
  Frame();
  // The listener has run once the release over the button is handled.
  EXPECT_EQ(clicks, 1);

  // Mouse events that SDL makes up from touches are not counted twice.
  SDL_Event fake{};
  fake.type = SDL_MOUSEBUTTONDOWN;
  fake.button.which = SDL_TOUCH_MOUSEID;
  fake.button.button = SDL_BUTTON_LEFT;
  Push(fake);
  Frame();
  // The real button was released earlier, so a down edge here could only come from the made-up
  // event.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  Push(wheel);
  Frame();
  // The wheel delta keeps SDL's sign and steps, without the tenth scaling of the "Mouse
  // ScrollWheel" axis.
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, -2}));
}

TEST_F(SdlInputTest, TouchesInPixels) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 3;
  e.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window with y down: 0.5 * 1280 = 640 and (1 -
  // 0.25) * 720 = 540.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  Push(e);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{640, 540}));
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // The same event is used again so that the lift carries the ids of the finger that went down.
  e.type = SDL_FINGERUP;
  Push(e);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, ControllerButtonsSticksAndTriggers) {
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y);
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
  // 32767 is the largest axis value and must read as exactly 1; 3000 is about 0.09 of it and reads
  // as 0.
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, 3000);  // inside the dead zone
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Reset Rotation"));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));  // Start pauses like the back key
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
  // 16384 / 32767 is slightly more than a half, hence the wider tolerance.
  EXPECT_NEAR(Input::GetAxis("Right Trigger"), 0.5f, 1e-3f);
  // The stick is centred in the same frame, so the -1 comes from the D-pad alone.
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
}

TEST_F(SdlInputTest, TiltFromKeysStickAndSensor) {
  Frame();
  EXPECT_EQ(Input::acceleration(), (Vec3{0, -1, 0}));  // held upright
  Key(SDLK_l, true);
  for (int i = 0; i < 30; ++i) Frame();  // half a second eases to the 60° limit
  EXPECT_NEAR(Input::acceleration().x, std::sin(60 * kDeg2Rad), 1e-4f);
  Key(SDLK_l, false);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(Input::acceleration().x, 0, 1e-4f);

  // A scripted reading stays until the player tilts again.
  ScriptedInput::SetAcceleration({0.2f, -0.9f, 0.1f});
  Frame();
  Frame();
  // Two frames without tilt input show that the reading is not eased back to upright.
  EXPECT_EQ(Input::acceleration(), (Vec3{0.2f, -0.9f, 0.1f}));

  // SDL reports stick up as negative. The stick sets the full 60° in a single frame, where the key
  // above had to ease.
  Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_RIGHTY, -32767);  // stick pushed up: tip forward
  Frame();
  EXPECT_NEAR(Input::acceleration().z, -std::sin(60 * kDeg2Rad), 1e-4f);

  SDL_Event s{};
  s.type = SDL_CONTROLLERSENSORUPDATE;
  s.csensor.sensor = SDL_SENSOR_ACCEL;
  // SDL gives m/s² and a resting sensor reads +1 g upward, against gravity. Dividing by standard
  // gravity and changing the sign turns -0.5 g into 0.5 on x and 0.866 g into -0.866 on y.
  s.csensor.data[0] = -SDL_STANDARD_GRAVITY * 0.5f;  // rolled right: gravity pulls toward +x
  s.csensor.data[1] = SDL_STANDARD_GRAVITY * 0.866f;
  Push(s);
  Frame();
  // The right stick is still pushed at this point, yet the sensor's values are the ones reported.
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-4f);
  EXPECT_NEAR(Input::acceleration().y, -0.866f, 1e-4f);
}

TEST_F(SdlInputTest, WindowEventsQuitAndFocus) {
  std::vector<Uint32> seen;
  SetSdlWindowEventHandler([&](const SDL_Event& e) { seen.push_back(e.type); });
  Key(SDLK_w, true);
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  Frame();
  // No key-up was pushed for W, so this edge comes from the focus loss.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));  // nothing stays held while away
  EXPECT_FALSE(Application::QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Frame();
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_EQ(Application::ExitCode(), 0);
  // The handler gets the window and quit events in order of arrival, but not the key press.
  // Quitting is passed on even though it also sets the request flag.
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_QUIT}));
}

}  // namespace
}  // namespace cc
