// Safe-area panels, and the screenshot tool's size and name.
#include <gtest/gtest.h>

#include <regex>

#include "menus/SafeArea.h"
#include "menus/screenshots_.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "support/GameHarness.h"

namespace cc::test {
namespace {

// The screen size and safe area are static, so they outlive a test. Restoring them in a destructor
// also covers a test that a fatal assertion ends early.
struct ScreenGuard {
  ~ScreenGuard() {
    Screen::SetSize(1280, 720);
    Screen::SetSafeArea({0, 0, 1280, 720});
  }
};

TEST(SafeArea, PanelCoversExactlyTheSafeAreaAndFollowsItsChanges) {
  GameHarness h(HarnessOptions::Bare());
  ScreenGuard guard;
  Screen::SetSize(1000, 2000);
  Screen::SetSafeArea({0, 80, 1000, 1840});
  GameObject::Create("Detector")->AddComponent<SafeAreaDetection>();
  GameObject* panelObject = GameObject::Create("Panel");
  auto* panel = panelObject->AddComponent<SafeAreaPanel>();
  auto* rect = panel->_rectTransform.Get();
  ASSERT_NE(rect, nullptr);
  EXPECT_NEAR(rect->anchorMin.x, 0, 1e-6f);
  // The anchors are fractions of the screen: 80 / 2000 is 0.04, and the top edge is (80 + 1840) /
  // 2000 = 0.96.
  EXPECT_NEAR(rect->anchorMin.y, 0.04f, 1e-6f);
  EXPECT_NEAR(rect->anchorMax.x, 1, 1e-6f);
  EXPECT_NEAR(rect->anchorMax.y, 0.96f, 1e-6f);
  // Turned to landscape: the next frame refits every enabled panel, not a disabled one.
  GameObject* idleObject = GameObject::Create("Idle");
  auto* idle = idleObject->AddComponent<SafeAreaPanel>();
  // The panel is disabled only after it was added, so it already has the portrait fit that it must
  // keep.
  idle->SetEnabled(false);
  h.Frame();
  Screen::SetSize(2000, 1000);
  Screen::SetSafeArea({80, 0, 1840, 1000});
  h.Frame();
  // Now the margins lie along x: 80 / 2000 = 0.04 and (80 + 1840) / 2000 = 0.96.
  EXPECT_NEAR(rect->anchorMin.x, 0.04f, 1e-6f);
  EXPECT_NEAR(rect->anchorMax.x, 0.96f, 1e-6f);
  EXPECT_NEAR(rect->anchorMax.y, 1, 1e-6f);
  // A refit would have moved this anchor to 0, as the new safe area starts at y = 0.
  EXPECT_NEAR(idle->_rectTransform->anchorMin.y, 0.04f, 1e-6f) << "a disabled panel keeps its old fit";
}

TEST(Screenshots, SixTimesTheScreenNamedWithSizeAndTime) {
  GameHarness h(HarnessOptions::Bare());
  ScreenGuard guard;
  Screen::SetSize(1280, 720);
  auto& tool = *GameObject::Create("Camera")->AddComponent<screenshots_>();
  // 1280 * 6 = 7680 and 720 * 6 = 4320.
  EXPECT_EQ(tool.resWidth, 7680);
  EXPECT_EQ(tool.resHeight, 4320);
  const std::string name = screenshots_::ScreenShotName(tool.resWidth, tool.resHeight);
  // rfind with position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(name.rfind(Application::persistentDataPath() + "/screen_7680x4320_", 0), 0u) << name;
  EXPECT_TRUE(std::regex_search(name, std::regex(R"(_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}\.png$)"))) << name;
}

}  // namespace
}  // namespace cc::test
