// The level HUD controller: layouts per mode, currencies, the end popups, skipping a ring for
// a gem or a video, the respawn at the last ring, and a car that falls off the map.
#include <gtest/gtest.h>

#include "flow/CanvasManager_.h"
#include "flow/CareerTestSupport.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "flow/WinPopUp.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleGlobals.h"
#include "support/FakeAdService.h"

namespace cc {
namespace {

using test::CareerFixture;
using test::CourseSetup;

// Runs the level HUD on short straight ring courses and checks what it shows, what it spends and
// where it puts the car. Career() prepares a setup whose beforeLoad callback writes the saved
// keys; the fixture runs it before loading the scene, because the HUD picks its layout and amounts
// from those keys. The fixture then runs frames until the car has taken ring 0, so a test body
// starts with one ring collected. Tests mostly call the HUD's button handlers directly and then
// step frames, since some effects land at the end of a frame or in a later physics step.
CourseSetup Career(int rings, int gems = 0) {
  test::RegisterStandInCar();
  CourseSetup setup;
  setup.rings = test::StraightCourse(rings);
  // Captured by value, because the callback runs after Career() has returned.
  setup.beforeLoad = [gems] {
    flow::keys::IsFirstRun.Set(1);
    flow::keys::Mode.Set(flow::modes::kCareer);
    flow::keys::Gems.Set(gems);
  };
  return setup;
}

// Dereferences without a check, so it may be used only while a fixture's scene is loaded, and the
// result must not be kept from one fixture to the next.
CanvasManager_& Hud() { return *CanvasManager_::instance; }

// A null reference counts as hidden. Only the object's own active flag is read, so a button inside
// a switched-off group still counts as shown.
bool Shown(const Ref<ui::Button>& b) { return b && b->gameObject().activeSelf(); }
bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

TEST(CanvasManager, LayoutFollowsTheMode) {
  struct Case {
    const char* mode;
    int firstRun;
    bool skipAndRespawn, reset, pause, repair, cash;
  } cases[] = {
      {flow::modes::kCareer, 1, true, false, true, true, false},
      {flow::modes::kFree, 1, false, true, true, true, false},
      {"", 0, false, false, false, true, false},  // a first launch: the welcome layout
      // The chase shows the cash group although "IsStuntMode" is 0: its layout comes a frame
      // after the stunt check.
      {flow::modes::kPoliceCarChase, 1, false, true, true, false, true},
  };
  for (const Case& c : cases) {
    CourseSetup setup = Career(3);
    // This replaces the callback that Career() installed, so both keys have to be written here.
    setup.beforeLoad = [c] {
      flow::keys::IsFirstRun.Set(c.firstRun);
      flow::keys::Mode.Set(c.mode);
    };
    CareerFixture f(setup);
    CanvasManager_& hud = Hud();
    SCOPED_TRACE(c.mode);
    // With the first-run key at 0 the HUD reports the welcome mode, whatever the mode key holds.
    EXPECT_EQ(hud.hudMode(), c.firstRun ? std::string(c.mode) : std::string(flow::modes::kWelcomeLevel));
    EXPECT_EQ(Shown(hud.skipbtn), c.skipAndRespawn);
    EXPECT_EQ(Shown(hud.respawnToCheckPoint_Btn), c.skipAndRespawn);
    EXPECT_EQ(Shown(hud.resetPos_Btn), c.reset);
    EXPECT_EQ(Shown(hud.pauseButton), c.pause);
    EXPECT_EQ(Shown(hud.repairCar), c.repair);
    EXPECT_EQ(Shown(hud.cashObject), c.cash);
  }
}

TEST(CanvasManager, CurrenciesAndTheEggCounter) {
  CourseSetup setup = Career(3, 7);
  // Replacing the callback drops the gem count passed to Career(), so the 7 is written again; mode
  // and first run stay at their defaults.
  setup.beforeLoad = [] {
    flow::keys::Coins.Set(1234);
    flow::keys::Gems.Set(7);
    flow::keys::EggCollected.Set(2);
  };
  CareerFixture f(setup);
  EXPECT_EQ(Hud().coinText->text, "1234");
  EXPECT_EQ(Hud().gemText->text, "7");
  EXPECT_EQ(Hud().easterEggText->text, "2 / 3");
}

TEST(CanvasManager, GemSkipNeedsAGemAndMovesTheCarIntoTheNextRing) {
  for (int gems : {0, 1}) {
    SCOPED_TRACE(gems);
    CareerFixture f(Career(4, gems));
    CanvasManager_& hud = Hud();
    ASSERT_EQ(f.level().collectedRings, 1);
    hud.SkipPopUp();
    EXPECT_EQ(hud.skipBtn_Gem->interactable, gems > 0);
    // The direct call bypasses the button, so the handler itself has to refuse when there are 0
    // gems.
    hud.skipCheckPoint_Gem();
    if (gems == 0) {
      // Not interactable; a call that gets through anyway changes nothing.
      EXPECT_EQ(flow::keys::Gems.Get(), 0);
      // The same wait as on the paid path below, so a move that came late would show up here too.
      f.h().Frames(3);
      EXPECT_EQ(f.level().collectedRings, 1);
      continue;
    }
    EXPECT_EQ(flow::keys::Gems.Get(), 0);
    // Checked before any frame runs: a gem skip moves the car at once, while the video skip needs
    // a frame.
    EXPECT_NEAR(Distance(f.car()->transform().position(), f.level().ringPosition[1]), 0, 1e-3f);
    EXPECT_GT(Dot(f.car()->transform().forward(), Vec3{0, 0, 1}), 0.999f);  // along ring 0 → ring 2
    EXPECT_EQ(f.level().collectedRings, 1);  // the ring's own pickup counts it
    f.h().Frames(3);
    EXPECT_EQ(f.level().collectedRings, 2);
    EXPECT_EQ(hud.gemText->text, "0");
  }
}

TEST(CanvasManager, SkippingIntoTheLastRingFacesForwardHidesTheSkipAndCompletes) {
  CareerFixture f(Career(4, 3));
  CanvasManager_& hud = Hud();
  // Rings 1 and 2 plus ring 0 from the start make 3 of 4, which leaves ring 3, the last, as the
  // next target.
  ASSERT_TRUE(f.DriveThrough(1));
  ASSERT_TRUE(f.DriveThrough(2));
  ASSERT_EQ(f.level().collectedRings, 3);
  EXPECT_TRUE(Shown(hud.skipbtn));
  hud.skipCheckPoint_Gem();
  EXPECT_FALSE(Shown(hud.skipbtn));
  // No ring follows to aim at, and the last ring is itself turned back toward ring 2. A car that
  // copied its heading would face -z and fail here.
  EXPECT_GT(Dot(f.car()->transform().forward(), Vec3{0, 0, 1}), 0.999f);
  EXPECT_TRUE(f.h().log().Contains("Collected : 3"));
  f.h().Frames(3);
  EXPECT_EQ(f.level().collectedRings, 4);
  // The payout and popup come 5 s after the last ring is taken.
  f.h().Seconds(5.5);
  EXPECT_TRUE(hud.completePopup->activeSelf());
  EXPECT_EQ(flow::keys::Coins.Get(), 2000);
}

TEST(CanvasManager, VideoSkipAsksForTheRewardAndCanSkipMovesForFree) {
  test::FakeAdService ads;
  CareerFixture f(Career(4, 0));
  CanvasManager_& hud = Hud();
  hud.SkipBtn();
  EXPECT_EQ(ads.requested, flow::RewardType::SkipCheckpoint);
  EXPECT_EQ(ads.videos, 1);
  // The dispatcher pays by starting CanSkip: the car is at the next ring at the end of the frame.
  hud.SkipCheckPoint_Reward();
  f.h().Frame();
  EXPECT_NEAR(Distance(f.car()->transform().position(), f.level().ringPosition[1]), 0, 1e-3f);
  // The balance began at 0, so a skip that charged a gem would not leave it at 0 unless it were
  // clamped.
  EXPECT_EQ(flow::keys::Gems.Get(), 0);
}

TEST(CanvasManager, WithoutAnAdFacadeTheVideoButtonsSayNoVideo) {
  CareerFixture f(Career(4));
  ASSERT_TRUE(f.h().Press(flow::names::kSkipButton));
  f.h().Frames(2);
  EXPECT_TRUE(f.h().Find(flow::names::kSkipPopup)->activeSelf());
  GameObject* video = f.h().Find(flow::names::kSkipVideoButton);
  EXPECT_FALSE(video->GetComponent<ui::Button>()->interactable);
  EXPECT_EQ(video->transform().Find("Text")->gameObject().GetComponent<ui::Text>()->text, "NO VIDEO");
  Hud().SkipBtn();
  EXPECT_TRUE(f.h().log().Contains("Adsmanager is Null"));
  {
    // The facade appears while the popup is already open, so the button has to update without
    // being reopened.
    test::FakeAdService ads;
    ads.videoReady = true;
    f.h().Frames(10);
    EXPECT_TRUE(video->GetComponent<ui::Button>()->interactable);
    EXPECT_EQ(video->transform().Find("Text")->gameObject().GetComponent<ui::Text>()->text, "FREE");
  }
}

TEST(CanvasManager, RespawnAfterRingThreeHoldsTheCarAboveItFacingRingFourThenReleases) {
  CareerFixture f(Career(6));
  ASSERT_TRUE(f.DriveThrough(1));
  ASSERT_TRUE(f.DriveThrough(2));
  ASSERT_TRUE(f.DriveThrough(3));
  ASSERT_EQ(f.level().collectedRings, 4);
  auto* body = f.car()->GetComponent<Rigidbody>();
  // A moving car makes the final velocity check meaningful: the respawn has to drop this speed,
  // not just pause it.
  body->SetVelocity({3, 0, 7});
  Hud().RespawnTocheckpoint();
  EXPECT_TRUE(body->isKinematic());
  f.h().Frame();  // moved at the end of this frame
  const Vec3 ring3 = f.level().ringPosition[3], ring4 = f.level().ringPosition[4];
  // Ring 3 is at (0, 1, 90), so the car is held at (0, 3, 90).
  EXPECT_NEAR(Distance(f.car()->transform().position(), ring3 + Vec3{0, 2, 0}), 0, 1e-3f);
  EXPECT_GT(Dot(f.car()->transform().forward(), Normalized(ring4 - ring3)), 0.999f);
  EXPECT_TRUE(body->isKinematic());
  f.h().Frame();  // released one frame later
  EXPECT_FALSE(body->isKinematic());
  EXPECT_LT(Magnitude(body->velocity()), 1e-3f);
}

TEST(CanvasManager, EndPopupsReplaceTheHudAndReportOnce) {
  test::FakeAdService ads;
  CourseSetup setup = Career(4);
  setup.timed = true;
  setup.time = 2;
  CareerFixture f(setup);
  // Outlasts the 2 s limit, so the level is lost with only ring 0 taken.
  f.h().Seconds(2.5);
  CanvasManager_& hud = Hud();
  EXPECT_TRUE(hud.losePopup->activeSelf());
  EXPECT_FALSE(hud.HUD_->activeSelf());
  EXPECT_TRUE(hud.levelEnded());
  // The level controller asks for an interstitial when the level is lost.
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_EQ(f.h().log().Count(LogLevel::Info, "result: level 1 failed"), 1);
}

TEST(CanvasManager, ACarBelowTheMapIsBroughtBackToTheLastRing) {
  CareerFixture f(Career(4));
  ASSERT_TRUE(f.DriveThrough(1));
  // Far below the ground and well past the last ring at z = 90, so the car cannot touch a ring by
  // chance.
  f.car()->transform().SetPosition({0, -30, 500});
  f.h().Frames(3);
  // Ring 1 was the last one taken: (0, 1, 30) plus 2 m of height gives (0, 3, 30).
  EXPECT_NEAR(Distance(f.car()->transform().position(), f.level().ringPosition[1] + Vec3{0, 2, 0}), 0, 1e-3f);
  EXPECT_TRUE(f.h().log().Contains("the car fell off the course"));
}

}  // namespace
}  // namespace cc
