// The driving input of the level HUD: the shared interstitial counter, boost and the pedals,
// the back key, the control schemes, and the on-screen buttons pressed with the mouse and
// with several fingers, beside the keyboard.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/MobileInput.h"
#include "controls/MobileInputGet.h"
#include "flow/CanvasManager_.h"
#include "flow/CareerTestSupport.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "support/FakeAdService.h"

namespace cc {
namespace {

using test::CareerFixture;
using test::CourseSetup;

constexpr const char* kInputCar = "StandInWithInput";

// The stand-in car with the touch input every player car carries.
void RegisterInputCar() {
  Resources::RegisterPrefab(std::string("PlayerCars/") + kInputCar, [] {
    GameObject* car = Resources::Instantiate(std::string("PlayerCars/") + test::kStandInCar);
    car->AddComponent<MobileInputGet>();
    return car;
  });
}

CourseSetup Course(bool adsAllowed, const char* scheme = nullptr) {
  test::RegisterStandInCar();
  RegisterInputCar();
  CourseSetup setup;
  setup.rings = test::StraightCourse(4);
  setup.car = kInputCar;
  setup.beforeLoad = [adsAllowed, scheme] {
    flow::keys::IsFirstRun.Set(adsAllowed ? 1 : 0);
    flow::keys::Mode.Set(flow::modes::kCareer);
    if (scheme) flow::keys::GameMode.Set(scheme);
  };
  return setup;
}

MobileInput& Input(CareerFixture& f) {
  (void)f;
  return *GameObject::FindWithTag(flow::tags::kCanves)->GetComponent<MobileInput>();
}

TEST(MobileInput, TheSeventhRepairShowsAnInterstitialThenEveryFifth) {
  test::FakeAdService ads;
  CareerFixture f(Course(true));
  MobileInput& input = Input(f);
  std::vector<int> shownAt;
  for (int call = 1; call <= 22; ++call) {
    const int before = ads.interstitials;
    input.RepairCar();
    if (ads.interstitials > before) shownAt.push_back(call);
  }
  EXPECT_EQ(shownAt, (std::vector<int>{7, 12, 17, 22}));
}

TEST(MobileInput, RepairResetAndRespawnShareOneCounter) {
  test::FakeAdService ads;
  CareerFixture f(Course(true));
  MobileInput& input = Input(f);
  for (int i = 0; i < 3; ++i) input.RepairCar();
  for (int i = 0; i < 3; ++i) input.ResetCarPos();
  EXPECT_EQ(ads.interstitials, 0);
  CanvasManager_::instance->RespawnTocheckpoint();  // the 7th call of the shared counter
  EXPECT_EQ(ads.interstitials, 1);
}

TEST(MobileInput, BeforeTheMainMenuWasOpenedNothingShowsAnAd) {
  test::FakeAdService ads;
  CareerFixture f(Course(false));
  MobileInput& input = Input(f);
  EXPECT_FALSE(input.canPlayAds);
  for (int i = 0; i < 12; ++i) {
    input.RepairCar();
    input.ResetCarPos();
  }
  input.Pause();
  EXPECT_EQ(ads.interstitials, 0);
  EXPECT_EQ(input.adsCount, 0);  // the counter only runs while ads may play
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(1);
}

TEST(MobileInput, PauseShowsAnInterstitialWithoutTheCounter) {
  test::FakeAdService ads;
  CareerFixture f(Course(true));
  MobileInput& input = Input(f);
  input.Pause();
  EXPECT_EQ(ads.interstitials, 1);
  EXPECT_EQ(input.adsCount, 0);
  EXPECT_TRUE(f.h().Find(flow::names::kPausePanel)->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(1);
}

TEST(MobileInput, ReleasingBoostReleasesTheAcceleratorEvenWhileItIsHeld) {
  CareerFixture f(Course(true));
  MobileInput& input = Input(f);
  VehicleController* car = f.controller();
  input.SetAccel(1);
  f.h().Frames(2);
  EXPECT_EQ(car->accelInput(), 1.0f);
  input.SetBoost(true);
  f.h().Frames(2);
  EXPECT_TRUE(car->boostButton);
  input.SetBoost(false);
  f.h().Frames(2);
  EXPECT_EQ(input.accel, 0.0f);
  EXPECT_EQ(car->accelInput(), 0.0f);  // until the accelerator is pressed again
  EXPECT_FALSE(car->boostButton);
  input.SetAccel(1);
  f.h().Frames(2);
  EXPECT_EQ(car->accelInput(), 1.0f);
}

TEST(MobileInput, SettersClampToTheirRanges) {
  CareerFixture f(Course(true));
  MobileInput& input = Input(f);
  input.SetAccel(3);
  input.SetBrake(-2);
  input.SetEbrake(0.5f);
  input.SetSteer(-4);
  EXPECT_EQ(input.accel, 1.0f);
  EXPECT_EQ(input.brake, 0.0f);
  EXPECT_EQ(input.ebrake, 0.5f);
  EXPECT_EQ(input.steer, -1.0f);
  input.SetSteerWheel(0.25f);
  EXPECT_EQ(input.steer, 0.25f);
}

TEST(MobileInput, TheBackKeyTogglesPauseAndNeverShowsAnAd) {
  test::FakeAdService ads;
  CareerFixture f(Course(true));
  GameObject* panel = f.h().Find(flow::names::kPausePanel);
  ScriptedInput::PressKey(KeyCode::Escape);
  f.h().Frames(2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(panel->activeSelf());
  ScriptedInput::PressKey(KeyCode::Escape);  // back while paused resumes
  f.h().Frames(2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());
  ScriptedInput::PressKey(KeyCode::Escape);
  f.h().Frames(2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(ads.interstitials, 0);
  Time::SetTimeScale(1);
}

// Backspace is the keyboard's respawn button: back to the last ring while driving, nothing
// while paused or where the HUD shows no respawn button.
TEST(MobileInput, BackspaceTakesTheCarBackToTheLastRingLikeTheRespawnButton) {
  CareerFixture f(Course(true));
  ASSERT_TRUE(f.DriveThrough(1));
  ASSERT_TRUE(f.DriveThrough(2));
  const Vec3 ring = f.level().ringPosition[2] + Vec3{0, 2, 0};
  const Vec3 away{40, 1, 10};
  struct Case {
    const char* what;
    bool paused, buttonShown, backAtRing;
  };
  const Case cases[] = {
      {"paused", true, true, false},
      {"no respawn button in this layout", false, false, false},
      {"driving", false, true, true},
  };
  GameObject& button = CanvasManager_::instance->respawnToCheckPoint_Btn->gameObject();
  for (const Case& c : cases) {
    f.car()->transform().SetPosition(away);
    f.h().Frame();
    button.SetActive(c.buttonShown);
    Time::SetTimeScale(c.paused ? 0.0f : 1.0f);
    ScriptedInput::PressKey(KeyCode::Backspace);
    f.h().Frames(2);
    Time::SetTimeScale(1);
    EXPECT_EQ(Distance(f.car()->transform().position(), ring) < 1e-2f, c.backAtRing) << c.what;
  }
}

TEST(MobileInput, TiltFromThePausePanelSteersTheRunningCarAndALaterOne) {
  CareerFixture f(Course(true));
  MobileInput& input = Input(f);
  VehicleController* car = f.controller();
  ScriptedInput::SetAcceleration({0.4f, -0.9f, -0.2f});
  f.h().Frames(3);
  EXPECT_EQ(car->steerInput(), 0.0f);  // button mode: the tilt does not steer
  input.PausePanelControl(flow::controlSchemes::kTilt);
  EXPECT_EQ(flow::keys::GameMode.Get(), "Tilt");
  EXPECT_FALSE(input.leftButton->activeSelf());
  f.h().Frames(3);
  EXPECT_NEAR(car->steerInput(), 0.4f, 1e-4f);  // the tilt held still: no delta term
  EXPECT_NEAR(car->pitchInput(), 0.2f, 1e-4f);

  GameObject* later = Resources::Instantiate(std::string("PlayerCars/") + kInputCar, {50, 1, 0}, kQuatIdentity);
  EXPECT_TRUE(later->GetComponent<MobileInputGet>()->useAccelerometer);
  input.PausePanelControl(flow::controlSchemes::kButton);
  EXPECT_TRUE(input.leftButton->activeSelf());
  EXPECT_EQ(flow::keys::GameMode.Get(), "Button");
}

TEST(MobileInput, AQuickTurnOfThePhoneSteersHarderThanTheTiltAlone) {
  CareerFixture f(Course(true, flow::controlSchemes::kTilt));
  VehicleController* car = f.controller();
  ScriptedInput::SetAcceleration({0, -1, 0});
  f.h().Frames(3);
  ScriptedInput::SetAcceleration({0.05f, -1, 0});
  // The first step after the turn: 0.05 of tilt plus ten times the step's change of 0.05.
  float strongest = 0;
  for (int i = 0; i < 3; ++i) {
    f.h().Frame();
    strongest = std::max(strongest, car->steerInput());
  }
  EXPECT_NEAR(strongest, 0.55f, 1e-4f);
  f.h().Frames(3);
  EXPECT_NEAR(car->steerInput(), 0.05f, 1e-4f);
}

TEST(MobileInput, ControlsInitHighlightsTheStoredScheme) {
  struct Case {
    const char* stored;
    float tiltAlpha, buttonAlpha;
  } cases[] = {{nullptr, 0.6f, 1}, {"Tilt", 1, 0.6f}, {"Button", 0.6f, 1}};
  for (const Case& c : cases) {
    CareerFixture f(Course(true, c.stored));
    MobileInput& input = Input(f);
    EXPECT_FLOAT_EQ(input.tiltCtrl->gameObject().GetComponent<ui::Image>()->color.a, c.tiltAlpha) << (c.stored ? c.stored : "none");
    EXPECT_FLOAT_EQ(input.buttonCtrl->gameObject().GetComponent<ui::Image>()->color.a, c.buttonAlpha);
  }
}

// The on-screen pedal and steering, pressed with the mouse and with two fingers at once,
// and the keyboard beside them: whichever was touched last drives.
TEST(MobileInput, OnScreenButtonsDriveWithTheMouseAndTwoFingersBesideTheKeyboard) {
  CareerFixture f(Course(true));
  VehicleController* car = f.controller();
  ui::EventSystem* events = ui::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  Vec2 accelAt, leftAt;
  ASSERT_TRUE(events->TapPosition(*f.h().Find(flow::names::kAccelButton), accelAt));
  ASSERT_TRUE(events->TapPosition(*f.h().Find(flow::names::kLeftButton), leftAt));

  ScriptedInput::MouseDown(accelAt);
  f.h().Frames(3);
  EXPECT_EQ(car->accelInput(), 1.0f);
  ScriptedInput::MouseUp(accelAt);
  f.h().Frames(3);
  EXPECT_EQ(car->accelInput(), 0.0f);

  ScriptedInput::TouchDown(0, accelAt);
  ScriptedInput::TouchDown(1, leftAt);
  f.h().Frames(3);
  EXPECT_EQ(car->accelInput(), 1.0f);
  EXPECT_EQ(car->steerInput(), -1.0f);
  ScriptedInput::TouchUp(1, leftAt);
  f.h().Frames(3);
  EXPECT_EQ(car->steerInput(), 0.0f);  // the release's value; the per-step feed leaves it
  EXPECT_EQ(car->accelInput(), 1.0f);  // the other finger still holds the pedal
  ScriptedInput::TouchUp(0, accelAt);
  f.h().Frames(3);

  // The keyboard's own component writes on change; the HUD's unchanged values do not
  // overwrite it.
  car->SetAccel(0.7f);
  f.h().Frames(3);
  EXPECT_EQ(car->accelInput(), 0.7f);
}

}  // namespace
}  // namespace cc
