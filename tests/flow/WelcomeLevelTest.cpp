// The welcome level of the first launch: it waits behind its popup, counts down 60 seconds
// after the start button, turns red at 10, never shows less than "00", and offers the way
// home once. A fresh install plays consent → splash → welcome level to its end.
#include <gtest/gtest.h>

#include <string>

#include "content/welcome/WelcomeLevel.h"
#include "controls/MobileInput.h"
#include "flow/CanvasManager_.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "flow/timeLevel.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

TEST(WelcomeLevel, CountdownStartsFromThePopupTurnsRedAtTenAndEndsOnceAtZero) {
  test::HarnessOptions o;
  o.startScene = flow::kWelcomeLevel;
  test::GameHarness h(o);
  h.Frames(3);
  auto* level = FindObjectOfType<timeLevel>();
  ASSERT_NE(level, nullptr);
  ui::Text* timer = level->timerText.Get();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(h.Find(flow::names::kWelcomePopup)->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(timer->text, "60");
  h.Seconds(3);
  EXPECT_EQ(timer->text, "60");  // the world waits behind the popup
  // The welcome layout: no skip, respawn, reset or pause.
  for (const char* hidden : {flow::names::kSkipButton, flow::names::kRespawnButton, flow::names::kResetButton,
                             flow::names::kPauseButton})
    EXPECT_FALSE(h.Find(hidden)->activeSelf()) << hidden;

  ASSERT_TRUE(h.Press(flow::names::kWelcomeStartButton));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(h.Find(flow::names::kWelcomePopup)->activeSelf());
  h.RunUntil([&] { return level->levelTime <= 11; }, 60);
  EXPECT_NE(timer->color, Color::Red());
  EXPECT_EQ(timer->text, "11");
  h.RunUntil([&] { return level->levelTime <= 9.9f; }, 5);
  EXPECT_EQ(timer->color, Color::Red());
  EXPECT_FALSE(h.Find(flow::names::kGoToHomePopup)->activeSelf());
  h.Seconds(11);
  EXPECT_EQ(timer->text, "00");
  EXPECT_TRUE(h.Find(flow::names::kGoToHomePopup)->activeSelf());
  h.Seconds(3);
  EXPECT_EQ(timer->text, "00");
  EXPECT_EQ(h.log().Count(LogLevel::Info, "result: welcome level"), 1);

  ASSERT_TRUE(h.Press(flow::names::kGoHomeButton));
  ASSERT_TRUE(h.RunUntilScene(flow::kMainMenu, 1));
}

TEST(WelcomeLevel, OnAPhoneHeldUprightThePopupIsLargerAndItsButtonStillAnswers) {
  test::HarnessOptions o;
  o.startScene = flow::kWelcomeLevel;
  test::GameHarness h(o);
  Screen::SetSize(1080, 2340);
  h.Frames(3);
  EXPECT_GT(h.Find(std::string(flow::names::kWelcomePopup) + "Panel")->transform().localScale().x, 1.0f);
  ASSERT_TRUE(h.Press(flow::names::kWelcomeStartButton));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The pedal at the bottom right corner answers a finger there too.
  ASSERT_TRUE(h.Press(flow::names::kAccelButton));
  Screen::SetSize(1280, 720);
}

TEST(WelcomeLevel, AFreshInstallPlaysItToTheEndWithTheAutopilot) {
  test::HarnessOptions o;
  o.autoplay = true;
  test::GameHarness h(o);
  ASSERT_TRUE(h.RunUntilScene(flow::kWelcomeLevel, 15));
  ASSERT_TRUE(h.RunUntil([&] { return h.log().Contains("result: welcome level"); }, 70));
  // It drove: the car left its spawn point with the on-screen pedal.
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  EXPECT_GT(Distance(car->transform().position(), FindObjectOfType<timeLevel>()->playerPosition), 20);
  ASSERT_TRUE(h.RunUntilScene(flow::kMainMenu, 5));
  // Its thumbs lifted off the pedal where they pressed it, not through the popup that
  // opened over the pedal when the time ran out.
  for (const LogLine& line : h.log().Lines())
    EXPECT_EQ(line.text.find("Cannot tap"), std::string::npos) << line.text;
}

// The scripted thumb is still on the pedal when the time runs out (it never reaches the
// speed it keeps): the popup opens over the pedal, and the thumb lifts off where it pressed.
TEST(WelcomeLevel, AThumbStillOnThePedalAtTheEndLetsGoUnderThePopup) {
  test::HarnessOptions o;
  o.autoplay = true;
  test::GameHarness h(o);
  ASSERT_TRUE(h.RunUntilScene(flow::kWelcomeLevel, 15));
  ASSERT_TRUE(h.RunUntil([] { return FindObjectOfType<content::welcome::WelcomeAutopilot>() != nullptr; }, 2));
  FindObjectOfType<content::welcome::WelcomeAutopilot>()->cruiseSpeed = 1000;
  auto* input = FindObjectOfType<MobileInput>();
  ASSERT_NE(input, nullptr);
  auto* level = FindObjectOfType<timeLevel>();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return level->levelStarted && level->levelTime < 0.5f; }, 70));
  EXPECT_GT(input->accel, 0) << "the pedal is held as the time runs out";
  ASSERT_TRUE(h.RunUntil([&] { return h.log().Contains("result: welcome level"); }, 2));
  h.Frames(10);
  GameObject* popup = h.Find(flow::names::kGoToHomePopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->activeInHierarchy());
  EXPECT_EQ(input->accel, 0) << "the pedal was let go";
  ASSERT_TRUE(h.RunUntilScene(flow::kMainMenu, 5));
  for (const LogLine& line : h.log().Lines())
    EXPECT_EQ(line.text.find("Cannot tap"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace cc
