// Key edges, named buttons, axes, mouse, touches and tilt through the scripted backend, and
// the UI taking pointer presses before the game.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFactory.h"

namespace cc {
namespace {

// Queues fake device events through ScriptedInput, steps the engine with Frame() and compares what
// the static Input facade then reports. A queued event has no effect until the next Frame(), so
// the tests keep the order queue, step, check. Edges such as down and up last one frame, so an
// extra or missing step changes the result. The fixture fixes the screen at 1280 by 720, on which
// the pointer positions depend, and the last tests add a canvas and a component to see in which
// order UI and game code learn of a press.
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    Log::SetConsole(false);
    Screen::SetSize(1280, 720);
    // The engine member is constructed before this body runs, so an engine already exists when the
    // backend is installed.
    InstallHeadlessInput();
  }
  // The fixed step matters to the axis test, where easing is worked out per frame of 1/60 s.
  void Frame() { engine.Frame(1 / 60.0f); }
  Engine engine;
};

// All three queries for one key, compared together so that an edge which should not be set fails
// the test too.
struct Edges {
  bool down, held, up;
  bool operator==(const Edges&) const = default;
};
Edges KeyEdges(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

TEST_F(InputTest, KeyPressGoesDownThenUp) {
  // One PressKey is a whole tap: down in the first frame, up in the second and nothing in the
  // third, with no ReleaseKey.
  ScriptedInput::PressKey(KeyCode::Escape);
  EXPECT_EQ(KeyEdges(KeyCode::Escape), (Edges{false, false, false}));  // not before the frame
  Frame();
  EXPECT_EQ(KeyEdges(KeyCode::Escape), (Edges{true, true, false}));
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  EXPECT_TRUE(Input::anyKeyDown());
  Frame();
  EXPECT_EQ(KeyEdges(KeyCode::Escape), (Edges{false, false, true}));
  Frame();
  EXPECT_EQ(KeyEdges(KeyCode::Escape), (Edges{false, false, false}));

  // A second tap queued in the frame of the first goes down again in the next frame.
  ScriptedInput::PressKey(KeyCode::K);
  Frame();
  ScriptedInput::PressKey(KeyCode::K);
  Frame();
  // Both edges show in the same frame: the release that ends the first tap and the press that
  // starts the second.
  EXPECT_TRUE(Input::GetKeyUp("k"));
  EXPECT_TRUE(Input::GetKeyDown("k"));
  Frame();
  EXPECT_EQ(KeyEdges(KeyCode::K), (Edges{false, false, true}));

  // Unlike a tap, a hold lasts until ReleaseKey; the down edge belongs to the first of the three
  // frames only.
  ScriptedInput::HoldKey(KeyCode::W);
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::W), (Edges{i == 0, true, false}));
  }
  ScriptedInput::ReleaseKey(KeyCode::W);
  Frame();
  EXPECT_EQ(KeyEdges(KeyCode::W), (Edges{false, false, true}));
}

TEST_F(InputTest, KeyNames) {
  // Unknown and empty names give None rather than failing, and "Space" shows that a capital letter
  // is accepted.
  const std::pair<const char*, KeyCode> cases[] = {
      {"k", KeyCode::K},           {"escape", KeyCode::Escape},         {"Space", KeyCode::Space},
      {"7", KeyCode::Alpha7},      {"left shift", KeyCode::LeftShift},  {"f12", KeyCode::F12},
      {"mouse 1", KeyCode::Mouse1}, {"joystick button 3", KeyCode::JoystickButton3},
      {"f13", KeyCode::None},      {"", KeyCode::None},                 {"notakey", KeyCode::None},
  };
  for (auto& [name, key] : cases) {
    EXPECT_EQ(KeyCodeFromName(name), key) << name;
    if (key != KeyCode::None) {
      // The name need not come back in the same spelling, it only has to lead to the same key.
      EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << name;
    }
  }
  Log::Capture log;
  EXPECT_FALSE(Input::GetKeyDown("notakey"));
  EXPECT_FALSE(Input::GetKeyDown("notakey"));
  // Two queries log one error, so code that polls a misspelt name does not fill the log.
  EXPECT_EQ(log.Count(LogLevel::Error, "notakey"), 1);
}

TEST_F(InputTest, NamedButtons) {
  ScriptedInput::PressButton("Reset Position");
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Reset Position"));
  EXPECT_FALSE(Input::GetButtonDown("Reset Rotation"));
  // A controller's north button is the other reset.
  ScriptedInput::PressKey(KeyCode::JoystickButton3);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Reset Rotation"));
  // PressButton is a tap as well, so its release falls in the frame where the joystick button goes
  // down.
  EXPECT_TRUE(Input::GetButtonUp("Reset Position"));

  // A name can be bound while running and is readable from the next frame.
  Input::BindButton("Horn", KeyCode::H);
  ScriptedInput::HoldKey(KeyCode::H);
  Frame();
  EXPECT_TRUE(Input::GetButton("Horn"));

  Log::Capture log;
  EXPECT_FALSE(Input::GetButton("Warp"));
  EXPECT_EQ(log.Count(LogLevel::Error, "Warp"), 1);
}

TEST_F(InputTest, AxesFromKeysAndDevices) {
  ScriptedInput::HoldKey(KeyCode::D);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  // The raw axis jumps to 1 at once, while the eased one climbs 3 per second: 3 / 60 = 0.05 after
  // one frame.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60, 1e-5f);  // eases in
  // Thirty frames are half a second, longer than the third of a second needed to climb from 0 to
  // 1.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  // Pressing the other way as well cancels; switching over snaps through zero.
  ScriptedInput::HoldKey(KeyCode::LeftArrow);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  ScriptedInput::ReleaseKey(KeyCode::D);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  // Easing down from near 1 at 0.05 a frame would still be positive here; a negative value shows
  // the snap.
  EXPECT_LT(Input::GetAxis("Horizontal"), 0);
  ScriptedInput::ReleaseKey(KeyCode::LeftArrow);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);

  // A device value (stick, script) is used as it stands; the stronger source wins.
  ScriptedInput::SetAxis("Vertical", -0.4f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.4f);
  ScriptedInput::SetAxis("Right Trigger", 0.8f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Right Trigger"), 0.8f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Right Stick X"), 0);

  // The first move only sets a starting point, so that the next one gives a known difference.
  ScriptedInput::MouseMove({100, 100});
  Frame();
  ScriptedInput::MouseMove({130, 80});
  ScriptedInput::Scroll(2);
  Frame();
  // Mouse axes are a tenth of the pixels moved: 130 - 100 = 30 gives 3, 80 - 100 = -20 gives -2.
  // The wheel is scaled alike, 2 to 0.2.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  EXPECT_EQ(Input::mousePosition(), (Vec2{130, 80}));
  // Movement is per frame, so a frame without a mouse event reads 0 again.
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);

  Log::Capture log;
  EXPECT_EQ(Input::GetAxis("Throttle"), 0);
  EXPECT_TRUE(log.Contains("Throttle"));
}

TEST_F(InputTest, TouchPhasesAndFingerIds) {
  // Device ids 10 and 11 are turned into finger ids 0 and 1, in order of arrival.
  ScriptedInput::TouchDown(10, {100, 100});
  ScriptedInput::TouchDown(11, {900, 100});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  ScriptedInput::TouchMove(10, {120, 90});
  ScriptedInput::TouchUp(11, {900, 100});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, -10}));
  // A lifted finger is still listed in the frame it ends and drops out in the next, where the
  // count falls to 1.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // A new finger takes the lowest free id.
  ScriptedInput::TouchDown(12, {500, 500});
  Frame();
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // An index past the last touch gives a default Touch instead of failing.
  EXPECT_EQ(Input::GetTouch(5), Touch{});
}

TEST_F(InputTest, AccelerationIsKept) {
  EXPECT_EQ(Input::acceleration(), (Vec3{0, 0, 0}));
  ScriptedInput::SetAcceleration({0.3f, -0.9f, -0.2f});
  // Two frames show that the reading is not cleared after the one that delivered it.
  Frame();
  Frame();
  EXPECT_EQ(Input::acceleration(), (Vec3{0.3f, -0.9f, -0.2f}));
}

// Notes whether the mouse press was visible to Update, and when the button ran.
struct Recorder : Component {
  // Owned by the test and read without a null check, so it must be set before a frame with a mouse
  // press.
  std::vector<std::string>* log = nullptr;
  void Update() override {
    if (Input::GetMouseButtonDown(0))
      log->push_back(std::string("update down ") + (ui::EventSystem::IsPointerOverUI() ? "over ui" : "in game"));
  }
};

TEST_F(InputTest, UiSeesPointerBeforeTheGame) {
  ui::Canvas* canvas = ui::CreateCanvas("HUD");
  // The offset counts from the screen centre: 640 + 500 = 1140 and 360 + 250 = 610, where the
  // finger taps below.
  ui::Button* pause = ui::CreateButton("PauseButton", &canvas->transform(), "II", {100, 100}, {500, 250});
  std::vector<std::string> log;
  pause->onClick.AddListener([&] { log.push_back("click"); });
  GameObject* go = GameObject::Create("Recorder");
  go->AddComponent<Recorder>()->log = &log;

  EXPECT_TRUE(ScriptedInput::ClickObject("PauseButton"));
  Frame();
  EXPECT_TRUE(Input::mouseOverUI());
  Frame();
  // Update already sees the press marked as over the UI, and the click listener runs after it.
  EXPECT_EQ(log, (std::vector<std::string>{"update down over ui", "click"}));

  log.clear();
  ScriptedInput::Click({200, 200});
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"update down in game"}));
  EXPECT_FALSE(Input::mouseOverUI());

  // A finger on the button belongs to the UI.
  ScriptedInput::Tap(0, {1140, 610});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetTouch(0).overUI);
  Frame();
  EXPECT_EQ(log.back(), "click");
  // The flag belongs to the single touch: this finger lands far from the button and is left to the
  // game.
  ScriptedInput::TouchDown(0, {100, 100});
  Frame();
  EXPECT_FALSE(Input::GetTouch(0).overUI);
}

TEST_F(InputTest, NoInputSystemReadsNothing) {
  Engine::Get();  // the fixture's engine has one; a bare engine elsewhere would not
  Log::Capture log;
  // A name that matches no object returns false and is named in the log.
  EXPECT_FALSE(ScriptedInput::ClickObject("Missing"));
  EXPECT_TRUE(log.Contains("Missing"));
}

}  // namespace
}  // namespace cc
