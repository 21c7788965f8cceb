// Keyboard and gamepad walk the menus: arrows or the d-pad move the focus, Enter or A
// presses, Escape or B goes back.
#include "flow/Keys.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/FocusNavigator.h"
#include "support/MenuFixture.h"

namespace cc::test {
namespace {

TEST(MenuKeyboard, ArrowsMoveTheFocusAndEnterPresses) {
  MenuFixture f;
  auto* focus = FindObjectOfType<ui::FocusNavigator>();
  ASSERT_NE(focus, nullptr);
  auto press = [&](KeyCode key) {
    ScriptedInput::PressKey(key);
    f.h.Frames(2);
  };
  press(KeyCode::DownArrow);  // the first press focuses the top-left button
  ASSERT_TRUE(focus->focused);
  EXPECT_EQ(focus->focused->gameObject().name, "Play Button");
  EXPECT_TRUE(focus->ring && focus->ring->gameObject().activeInHierarchy());
  press(KeyCode::DownArrow);
  EXPECT_EQ(focus->focused->gameObject().name, "Settings Button");
  press(KeyCode::JoystickButton12);  // d-pad down
  EXPECT_EQ(focus->focused->gameObject().name, "Achievements Button");
  press(KeyCode::UpArrow);
  press(KeyCode::UpArrow);
  EXPECT_EQ(focus->focused->gameObject().name, "Play Button");
  press(KeyCode::Return);
  f.h.Frames(10);
  EXPECT_TRUE(f.Open("Garage Panel"));
  // In the garage the focus walks to the arrows; A presses.
  f.h.Frames(100);
  for (int i = 0; i < 6 && !(focus->focused && focus->focused->gameObject().name == "Right Arrow"); ++i)
    press(KeyCode::RightArrow);
  ASSERT_TRUE(focus->focused);
  ASSERT_EQ(focus->focused->gameObject().name, "Right Arrow");
  press(KeyCode::JoystickButton0);
  EXPECT_EQ(f.TextOf("Car Name"), "Pebble");
  // Escape (or B) is back.
  press(KeyCode::JoystickButton1);
  EXPECT_TRUE(f.Open("Root Panel"));
  press(KeyCode::Escape);
  EXPECT_TRUE(f.Open("Quit Panel"));
}

}  // namespace
}  // namespace cc::test
