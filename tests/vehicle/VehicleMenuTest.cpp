// The spawner and dashboard on the level HUD: the spawned car's set-up from the player's
// settings and the dashboard captions, on a test course with a stand-in car whose motion and
// drivetrain state the test writes.
#include <gtest/gtest.h>

#include "flow/CareerTestSupport.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/DrivingAssist.h"
#include "platform/vehicle/FlipControl.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/SteeringPresetSwitch.h"
#include "platform/vehicle/StuntDetector.h"
#include "platform/vehicle/Transmission.h"

namespace cc {
namespace {

using test::CareerFixture;
using test::CourseSetup;
using test::StraightCourse;

enum class Box { Gears, Continuous };

// A car of the dashboard tests: controller, motor, gearbox or continuous transmission, flip
// control, stunt detector, steering presets and assist, all switched off so what the test
// writes stays.
void RegisterDashboardCars() {
  for (Box box : {Box::Gears, Box::Continuous}) {
    std::string name = box == Box::Gears ? "PlayerCars/GearCar" : "PlayerCars/CvtCar";
    // box is captured by value because the builder runs later, when a car is spawned and the loop
    // variable is gone.
    Resources::RegisterPrefab(name, [box] {
      GameObject* car = GameObject::Create("DashboardCar");
      car->tag = flow::tags::kCar;
      // Without gravity the body stays where it is put and gathers no falling speed that could
      // disturb the readings.
      car->AddComponent<Rigidbody>()->SetUseGravity(false);
      car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4});
      car->AddComponent<VehicleController>()->SetEnabled(false);
      GameObject* drivetrain = GameObject::Create("Drivetrain", &car->transform());
      drivetrain->AddComponent<CombustionMotor>()->SetEnabled(false);
      if (box == Box::Gears)
        drivetrain->AddComponent<GearboxTransmission>()->SetEnabled(false);
      else
        drivetrain->AddComponent<ContinuousTransmission>()->SetEnabled(false);
      car->AddComponent<FlipControl>()->SetEnabled(false);
      car->AddComponent<StuntDetector>()->SetEnabled(false);
      car->AddComponent<SteeringPresetSwitch>()->SetEnabled(false);
      // Unlike the components above, the assist is left enabled here, so the spawner has to switch
      // it off for a car outside stunt mode.
      car->AddComponent<DrivingAssist>();
      return car;
    });
  }
}

// before runs ahead of the level load, which is when settings that the spawner reads must already
// be stored; writing them after the fixture is built would be too late for the first car.
CourseSetup DashboardCourse(Box box = Box::Gears, std::function<void()> before = {}) {
  RegisterDashboardCars();
  CourseSetup setup;
  setup.rings = StraightCourse(3);
  setup.car = box == Box::Gears ? "GearCar" : "CvtCar";
  setup.beforeLoad = std::move(before);
  return setup;
}

// Dereferences the tagged canvas without a check, so a CareerFixture has to be alive when this is
// called.
VehicleMenu& Spawner() { return *GameObject::FindWithTag(flow::tags::kCanves)->GetComponent<VehicleMenu>(); }

TEST(VehicleMenu, SpeedCaptionAndNeedleShowWholeMilesPerHour) {
  CareerFixture f(DashboardCourse());
  VehicleMenu& menu = Spawner();
  ASSERT_NE(menu.vp.Get(), nullptr);
  struct Case {
    float metresPerSecond;
    const char* caption;
    float needle;
  } cases[] = {{0, "0 MPH", 0}, {10, "22 MPH", 22}, {44.704f, "100 MPH", 100}, {0.2f, "0 MPH", 0}};
  for (const Case& c : cases) {
    menu.vp->velMag = c.metresPerSecond;
    f.h().Frame();
    EXPECT_EQ(menu.speedText->text, c.caption);
    EXPECT_NEAR(menu.carSpeed, c.metresPerSecond * kMphPerMetrePerSecond, 1e-3f);
    EXPECT_EQ(menu.needleRotation, c.needle);
    // Angles read back from a transform may come as 338 where −22 was set, so the two are compared
    // by their difference around the circle.
    EXPECT_NEAR(DeltaAngle(menu.needle->transform().localEulerAngles().z, -c.needle), 0, 0.01f) << c.caption;
  }
}

TEST(VehicleMenu, GearboxAndContinuousTransmissionCaptions) {
  {
    // Each fixture sits in its own block, so the first level is torn down before the second, with
    // the other car, is loaded.
    CareerFixture f(DashboardCourse(Box::Gears));
    VehicleMenu& menu = Spawner();
    ASSERT_NE(menu.gearbox.Get(), nullptr);
    struct Case {
      // Index 0 is reverse and 1 neutral, so forward gears are shown as the index less one: 2
      // reads as 1 and 7 as 6.
      int gear;
      const char* caption;
    } cases[] = {{0, "Gear: R"}, {1, "Gear: N"}, {2, "Gear: 1"}, {3, "Gear: 2"}, {7, "Gear: 6"}};
    for (const Case& c : cases) {
      menu.gearbox->currentGear = c.gear;
      f.h().Frame();
      EXPECT_EQ(menu.gearText->text, c.caption);
    }
  }
  {
    CareerFixture f(DashboardCourse(Box::Continuous));
    VehicleMenu& menu = Spawner();
    ASSERT_NE(menu.varTrans.Get(), nullptr);
    // With no gearbox on the car the caption has to come from the continuous transmission, its
    // ratio cut to two decimals: 1.234 shows as 1.23.
    EXPECT_EQ(menu.gearbox.Get(), nullptr);
    menu.varTrans->currentRatio = 1.234f;
    f.h().Frame();
    EXPECT_EQ(menu.gearText->text, "Ratio: 1.23");
  }
}

TEST(VehicleMenu, RpmMeterAndBoostGaugeFollowTheMotor) {
  CareerFixture f(DashboardCourse());
  VehicleMenu& menu = Spawner();
  ASSERT_NE(menu.engine.Get(), nullptr);
  menu.engine->targetPitch = 0.6f;
  menu.engine->maxBoost = 2;
  // The gauge shows boost as a share of the maximum: 0.5 / 2 = 0.25. The rpm meter takes
  // targetPitch unchanged.
  menu.engine->boost = 0.5f;
  f.h().Frame();
  EXPECT_FLOAT_EQ(menu.rpmMeter->value(), 0.6f);
  EXPECT_FLOAT_EQ(menu.boostMeter->fillAmount(), 0.25f);
  // A motor without boost leaves the gauge where it was.
  menu.engine->maxBoost = 0;
  menu.engine->boost = 0;
  f.h().Frame();
  EXPECT_FLOAT_EQ(menu.boostMeter->fillAmount(), 0.25f);
}

TEST(VehicleMenu, TheAutomaticSwitchSetsUpTheTransmissionAndReverse) {
  // Brake doubles as reverse unless the car has gears and the driver shifts them. A continuous
  // transmission has no reverse gear to select, so it keeps the setting even with the switch off.
  struct Case {
    Box box;
    bool automatic;
    bool brakeIsReverse;
  } cases[] = {{Box::Gears, true, true}, {Box::Gears, false, false},
               {Box::Continuous, true, true}, {Box::Continuous, false, true}};
  for (const Case& c : cases) {
    CareerFixture f(DashboardCourse(c.box));
    VehicleMenu& menu = Spawner();
    menu.autoShiftToggle->SetIsOn(c.automatic);
    GameObject* old = VehicleMenu::newVehicle.Get();
    // The switch is applied when a car is set up, so moving it needs a new spawn. The request is
    // taken up in the next frame, and the check against old makes sure the settings are read from
    // the new car.
    menu.activateCar = true;  // spawn again with the switch as the player set it
    f.h().Frame();
    ASSERT_NE(VehicleMenu::newVehicle.Get(), old);
    EXPECT_EQ(menu.autoShift, c.automatic);
    EXPECT_EQ(menu.trans->automatic, c.automatic);
    EXPECT_EQ(menu.vp->brakeIsReverse, c.brakeIsReverse) << (c.box == Box::Gears ? "gears " : "cvt ") << c.automatic;
  }
}

TEST(VehicleMenu, StuntModeSetsUpTheCarsAirControlAndTheStuntCaptions) {
  struct Case {
    // The key left unset and the key at 0 must give the same plain car; 1 turns on flipping power,
    // the stop after a flip, the assist and both captions.
    int isStuntMode;  // -1: never set
    Vec3 flipPower, rotationCorrection;
    bool stopFlip;
  } cases[] = {{-1, {0, 0, 0}, {0, 0, 0}, false}, {0, {0, 0, 0}, {0, 0, 0}, false}, {1, {10, 10, -10}, {0, 0, 0}, true}};
  for (const Case& c : cases) {
    CareerFixture f(DashboardCourse(Box::Gears, [&c] {
      // For −1 nothing is written at all, so that case exercises the key's own default.
      if (c.isStuntMode >= 0) flow::keys::IsStuntMode.Set(c.isStuntMode);
    }));
    const bool stunt = c.isStuntMode == 1;
    VehicleMenu& menu = Spawner();
    EXPECT_EQ(menu.stuntMode, stunt);
    EXPECT_EQ(menu.assist, stunt);
    EXPECT_EQ(menu.stuntText->gameObject().activeSelf(), stunt);
    EXPECT_EQ(menu.scoreText->gameObject().activeSelf(), stunt);
    auto* flip = f.car()->GetComponent<FlipControl>();
    EXPECT_EQ(flip->flipPower, c.flipPower) << c.isStuntMode;
    EXPECT_EQ(flip->rotationCorrection, c.rotationCorrection) << c.isStuntMode;
    EXPECT_EQ(flip->stopFlip, c.stopFlip);
    EXPECT_EQ(f.car()->GetComponent<DrivingAssist>()->Enabled(), stunt);
    EXPECT_EQ(menu.stunter.Get(), f.car()->GetComponent<StuntDetector>());
  }
}

TEST(VehicleMenu, StuntCaptionStaysTwoSecondsAfterTheStunt) {
  CareerFixture f(DashboardCourse(Box::Gears, [] { flow::keys::IsStuntMode.Set(1); }));
  VehicleMenu& menu = Spawner();
  StuntDetector* detector = menu.stunter.Get();
  ASSERT_NE(detector, nullptr);
  detector->stuntString = "Front Flip x2";
  detector->score = 12345.6f;
  f.h().Frame();
  EXPECT_EQ(menu.stuntText->text, "Front Flip x2");
  // 12345.6 is rounded to 12,346 and grouped by thousands.
  EXPECT_EQ(menu.scoreText->text, "Score: 12,346");
  // The detector is switched off, so the emptied string stays empty and the caption runs on its
  // own timer: still there after 1.9 s, gone after 1.9 + 0.15 = 2.05 s.
  detector->stuntString.clear();
  f.h().Seconds(1.9);
  EXPECT_EQ(menu.stuntText->text, "Front Flip x2");
  f.h().Seconds(0.15);
  EXPECT_EQ(menu.stuntText->text, "");
}

TEST(VehicleMenu, SteeringPresetCaption) {
  CareerFixture f(DashboardCourse());
  VehicleMenu& menu = Spawner();
  ASSERT_NE(menu.propertySetter.Get(), nullptr);
  const char* captions[] = {"Normal Steering", "Skid Steering", "Crab Steering"};
  for (int preset = 0; preset < 3; ++preset) {
    // The preset number is the index into the captions. The component is switched off and so
    // leaves the written value alone.
    menu.propertySetter->currentPreset = preset;
    f.h().Frame();
    EXPECT_EQ(menu.propertySetterText->text, captions[preset]);
  }
}

TEST(VehicleMenu, ASelectedCarOutsideTheListSpawnsNothing) {
  // The selection is stored before the load, so the very first spawn meets the bad number. It must
  // log one error and leave the menu without a vehicle.
  CareerFixture f(DashboardCourse(Box::Gears, [] { flow::keys::CarSelected.Set(3); }));
  EXPECT_EQ(f.car(), nullptr);
  EXPECT_EQ(Spawner().vp.Get(), nullptr);
  EXPECT_EQ(f.h().log().Count(LogLevel::Error, "car number 3 is not in the list"), 1);
  f.h().Frames(10);  // the dashboard and the level go on without a car
}

TEST(VehicleMenu, ChaseSpawnsHoldACooldownOfOneSecond) {
  CareerFixture f(DashboardCourse());
  VehicleMenu& menu = Spawner();
  // The damage variant is given the same prefab as the player's car, so its clones carry the name
  // that chaseCars counts.
  menu.chaseVehicleDamage = "PlayerCars/GearCar";
  auto chaseCars = [] {
    // Counts living cars by name and takes off the player's own. Cars already marked for
    // destruction are left out, since they linger until the frame ends.
    int n = 0;
    for (GameObject* go : AllGameObjects())
      if (go->name == "DashboardCar" && !go->IsDestroying()) ++n;
    return n - 1;  // the player's own car
  };
  menu.SpawnChaseVehicle();
  f.h().Seconds(0.5);
  // Half a second after the first spawn the other spawn call is refused as well, so the two share
  // one cooldown. After 0.5 + 0.6 = 1.1 s the next request goes through and makes two.
  menu.SpawnChaseVehicleDamage();
  EXPECT_EQ(chaseCars(), 1);
  f.h().Seconds(0.6);
  menu.SpawnChaseVehicle();
  EXPECT_EQ(chaseCars(), 2);
}

}  // namespace
}  // namespace cc
