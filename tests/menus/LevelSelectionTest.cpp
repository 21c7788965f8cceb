// The level selection: locks from the progress, the two pages and their animator state,
// starting a level and the back key.
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "menus/LevelScreen.h"
#include "support/MenuFixture.h"
#include "platform/core/Animator.h"

namespace cc::test {
namespace {

TEST(LevelSelection, LocksFollowTheCompletedLevels) {
  // The stored number is the highest level open to the player: 2 opens levels 1 and 2 and leaves 3
  // locked. Without a stored number level 1 is open all the same.
  struct Case {
    int levelComplete;  // -1: never written (fresh install)
    int playable;
  } cases[] = {{-1, 1}, {2, 2}, {16, 16}};
  for (const Case& c : cases) {
    HarnessOptions o = MenuOptions(-1);
    GameHarness h(o);
    // For -1 the write is skipped, so the screen meets a missing key and not a stored -1. The
    // scene is loaded only afterwards, with the progress already in place.
    if (c.levelComplete >= 0) flow::keys::LevelComplete.Set(c.levelComplete);
    SceneManager::LoadScene(flow::kLevelSelection);
    h.Frames(2);
    for (int level = 1; level <= 16; ++level) {
      if (level == 9) {  // the second page's buttons set themselves up when first shown
        ASSERT_TRUE(h.Press("Next Page"));
        h.Frames(2);
      }
      GameObject* button = h.Find(std::to_string(level));
      ASSERT_NE(button, nullptr);
      const bool open = level <= c.playable;
      // The checks below reach the children by index, so their order is confirmed first.
      ASSERT_EQ(button->transform().GetChild(0)->gameObject().name, "Number");
      ASSERT_EQ(button->transform().GetChild(1)->gameObject().name, "Lock");
      EXPECT_EQ(button->GetComponent<ui::Button>()->interactable, open) << level;
      EXPECT_EQ(button->transform().GetChild(1)->gameObject().activeSelf(), !open) << "lock of " << level;
      EXPECT_EQ(button->transform().GetChild(0)->gameObject().activeSelf(), open) << "number of " << level;
      if (open) {
        Color number = button->transform().GetChild(0)->gameObject().GetComponent<ui::Text>()->color;
        // The colour is compared on a 0 to 255 scale, and only for open levels, whose number is
        // visible.
        EXPECT_NEAR(number.r * 255, 91, 0.01f);
        EXPECT_NEAR(number.g * 255, 9, 0.01f);
      }
    }
  }
}

TEST(LevelSelection, SecondPageShowsLevelsNineToSixteen) {
  MenuFixture f(flow::kLevelSelection);
  auto* anim = f.Get<Animator>("Level Buttons");
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(f.Open("1"));
  EXPECT_FALSE(f.Open("9"));
  ASSERT_TRUE(f.Tap("Next Page"));
  // State 2 is the second page and state 1 the first.
  EXPECT_EQ(anim->GetInteger("State"), 2);
  // Every level is checked, so a page that failed to hide would be noticed as well as one that
  // failed to show.
  for (int level = 1; level <= 16; ++level) EXPECT_EQ(f.Open(std::to_string(level)), level >= 9) << level;
  ASSERT_TRUE(f.Tap("Previous Page"));
  EXPECT_EQ(anim->GetInteger("State"), 1);
  for (int level = 1; level <= 16; ++level) EXPECT_EQ(f.Open(std::to_string(level)), level <= 8) << level;
}

TEST(LevelSelection, ALevelButtonStartsItsSceneAndCountsThePlay) {
  MenuFixture f(flow::kLevelSelection);
  ASSERT_TRUE(f.Tap("1"));
  // Read straight after the tap: the play is counted when the button is pressed, before the
  // level's scene has become active.
  EXPECT_EQ(flow::keys::LevelsPlayedCount.Get(), 1.0f);
  EXPECT_TRUE(f.h.RunUntilScene(flow::CareerLevelScene(1), 20));
}

TEST(LevelSelection, LockedLevelDoesNotStart) {
  MenuFixture f(flow::kLevelSelection);
  // Nothing is stored beforehand, so only level 1 is open. The result of the tap is ignored
  // because the button is locked, and the 30 frames give a wrongly started load time to show
  // itself.
  f.Tap("5");
  f.h.Frames(30);
  EXPECT_EQ(f.h.ActiveScene(), flow::kLevelSelection);
  EXPECT_EQ(flow::keys::LevelsPlayedCount.Get(), 0.0f);
}

TEST(LevelSelection, BackGoesToTheMainMenu) {
  MenuFixture f(flow::kLevelSelection);
  ASSERT_TRUE(f.Tap("Back To Menu"));
  EXPECT_TRUE(f.h.RunUntilScene(flow::kMainMenu, 20));
}

}  // namespace
}  // namespace cc::test
