// Driving a player car on flat ground: acceleration, brakes, steering, righting and wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/DrivingAssist.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/SteeringPresetSwitch.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/Wheel.h"

namespace cc {
namespace {

using test::VehicleWorld;

// Seconds of full throttle from rest to `speed`, or −1 if not reached in 15 s.
float TimeTo(VehicleWorld& w, VehicleController& vc, float speed) {
  w.Seconds(1);  // settle on the springs
  vc.SetAccel(1);
  float t = 0;
  // The speed is tested first, so t grows by 0.02 only on calls where the car is still too slow;
  // reaching the speed on call 200 gives 199 × 0.02 = 3.98 s. The predicate also returns true once
  // t passes 15, which ends the wait, so t is checked again afterwards to tell a timeout from
  // success. The throttle is still fully open on return, and callers that want something else must
  // set it.
  if (!w.StepUntil([&] { return vc.velMag > speed || (t += 0.02f) > 15; }, 16) || t > 15) return -1;
  return t;
}

TEST(Driving, FullThrottlePassesTwentyInTheOrderOfPowerToWeight) {
  std::vector<float> times;
  for (const content::CarSpec& entry : content::kCarTable) {
    // A fresh world per car, so no run inherits speed or objects from the one before.
    VehicleWorld w;
    w.Ground();
    GameObject* car = w.Car(entry.name);
    auto* vc = car->GetComponent<VehicleController>();
    const float t = TimeTo(w, *vc, 20);
    EXPECT_GT(t, 0) << entry.name << " never reached 20 m/s";
    EXPECT_LT(t, 8) << entry.name;
    // Stored in table order, so index i in times and in kCarTable means the same car.
    times.push_back(t);
  }
  for (size_t i = 1; i < times.size(); ++i) {
    const content::CarSpec& slower = content::kCarTable[i - 1];
    const content::CarSpec& faster = content::kCarTable[i];
    // The comparison of times makes sense only if the table rises in torque per mass; a reordered
    // table stops here with its own message instead of looking like a driving fault.
    ASSERT_LT(slower.maxTorque / slower.mass, faster.maxTorque / faster.mass) << "table order";
    EXPECT_LT(times[i], times[i - 1]) << faster.name << " should reach 20 m/s before " << slower.name;
  }
}

TEST(Driving, AutomaticGearboxShiftsUpUnderFullThrottle) {
  VehicleWorld w;
  w.Ground();
  auto* vc = w.Car("Cruiser")->GetComponent<VehicleController>();
  // The gear is a member of this transmission type, so the base pointer is cast and a car with
  // another type fails here.
  auto* box = dynamic_cast<GearboxTransmission*>(vc->transmission.Get());
  ASSERT_NE(box, nullptr);
  ASSERT_GT(TimeTo(w, *vc, 25), 0);
  EXPECT_GE(box->currentGear, 3);
  EXPECT_GT(vc->motor->targetPitch, 0.2f);
  // Five percent of overshoot above the limit is tolerated.
  EXPECT_LE(vc->motor->rpm, vc->motor->maxRPM * 1.05f);
}

TEST(Driving, BrakingBringsTheCarToRestAndHoldingItReverses) {
  struct Case {
    bool brakeIsReverse;
    bool expectReverse;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    VehicleWorld w;
    w.Ground();
    GameObject* car = w.Car("Cruiser");
    auto* vc = car->GetComponent<VehicleController>();
    vc->brakeIsReverse = c.brakeIsReverse;
    ASSERT_GT(TimeTo(w, *vc, 20), 0);
    // Taken while the car still moves at about 20 m/s, so the distance covers the whole stop.
    const Vec3 from = car->transform().position();
    // TimeTo leaves the throttle at 1; without this the engine would work against the brake.
    vc->SetAccel(0);
    vc->SetBrake(1);
    ASSERT_TRUE(w.StepUntil([&] { return vc->velMag < 0.3f; }, 8)) << "still moving at " << vc->velMag;
    // Stopping from 20 m/s within 45 m needs an average deceleration of at least 20² / (2 × 45),
    // about 4.4 m/s².
    EXPECT_LT(Distance(from, car->transform().position()), 45) << "stopping distance from 20 m/s";
    // The brake stays down for these two seconds; what the car does with it is where the two cases
    // part.
    w.Seconds(2);
    if (c.expectReverse) {
      EXPECT_TRUE(vc->reversing);
      // velMag carries no direction, so the sign of the local z velocity shows that the car moves
      // backwards.
      EXPECT_LT(vc->localVelocity.z, -1) << "brake-is-reverse drives backwards once stopped";
    } else {
      EXPECT_LT(vc->velMag, 0.3f) << "stays at rest under the brake";
    }
  }
}

TEST(Driving, SteeringTurnsTheCarTowardsTheSideSteered) {
  for (float steer : {-1.0f, 1.0f}) {
    VehicleWorld w;
    w.Ground();
    GameObject* car = w.Car("Cruiser");
    auto* vc = car->GetComponent<VehicleController>();
    ASSERT_GT(TimeTo(w, *vc, 12), 0);
    const float xBefore = car->transform().position().x;
    vc->SetAccel(0.4f);
    vc->SetSteer(steer);
    w.Seconds(2);
    // Multiplying by steer folds left and right into one check: with steer -1 and forward.x -0.6
    // the product is 0.6, and its arcsine is about 37 degrees. The clamp keeps a rounding error
    // just above 1 from turning the arcsine into NaN.
    const Vec3 forward = car->transform().forward();
    // Heading turned at least 30 degrees to the steered side, and the car went that way.
    EXPECT_GT(std::asin(Clamp(forward.x * steer, -1.0f, 1.0f)) * kRad2Deg, 30) << steer;
    EXPECT_GT((car->transform().position().x - xBefore) * steer, 3) << steer;
    EXPECT_GT(car->transform().up().y, 0.9f) << "stays on its wheels";
  }
}

TEST(Driving, CarDroppedOnItsRoofIsRightedByTheAssist) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Cruiser", Vec3(0, 2, 0));
  car->transform().SetRotation(Euler(0, 30, 180));
  auto* vc = car->GetComponent<VehicleController>();
  auto* assist = car->GetComponent<DrivingAssist>();
  bool reported = false;
  // rolledOver is false again once the car is upright, so it is latched into reported on each
  // call. The wait ends only when four wheels touch, the car leans less than about 18 degrees
  // (cosine 0.95) and it has nearly stopped, which rules out a car caught mid-roll.
  ASSERT_TRUE(w.StepUntil([&] {
    reported = reported || assist->rolledOver;
    return vc->groundedWheels == 4 && car->transform().up().y > 0.95f && vc->velMag < 0.5f;
  }, 10));
  EXPECT_TRUE(reported) << "the assist reported the car rolled over";
  EXPECT_FALSE(assist->rolledOver);
}

TEST(Driving, SwitchedOffAssistLeavesTheCarOnItsRoof) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Cruiser", Vec3(0, 2, 0));
  car->transform().SetRotation(Euler(0, 0, 180));
  // Disabled before the first step, so the assist has no chance to act or to report a rollover.
  car->GetComponent<DrivingAssist>()->SetEnabled(false);
  w.Seconds(5);
  EXPECT_LT(car->transform().up().y, -0.9f);
  EXPECT_FALSE(car->GetComponent<DrivingAssist>()->rolledOver);
}

TEST(Driving, DetachedWheelFallsAwayAndComesBackOnReattach) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Cruiser");
  auto* vc = car->GetComponent<VehicleController>();
  w.Seconds(1);
  ASSERT_EQ(vc->groundedWheels, 4);
  // Index 0 is taken to be the same corner in both lists; the parent check after reattaching
  // depends on that.
  Suspension* corner = vc->suspensions[0].Get();
  Wheel* wheel = vc->wheels[0].Get();
  // The world position serves to measure how far the wheel goes, the local one to check that it
  // returns to its mount.
  const Vec3 mounted = wheel->transform().position();
  const Vec3 local = wheel->transform().localPosition();

  wheel->Detach();
  EXPECT_FALSE(wheel->connected());
  EXPECT_EQ(wheel->transform().parent(), nullptr);
  auto* body = wheel->gameObject().GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  w.Seconds(2);
  EXPECT_GT(Distance(wheel->transform().position(), mounted), 0.5f) << "the wheel left the car";
  // A standing wheel has its centre one radius above the ground, so a centre below 0.7 of it means
  // the wheel has tipped over.
  EXPECT_LT(wheel->transform().position().y, wheel->radius * 0.7f) << "and lies on its side";
  EXPECT_EQ(vc->groundedWheels, 3) << "the bare corner carries nothing";

  wheel->Reattach();
  EXPECT_TRUE(wheel->connected());
  EXPECT_EQ(wheel->transform().parent(), &corner->transform());
  // The tolerance leaves room for the suspension, which need not be at the same travel as before.
  EXPECT_NEAR(Distance(wheel->transform().localPosition(), local), 0, 0.2f);
  // The body from the detached phase stays on the wheel but is switched off, so this pointer
  // remains usable.
  EXPECT_FALSE(body->Enabled());
  w.Seconds(1);
  EXPECT_EQ(vc->groundedWheels, 4);
}

TEST(Driving, PoppedTyreLosesPressureUntilRepaired) {
  VehicleWorld w;
  w.Ground();
  auto* vc = w.Car("Cruiser")->GetComponent<VehicleController>();
  Wheel* wheel = vc->wheels[1].Get();
  // Just past the threshold; the test sets nothing but the damage, and the wheel must pop and leak
  // by itself during the following steps.
  wheel->damage = wheel->popDamage + 1;
  w.Seconds(2);
  EXPECT_TRUE(wheel->popped);
  EXPECT_GT(wheel->airLeakTime, 1.5f);
  EXPECT_LT(wheel->tyrePressure, wheel->initialTyrePressure);
  EXPECT_LT(wheel->EffectiveRadius(), wheel->radius);
}

TEST(Driving, CrabSteeringSlidesSidewaysWithoutTurning) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Dustdevil");
  auto* vc = car->GetComponent<VehicleController>();
  auto* presets = car->GetComponent<SteeringPresetSwitch>();
  w.Steps(1);
  presets->SetPreset(SteeringPresetSwitch::kCrab);
  // With the same factor at all four corners the wheels point the same way, which moves the car
  // sideways without turning it.
  for (const Ref<Suspension>& s : vc->suspensions) EXPECT_EQ(s->steerFactor, 1.0f);
  ASSERT_GT(TimeTo(w, *vc, 8), 0);
  vc->SetAccel(0.3f);
  vc->SetSteer(1);
  const float x = car->transform().position().x;
  w.Seconds(1.5f);
  // eulerAngles may report a small left turn as 355; DeltaAngle brings that back to -5 before the
  // size is compared.
  EXPECT_LT(std::fabs(DeltaAngle(0, car->transform().eulerAngles().y)), 15) << "heading kept";
  EXPECT_GT(car->transform().position().x - x, 2) << "moved to the right";

  presets->SetPreset(SteeringPresetSwitch::kSkid);
  EXPECT_TRUE(vc->skidSteer);
  for (const Ref<Suspension>& s : vc->suspensions) EXPECT_EQ(s->steerFactor, 0.0f);
  // From skid the cycle goes to crab and then to normal, which must also undo what the others set:
  // skidSteer off and a zero steer factor at index 2.
  presets->NextPreset();
  EXPECT_EQ(presets->currentPreset, SteeringPresetSwitch::kCrab);
  presets->NextPreset();
  EXPECT_EQ(presets->currentPreset, SteeringPresetSwitch::kNormal);
  EXPECT_EQ(vc->suspensions[2]->steerFactor, 0.0f);
  EXPECT_FALSE(vc->skidSteer);
}

TEST(Driving, BoostPushesHarderAndBurnsTheReservoir) {
  float speeds[2];
  for (int boosted = 0; boosted < 2; ++boosted) {
    VehicleWorld w;
    w.Ground();
    auto* vc = w.Car("Cruiser")->GetComponent<VehicleController>();
    w.Seconds(1);
    vc->SetAccel(1);
    // The button is the single difference between the two runs, so the gap in speed comes from the
    // boost.
    vc->boostButton = boosted == 1;
    w.Seconds(3);
    speeds[boosted] = vc->velMag;
    if (boosted) {
      EXPECT_LT(vc->motor->boost, vc->motor->maxBoost);
      // The reservoir may run dry within three seconds and end the boost, so an empty one is
      // accepted as well.
      EXPECT_TRUE(vc->motor->boosting || vc->motor->boost == 0);
    }
  }
  EXPECT_GT(speeds[1], speeds[0] + 3);
}

}  // namespace
}  // namespace cc
