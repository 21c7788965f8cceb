// The pause panel and the level-complete popup: every way out runs at normal speed, the
// restarts differ in their ad and their count, and the doubled reward is paid once.
#include <gtest/gtest.h>

#include "flow/CanvasManager_.h"
#include "flow/CareerTestSupport.h"
#include "flow/DirectionalArrowScript.h"
#include "flow/Keys.h"
#include "flow/PausePanel.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "flow/WinPopUp.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "support/FakeAdService.h"

namespace cc {
namespace {

// The clock is compared as well as the scale: a pause left in force would let the menu load but
// hold Time::time() still.
TEST(PausePanel, PauseThenHomeGivesAMainMenuAtNormalSpeed) {
  test::HarnessOptions o;
  o.startScene = flow::kFirstCareerLevel;
  test::GameHarness h(o);
  h.Seconds(1);
  ScriptedInput::PressKey(KeyCode::Escape);
  h.Frames(2);
  // Proves the panel stopped the world; without this, the 1.0 expected after leaving could pass
  // with no pause at all.
  ASSERT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(h.Press(flow::names::kPauseHomeButton));
  ASSERT_TRUE(h.RunUntilScene(flow::kMainMenu, 1));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  const double before = Time::time();
  h.Seconds(1);
  EXPECT_NEAR(Time::time() - before, 1.0, 1e-3);
}

TEST(PausePanel, TheBackKeyPausesTheChaseAndTheParkWithoutLeavingThem) {
  // Each scene gets its own harness, so a pause in the chase cannot carry over to the park.
  for (int scene : {flow::kPoliceChase, flow::kFreeMode}) {
    SCOPED_TRACE(scene);
    test::HarnessOptions o;
    o.startScene = scene;
    test::GameHarness h(o);
    h.Seconds(1);
    // Only the chase opens with panels that must be pressed away. The press is itself the
    // condition polled, so it is retried until the button answers or the limit runs out.
    if (scene == flow::kPoliceChase) {
      // Past the objective panel and the first wave's popup, into the running chase.
      ASSERT_TRUE(h.RunUntil([&] { return h.Press(flow::names::kChaseObjectiveButton); }, 20));
      ASSERT_TRUE(h.RunUntil([&] { return h.Press(flow::names::kChaseWaveButton); }, 5));
      h.Seconds(1);
    }
    ASSERT_EQ(Time::timeScale(), 1.0f);
    ScriptedInput::PressKey(KeyCode::Escape);
    h.Frames(3);
    EXPECT_EQ(h.ActiveScene(), scene) << "the back key pauses here; it does not drop the player to the menu";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ScriptedInput::PressKey(KeyCode::Escape);  // back while paused resumes
    h.Frames(3);
    EXPECT_EQ(h.ActiveScene(), scene);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST(PausePanel, ResumeRunsAgainAndRestartCountsWithoutAnAd) {
  // Declared before the harness, so it is destroyed after it and outlives whatever the scene does
  // with ads.
  test::FakeAdService ads;
  test::HarnessOptions o;
  o.startScene = flow::kFirstCareerLevel;
  test::GameHarness h(o);
  h.Seconds(1);
  ScriptedInput::PressKey(KeyCode::Escape);
  h.Frames(2);
  ASSERT_TRUE(h.Press(flow::names::kResumeButton));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(h.Find(flow::names::kPausePanel)->activeSelf());
  // Resume closed the panel, so it has to be opened again before its restart button can be
  // pressed.
  ScriptedInput::PressKey(KeyCode::Escape);
  h.Frames(2);
  ASSERT_TRUE(h.Press(flow::names::kPauseRestartButton));
  h.Frames(2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Two pauses but one restart give 1: resuming does not count.
  EXPECT_EQ(flow::keys::LevelRestarted.Get(), 1.0f);
  EXPECT_EQ(ads.interstitials, 0);
  EXPECT_EQ(h.ActiveScene(), flow::kFirstCareerLevel);
}

TEST(PausePanel, TheSoundSettingSetsTheListenerVolume) {
  for (int setting : {0, 1}) {
    test::HarnessOptions o;
    o.startScene = -1;
    test::GameHarness h(o);
    // Written before the panel exists, so the value is in place whenever the new component reads
    // it.
    flow::keys::Sound.Set(setting);
    GameObject::Create("panel")->AddComponent<PausePanel>();
    h.Frame();
    EXPECT_EQ(AudioListener::volume(), setting == 1 ? 1.0f : 0.0f);
  }
  // The volume is shared by the whole process. The last pass expects 1 already; setting it again
  // keeps a failed pass from muting later tests.
  AudioListener::SetVolume(1);
}

test::CourseSetup Course() {
  test::RegisterStandInCar();
  test::CourseSetup setup;
  setup.rings = test::StraightCourse(3);
  // The lambda captures nothing, so the fixture can run it after Course() has returned.
  setup.beforeLoad = [] {
    flow::keys::IsFirstRun.Set(1);
    flow::keys::Mode.Set(flow::modes::kCareer);
  };
  return setup;
}

TEST(WinPopUp, RestartOffersAnAdAndTheDoubledRewardIsPaidOnce) {
  test::FakeAdService ads;
  test::CareerFixture f(Course());
  // Ring 0 is taken at the spawn, so rings 1 and 2 complete the course of three.
  ASSERT_TRUE(f.DriveThrough(1));
  ASSERT_TRUE(f.DriveThrough(2));
  f.h().Seconds(5.5);
  CanvasManager_& hud = *CanvasManager_::instance;
  ASSERT_TRUE(hud.completePopup->activeSelf());
  EXPECT_EQ(ads.interstitials, 1);  // the popup itself offers one
  WinPopUp* win = hud.winPopUp.Get();
  // The label is spoiled on purpose: the 4000 expected below can then come neither from its old
  // text nor from parsing it.
  win->rewardText->text = "anything";
  // The video becomes ready only after the popup has opened, and the frames that follow give the
  // popup time to notice it.
  ads.videoReady = true;
  f.h().Frames(10);
  ASSERT_TRUE(f.h().Press(flow::names::kReward2xButton));
  EXPECT_EQ(ads.requested, flow::RewardType::Reward2x);
  EXPECT_EQ(ads.videos, 1);
  // The fake service only records the request, so the test makes the payment itself. The button
  // must be gone afterwards, which leaves the player nothing to press for a second doubling.
  hud.Reward2x_Reward();  // the dispatcher's payment after the video
  EXPECT_EQ(flow::keys::Coins.Get(), 4000);
  EXPECT_EQ(win->rewardText->text, "4000");
  EXPECT_FALSE(win->btn2x->activeSelf());

  // A scale that is neither paused nor normal shows that the restart sets 1 itself.
  Time::SetTimeScale(0.35f);
  ASSERT_TRUE(f.h().Press(flow::names::kCompleteRestartButton));
  // A running total: one from the popup opening, one from this restart.
  EXPECT_EQ(ads.interstitials, 2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(flow::keys::LevelRestarted.Get(), 0.0f);  // only the pause panel's restart counts
}

TEST(WinPopUp, LevelsAndHomeLoadTheirScenesAtNormalSpeed) {
  struct Case {
    const char* button;
    int scene;
  } cases[] = {{flow::names::kCompleteNextButton, flow::kLevelSelection}, {flow::names::kCompleteHomeButton, flow::kMainMenu}};
  for (const Case& c : cases) {
    test::CareerFixture f(Course());
    // Empty scenes stand in for the two menus, so the buttons have somewhere to go and only the
    // scene change is tested.
    SceneManager::Register(flow::kMainMenu, flow::kMainMenuName, [](Scene&) {});
    SceneManager::Register(flow::kLevelSelection, flow::kLevelSelectionName, [](Scene&) {});
    ASSERT_TRUE(f.DriveThrough(1));
    ASSERT_TRUE(f.DriveThrough(2));
    f.h().Seconds(5.5);
    // Time is stopped by hand, so the button must restore it for the last check to hold.
    Time::SetTimeScale(0);
    ASSERT_TRUE(f.h().Press(c.button)) << c.button;
    ASSERT_TRUE(f.h().RunUntilScene(c.scene, 1)) << c.button;
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST(DirectionalArrow, FloatsAboveTheCarAndPointsAtTheDueRing) {
  test::CareerFixture f(Course());
  GameObject* arrow = GameObject::Create("Arrow");
  arrow->tag = flow::tags::kArrow;
  // The position check below allows only 1e-3, so the arrow must have settled within the second
  // that follows.
  arrow->AddComponent<DirectionalArrowScript>()->damping = 60;
  f.h().Seconds(1);
  // Measured from the arrow, not the car, because the arrow floats 2.5 above it. A dot product
  // over 0.99 keeps the aim within about 8 degrees of the ring.
  const Vec3 toRing = f.ring(1)->transform().position() - arrow->transform().position();
  EXPECT_GT(Dot(arrow->transform().forward(), Normalized(toRing)), 0.99f);
  EXPECT_NEAR(Distance(arrow->transform().position(), f.car()->transform().position() + Vec3{0, 2.5f, 0}), 0, 1e-3f);
}

TEST(DirectionalArrow, HidesInScenesWithoutACourse) {
  for (int scene : {flow::kWelcomeLevel, flow::kFreeMode, flow::kPoliceChase}) {
    test::HarnessOptions o;
    o.startScene = -1;
    test::GameHarness h(o);
    // Each scene number is registered with nothing but an arrow in it, so the real scene's content
    // plays no part in the result.
    SceneManager::Register(scene, "", [](Scene&) {
      GameObject::Create("Arrow")->AddComponent<DirectionalArrowScript>();
    });
    SceneManager::LoadScene(scene);
    h.Frames(2);
    EXPECT_FALSE(h.Find("Arrow")->activeSelf()) << scene;
  }
}

}  // namespace
}  // namespace cc
