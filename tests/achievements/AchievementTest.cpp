// The achievement ladder on the menu's achievement screen: rows, collect, skip for 3 gems,
// the tier bonus and its skip rule, and the pause panel's read-only view.
#include "achievements/AchievementData.h"
#include "achievements/AchievementManager.h"
#include "achievements/StuntManager.h"
#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "support/MenuFixture.h"

namespace cc::test {
namespace {

// Tasks sit three to a tier, so a catalogue index is tier * 3 + row: index 14 is row 2 of tier 4,
// and index 32 is row 2 of tier 10, the last one.
TEST(AchievementCatalogue, ThirtyThreeTasksInElevenTiers) {
  using M = AchievementManager;
  EXPECT_EQ(M::AchievementsData(0).statement_, "Share Game To Get 2000 Coins ");
  EXPECT_EQ(M::AchievementsData(14).playerPref_, "TotalDrift");
  EXPECT_EQ(M::AchievementsData(14).achievementValue, 2000);
  EXPECT_EQ(M::AchievementsData(14).reward_, 3000);
  EXPECT_EQ(M::AchievementsData(32).statement_, "Play Stunt Mode 100 Times");
  // One below the first index, one past the last and one far past all get the same fallback
  // record. Its spelling differs from the "Score 1000 By Drifting" task of tier 3, so the text
  // also tells the two apart.
  for (int outside : {-1, 33, 1000}) {
    EXPECT_EQ(M::AchievementsData(outside).statement_, "Score 1000 By Driftting") << outside;
    EXPECT_EQ(M::AchievementsData(outside).reward_, 2000);
  }
}

// Opens the achievement screen for a test. The constructor uses EXPECT because gtest's ASSERT
// returns from the function, which a constructor does not allow. A failed tap therefore does not
// stop the test, and the manager may still be null.
struct Screen : MenuFixture {
  Screen() {
    EXPECT_TRUE(Tap("Achievements Button"));
    manager = FindObjectOfType<AchievementManager>();
  }
  AchievementData* Row(int r) { return manager->Row(r); }
  // False for a missing component as well as a hidden one, so only a true result proves that the
  // row has the button.
  bool Shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
  AchievementManager* manager = nullptr;
};

TEST(Achievements, RowsShowTheTierAndTheRewardText) {
  Screen f;
  ASSERT_NE(f.manager, nullptr);
  AchievementData* row = f.Row(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Title->text, "Share Game To Get 2000 Coins ");
  EXPECT_EQ(row->Reward->text, "2000 $");
  EXPECT_TRUE(f.Shown(row->skipBtn.Get()));
  EXPECT_FALSE(f.Shown(row->collectBtn.Get()));
  EXPECT_EQ(row->skipAmount, 3);
}

// Boundary case: five repairs against a target of five. The plain fixture is used because the keys
// are set and the menu relaunched before the screen is opened.
TEST(Achievements, ProgressEqualToTheTargetIsCollectable) {
  MenuFixture pre;
  flow::keys::CarRepaired.Set(5);  // row 2 of tier 1: "Repair Your Car 5 Times"
  flow::keys::TierNo.Set(1);
  pre.h.Relaunch(flow::kMainMenu);
  pre.h.Frames(2);
  ASSERT_TRUE(pre.Tap("Achievements Button"));
  auto* row = FindObjectOfType<AchievementManager>()->Row(2);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->collectBtn->gameObject().activeInHierarchy());
  EXPECT_FALSE(row->skipBtn->gameObject().activeInHierarchy());
  // Read just before the tap, so the check measures this one reward and not the starting balance.
  const int coins = flow::keys::Coins.Get();
  ASSERT_TRUE(ui::EventSystem::Current()->Tap(row->collectBtn->gameObject()));  // this row's collect
  pre.h.Frames(2);
  EXPECT_EQ(flow::keys::Coins.Get(), coins + 2000);
  // The collected mark is stored by row, 0 to 2, and not by catalogue index: this task is index 5
  // but its mark is under 2.
  EXPECT_EQ(flow::keys::Achievement.Get(2), 1);
  EXPECT_TRUE(row->completeImage->gameObject().activeInHierarchy());
  EXPECT_EQ(pre.TextOf("Coins text"), std::to_string(coins + 2000)) << "the menu's coins follow";
}

TEST(Achievements, SkipCostsThreeGemsAndIsRefusedWithTwo) {
  struct Case {
    int gems;
    bool skips;
  } cases[] = {{3, true}, {2, false}};
  // Both sides of the price: 3 gems fall to 0 and mark row 0 as done, while 2 gems stay 2 and mark
  // nothing. Each case opens its own screen.
  for (const Case& c : cases) {
    Screen f;
    flow::keys::Gems.Set(c.gems);
    ASSERT_TRUE(f.Tap("Skip"));
    ASSERT_TRUE(f.Open("Skip Popup"));
    // The popup opens in both cases; only its confirm button tells whether the skip can be paid
    // for.
    EXPECT_EQ(f.Get<ui::Button>("Skip Confirm")->interactable, c.skips);
    f.manager->skipButton();  // what the confirm button does, even if pressed anyway
    f.h.Frames(2);
    EXPECT_EQ(flow::keys::Gems.Get(), c.skips ? 0 : 2);
    EXPECT_EQ(flow::keys::Achievement.Get(0), c.skips ? 1 : 0);
    EXPECT_EQ(flow::keys::Skip.Get(), c.skips ? 1 : 0);
    EXPECT_EQ(flow::keys::Coins.Get(), 5000) << "a skip pays no coins";
    // The count is one for the refused skip too, so this line in the log does not show that gems
    // were spent.
    EXPECT_EQ(f.h.log().Count(LogLevel::Info, "Skip"), 1);
  }
}

// Walks through two tiers in one session. In tier 0 two rows are collected and one is skipped;
// tier 1 is collected in full. The second half shows that the earlier skip does not cost the later
// tier its bonus.
TEST(Achievements, SkippedTierPaysNoBonusAndTheNextOneDoes) {
  Screen f;
  flow::keys::Share.Set(1);
  flow::keys::LikeFacebook.Set(1);
  flow::keys::Gems.Set(3);
  // The keys were changed after the screen opened, so the rows have to take their values again
  // before they are collected.
  f.Row(0)->InitValues();
  f.Row(1)->InitValues();
  f.Row(0)->collectbtn_();
  f.Row(1)->collectbtn_();
  // SkipObject chooses the row and skipButton then pays for it, so the order matters. It is the
  // last open row, which completes the tier at once.
  f.manager->SkipObject(2);
  f.manager->skipButton();
  EXPECT_EQ(flow::keys::TierNo.Get(), 1);
  EXPECT_EQ(flow::keys::Gems.Get(), 0) << "no 6-gem bonus for a tier with a skip";
  EXPECT_EQ(flow::keys::Skip.Get(), 0) << "the skip mark is cleared with the tier";
  EXPECT_FALSE(f.Open("Gem Popup"));
  // The marks are kept by row and shared by the tiers, so a mark left set here would make a row of
  // the new tier look collected.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(flow::keys::Achievement.Get(r), 0);
  EXPECT_EQ(f.Row(0)->Title->text, "Rate The Game To Get 3000 Coins ");
  // Tier 1 collected in full pays the bonus.
  flow::keys::RateGame.Set(1);
  flow::keys::Levels.Set(1);
  flow::keys::CarRepaired.Set(5);
  for (int r = 0; r < 3; ++r) f.Row(r)->InitValues();
  for (int r = 0; r < 3; ++r) f.Row(r)->collectbtn_();
  EXPECT_EQ(flow::keys::TierNo.Get(), 2);
  // The skip left 0 gems, so 6 is exactly one tier bonus.
  EXPECT_EQ(flow::keys::Gems.Get(), 6);
  EXPECT_TRUE(f.Open("Gem Popup"));
  EXPECT_EQ(f.TextOf("Achievement Gems"), "6");
}

// Progress counts from before the tier is reached: the 2000 is stored first, and it meets the
// target of row 2 of tier 4 as soon as that tier is shown.
TEST(Achievements, EarlierDriftingMakesTierFourCollectableAtOnce) {
  MenuFixture f;
  flow::keys::TotalDrift.Set(2000);
  flow::keys::TierNo.Set(4);
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  ASSERT_TRUE(f.Tap("Achievements Button"));
  AchievementData* row = FindObjectOfType<AchievementManager>()->Row(2);
  EXPECT_EQ(row->Title->text, "Score 2000 By Drifting");
  EXPECT_TRUE(row->collectBtn->gameObject().activeInHierarchy());
  // Row 0 has no progress of its own, which shows that the button follows each row's key and not
  // the tier.
  EXPECT_FALSE(FindObjectOfType<AchievementManager>()->Row(0)->collectBtn->gameObject().activeInHierarchy());
}

// Tier 10 holds indexes 30 to 32 and has no successor, so completing it must leave the tier number
// alone. The tier then stays complete, and the bonus needs its own guard against being paid at
// each check.
TEST(Achievements, LastTierStaysAndPaysItsBonusOnce) {
  Screen f;
  flow::keys::TierNo.Set(10);
  flow::keys::CarRepaired.Set(70);
  flow::keys::LevelRestarted.Set(100);
  flow::keys::StuntMode.Set(100);
  for (int r = 0; r < 3; ++r) f.Row(r)->InitValues();
  for (int r = 0; r < 3; ++r) f.Row(r)->collectbtn_();
  EXPECT_EQ(flow::keys::TierNo.Get(), 10);
  EXPECT_EQ(flow::keys::Gems.Get(), 6);
  f.manager->IsTierComplete();  // every later check finds it complete again
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  ASSERT_TRUE(f.Tap("Achievements Button"));
  // Still one bonus after a restart, so the record that it was paid has to outlive the menu scene.
  EXPECT_EQ(flow::keys::Gems.Get(), 6);
}

// The menu's achievements button grows while a row of the tier on show can be collected,
// only once however often the menu starts, and goes back to its size when it is collected.
TEST(Achievements, MenuButtonGrowsOnceWhileARowOfTheCurrentTierWaits) {
  struct Case {
    const char* what;
    int tier;
    // Points at the key that the case sets, so one table can cover tasks with different progress
    // keys.
    const flow::FloatKey* progress;
    float value;
    bool grown;
  };
  // The third case matters most: sharing finishes a task of tier 0, which must not count once tier
  // 1 is on show.
  const Case cases[] = {
      {"nothing done", 0, &flow::keys::Share, 0, false},
      {"tier 0 shared", 0, &flow::keys::Share, 1, true},
      {"tier 1, only a tier-0 task done", 1, &flow::keys::Share, 1, false},
      {"tier 1, five repairs", 1, &flow::keys::CarRepaired, 5, true},
  };
  for (const Case& c : cases) {
    MenuFixture f;
    const Vec3 size = f.Object("Achievements Button")->transform().localScale();
    flow::keys::TierNo.Set(c.tier);
    c.progress->Set(c.value);
    // The second start catches growth applied to an already grown button, which would give size *
    // growth * growth.
    for (int start = 0; start < 2; ++start) {
      f.h.Relaunch(flow::kMainMenu);
      f.h.Frames(2);
      const Vec3 shown = f.Object("Achievements Button")->transform().localScale();
      const float growth = FindObjectOfType<AchievementManager>(true)->statusGrowth;
      // With a growth of 1 the grown and normal sizes would be equal and the next check would
      // prove nothing.
      EXPECT_GT(growth, 1.0f);
      EXPECT_EQ(shown, c.grown ? size * growth : size) << c.what << ", start " << start;
    }
  }
  // Second part: the button starts out grown, and collecting the only finished row has to shrink
  // it without another relaunch.
  MenuFixture f;
  const Vec3 size = f.Object("Achievements Button")->transform().localScale();
  flow::keys::Share.Set(1);
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  ASSERT_TRUE(f.Tap("Achievements Button"));
  auto* row = FindObjectOfType<AchievementManager>()->Row(0);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(ui::EventSystem::Current()->Tap(row->collectBtn->gameObject()));
  f.h.Frames(2);
  EXPECT_EQ(f.Object("Achievements Button")->transform().localScale(), size) << "nothing left to collect";
}

// The rows are read through the service without opening the achievement screen. One stunt run
// completes row 2 of tier 0.
TEST(Achievements, PausePanelRowsAreReadOnly) {
  MenuFixture f;
  auto* rows = flow::Access<flow::AchievementService>::Get();
  ASSERT_NE(rows, nullptr);
  flow::keys::StuntMode.Set(1);
  EXPECT_EQ(rows->PauseRow(0).statement, "Share Game To Get 2000 Coins ");
  EXPECT_FALSE(rows->PauseRow(0).complete);
  EXPECT_TRUE(rows->PauseRow(2).complete);
  EXPECT_EQ(flow::keys::Achievement.Get(2), 0) << "reading collects nothing";
  // No relaunch follows, so PauseRow has to look up the tier at each call; row 1 of tier 3 is
  // index 10.
  flow::keys::TierNo.Set(3);
  EXPECT_EQ(rows->PauseRow(1).statement, "Score 1000 By Drifting");
}

TEST(StuntManager, CopiesItsTuningForTheDetectors) {
  GameHarness h(HarnessOptions::Bare());
  auto* manager = GameObject::Create("Stunts")->AddComponent<StuntManager>();
  manager->driftScoreRate = 9;
  manager->jumpBoostAdd = 0.5f;
  manager->stunts = {Stunt("Spin", Vec3(0, 1, 0), 0.8f, 10, 2, 360, 0.2f)};
  // Set to something other than zero so that the check below can tell a reset copy from a plain
  // one.
  manager->stunts[0].progress = 90;
  // The values are assigned after AddComponent, so the copy has to happen in this frame and not
  // when the component is added.
  h.Frame();
  EXPECT_EQ(StuntTuning::driftScoreRateStatic, 9);
  EXPECT_EQ(StuntTuning::jumpBoostAddStatic, 0.5f);
  ASSERT_EQ(StuntTuning::stuntsStatic.size(), 1u);
  EXPECT_EQ(StuntTuning::stuntsStatic[0].name, "Spin");
  EXPECT_EQ(StuntTuning::stuntsStatic[0].progress, 0) << "a copy starts with no progress";
  // The tuning is static and outlives the harness, so it is reset to keep these values out of
  // later tests.
  StuntTuning::Reset();
}

}  // namespace
}  // namespace cc::test
