// Launch: consent screen, splash, first scene, and the loading screen's bar.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/SceneList.h"
#include "flow/Keys.h"
#include "flow/LoadingScreen.h"
#include "flow/PlayerPref.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/input/ScriptedInput.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

TEST(Boot, FirstLaunchWaitsForConsentThenSplashesIntoTheWelcomeLevel) {
  test::GameHarness h;
  EXPECT_EQ(h.ActiveScene(), flow::kBootScene);
  h.Seconds(5);  // nothing moves until the player accepts
  EXPECT_EQ(h.ActiveScene(), flow::kBootScene);
  EXPECT_EQ(h.Find(flow::names::kLoadingScreenPrefab), nullptr);
  ASSERT_TRUE(h.Press(flow::names::kConsentAccept));
  EXPECT_EQ(flow::keys::ConsentPopUp.Get(), 1);
  EXPECT_FALSE(h.Find("ConsentCanvas")->activeSelf());
  h.Seconds(2.9);
  EXPECT_EQ(h.ActiveScene(), flow::kBootScene);
  EXPECT_NE(h.Find(flow::names::kLoadingScreenPrefab), nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey(flow::keys::Quality.name));
  ASSERT_TRUE(h.RunUntilScene(flow::kWelcomeLevel, 0.5));
  EXPECT_EQ(PlayerPrefs::GetInt(flow::keys::Quality.name, -1), 0);
  EXPECT_EQ(PlayerPrefs::TypeOf(flow::keys::Quality.name), PlayerPrefs::ValueType::Int);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "scene 1 active"), 1);
}

TEST(Boot, LaterLaunchesSkipConsentAndGoToTheMainMenu) {
  test::GameHarness h;
  ASSERT_TRUE(h.Press(flow::names::kConsentAccept));
  ASSERT_TRUE(h.RunUntilScene(flow::kWelcomeLevel, 5));
  flow::keys::IsFirstRun.Set(1);  // the main menu does this on its first visit

  h.Relaunch();
  EXPECT_EQ(h.ActiveScene(), flow::kBootScene);
  EXPECT_FALSE(h.Find("ConsentCanvas")->activeSelf());
  h.Frame();  // the splash starts on the first frame after the scene is up
  EXPECT_NE(h.Find(flow::names::kLoadingScreenPrefab), nullptr);
  h.Seconds(2.9);
  EXPECT_EQ(h.ActiveScene(), flow::kBootScene);
  ASSERT_TRUE(h.RunUntilScene(flow::kMainMenu, 0.5));
}

TEST(Boot, PrivacyPolicyOpensTheConfiguredWebPage) {
  test::GameHarness h;
  ASSERT_TRUE(h.Press("PrivacyPolicy"));
  ASSERT_EQ(Application::OpenedURLs().size(), 1u);
  EXPECT_EQ(Application::OpenedURLs()[0].rfind("https://", 0), 0u);
  EXPECT_EQ(h.ActiveScene(), flow::kBootScene);  // still waiting for consent
}

TEST(LoadingScreen, BarShowsTheRealBuildProgressOverNineTenths) {
  test::GameHarness h;
  GameObject* screen = Resources::Instantiate(flow::names::kLoadingScreenPrefab);
  ASSERT_NE(screen, nullptr);
  ui::Image* bar = screen->GetComponent<LoadingScreen>()->slider.Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  // A career level is built in steps, one a frame here; the bar follows a frame behind
  // (it is set while the frame runs, the step is built at its end).
  const size_t steps = SceneManager::MakeBuildSteps(flow::kFirstCareerLevel).size();
  ASSERT_GE(steps, 2u);
  screen->SendMessage(flow::messages::kLoadLevel, flow::kFirstCareerLevel);
  bool sawHalf = false;
  for (size_t frame = 1; frame <= steps + 1; ++frame) {
    h.Frame();
    const float expected = static_cast<float>(frame - 1) / static_cast<float>(steps);
    EXPECT_NEAR(bar->fillAmount(), expected, 1e-5f) << "frame " << frame;
    sawHalf |= std::abs(bar->fillAmount() - 0.5f) < 1e-5f;  // progress 0.45 of the 0.9
  }
  EXPECT_EQ(sawHalf, steps % 2 == 0);
  EXPECT_EQ(bar->fillAmount(), 1.0f);  // built: full while the screen holds its minimum
  EXPECT_EQ(h.ActiveScene(), flow::kBootScene);
  ASSERT_TRUE(h.RunUntilScene(flow::kFirstCareerLevel, 0.3));
  EXPECT_EQ(h.Find(flow::names::kLoadingScreenPrefab), nullptr);  // gone with the old scene
}

TEST(LoadingScreen, LoadLevelSentTwiceStartsTwoLoads) {
  test::GameHarness h;
  for (int i = 0; i < 2; ++i)
    Resources::Instantiate(flow::names::kLoadingScreenPrefab)->SendMessage(flow::messages::kLoadLevel, flow::kMainMenu);
  ASSERT_TRUE(h.RunUntilScene(flow::kMainMenu, 1));
  h.Seconds(1);
  EXPECT_EQ(h.ActiveScene(), flow::kMainMenu);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "scene 2 active"), 2);
  EXPECT_EQ(h.log().Count(LogLevel::Error, ""), 0);
}

TEST(PlayerPrefComponent, WritesTheConfiguredKeyOrNothing) {
  test::HarnessOptions o;
  o.startScene = -1;
  test::GameHarness h(o);
  auto* pref = GameObject::Create("pref")->AddComponent<PlayerPref>();
  using T = PlayerPref::DataType;
  struct Case {
    T type;
    std::string value;
    bool written;
  } cases[] = {
      {T::int_, "42", true},      {T::int_, "4.5", false}, {T::int_, "abc", false},
      {T::int_, "", false},       {T::float_, "2.5", true}, {T::float_, "2,5", false},
      {T::string_, "Tilt", true}, {T::None, "7", false},
  };
  int n = 0;
  for (auto& c : cases) {
    std::string key = "Key" + std::to_string(n++);
    pref->playerPrefSetting = {key, c.value, c.type};
    pref->SetPlayerPref();
    EXPECT_EQ(PlayerPrefs::HasKey(key), c.written) << key << " = " << c.value;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("Key0"), 42);
  EXPECT_EQ(PlayerPrefs::GetFloat("Key4"), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Key6"), "Tilt");
  EXPECT_EQ(h.log().Count(LogLevel::Error, "FormatException"), 4);
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// Every mode and level stays reachable for a player through the real menus: the garage,
// the mode panel and the level selection's two pages.
TEST(Menus, EveryModeAndCareerLevelIsReachableFromTheMainMenu) {
  struct Case {
    std::vector<const char*> taps;
    int scene;
  } cases[] = {
      {{"Career Button", "Next Page", "16"}, flow::kLastCareerLevel},
      {{"Career Button", "1"}, flow::kFirstCareerLevel},
      {{"Free Roam Button"}, flow::kFreeMode},
      {{"Stunt Button"}, flow::kFreeMode},
      {{"Chase Button"}, flow::kPoliceChase},
      {{"Test Track Button"}, flow::kTestTrackScene},
  };
  for (const Case& c : cases) {
    test::HarnessOptions o;
    o.startScene = flow::kMainMenu;
    test::GameHarness h(o);
    flow::keys::LevelComplete.Set(16);
    flow::keys::PoliceModeUnlocked.Set(1);
    h.Frames(2);
    ASSERT_TRUE(h.Press("Play Button"));
    h.Frames(100);
    ASSERT_TRUE(h.Press("Select Button"));
    h.Frames(2);
    for (const char* tap : c.taps) {
      ASSERT_TRUE(h.RunUntil([&] { return h.Press(tap); }, 5)) << tap;
      h.Frames(2);
    }
    EXPECT_TRUE(h.RunUntilScene(c.scene, 5)) << c.taps.front();
  }
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

TEST(MenuStandIn, TheBackKeyLeavesTheStandInScenesForTheMainMenu) {
  test::HarnessOptions o;
  o.startScene = flow::kRenderTestScene;
  test::GameHarness h(o);
  h.Seconds(0.5);
  ScriptedInput::PressKey(KeyCode::Escape);
  ASSERT_TRUE(h.RunUntilScene(flow::kMainMenu, 1));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ScriptedInput::PressKey(KeyCode::Escape);  // nothing to go back to from the menu
  h.Seconds(0.5);
  EXPECT_EQ(h.ActiveScene(), flow::kMainMenu);
}

}  // namespace
}  // namespace cc
