// The tyre on its own: rolling, locking, spinning and the friction circle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/TyreModel.h"

namespace cc {
namespace {

// Builds a wheel whose rim moves exactly as fast as the road: the angular velocity is speed /
// radius, so 20 over 0.34 gives about 58.8 rad/s and no slip. Fields not set here, such as the
// torques and the grip curve, keep the defaults of TyreInput; each test then changes what it is
// about.
TyreInput Rolling(float speed) {
  TyreInput in;
  in.load = 3300;
  in.forwardSpeed = speed;
  in.radius = 0.34f;
  in.angularVelocity = speed / in.radius;
  in.inertia = 1.2f;
  in.grip = 1.0f;
  return in;
}

TEST(TyreModel, FreeRollingWheelKeepsRollingWithoutForce) {
  const TyreOutput out = SolveTyre(Rolling(20));
  EXPECT_FALSE(out.sliding);
  EXPECT_FALSE(out.locked);
  EXPECT_NEAR(out.forwardForce, 0, 1);
  EXPECT_NEAR(out.lateralForce, 0, 1);
  EXPECT_NEAR(out.angularVelocity * 0.34f, 20, 0.01f);
}

TEST(TyreModel, BrakeBeyondGripLocksAndSlidesAgainstTheMotion) {
  TyreInput in = Rolling(20);
  in.brakeTorque = 20000;
  TyreOutput out = SolveTyre(in);
  // Next step from the locked state: the wheel stays locked and the tyre slides.
  in.angularVelocity = out.angularVelocity;
  out = SolveTyre(in);
  EXPECT_TRUE(out.locked);
  EXPECT_TRUE(out.sliding);
  EXPECT_FLOAT_EQ(out.angularVelocity, 0);
  EXPECT_LT(out.forwardForce, 0);
  // The grip factor is 1 in Rolling(), so it can be left out of the product here.
  EXPECT_NEAR(out.forwardForce, -in.load * in.curve.slideGrip, 1);
  // The wheel stands while the road passes at 20, which is a slip ratio of -1.
  EXPECT_NEAR(out.slipRatio, -1, 0.01f);
}

TEST(TyreModel, GentleBrakeSlowsTheWheelWithoutLocking) {
  TyreInput in = Rolling(20);
  // 400 over a radius of 0.34 asks for about 1176 N of braking. The 15 % tolerance, about 176 N,
  // leaves room for the share of the torque that slows the wheel itself.
  in.brakeTorque = 400;
  const TyreOutput out = SolveTyre(in);
  EXPECT_FALSE(out.locked);
  EXPECT_FALSE(out.sliding);
  // The tyre passes (nearly) the brake torque to the road.
  EXPECT_NEAR(out.forwardForce, -400 / in.radius, 0.15f * 400 / in.radius);
}

TEST(TyreModel, DriveTorqueWithinGripPushesAtTorqueOverRadius) {
  TyreInput in = Rolling(5);
  in.driveTorque = 600;
  const TyreOutput out = SolveTyre(in);
  EXPECT_FALSE(out.sliding);
  EXPECT_NEAR(out.forwardForce, 600 / in.radius, 0.15f * 600 / in.radius);
  EXPECT_GT(out.longitudinalSlip, 0);
}

TEST(TyreModel, TooMuchTorqueSpinsTheWheelUp) {
  TyreInput in = Rolling(5);
  // 5000 / 0.34 would need about 14700 N from a tyre loaded with 3300 N, so the surplus torque has
  // to speed the wheel up.
  in.driveTorque = 5000;
  const TyreOutput out = SolveTyre(in);
  EXPECT_TRUE(out.sliding);
  EXPECT_GT(out.angularVelocity, in.angularVelocity);
  EXPECT_LE(out.forwardForce, in.load * in.grip * in.curve.peakGrip + 1);
}

TEST(TyreModel, CombinedForceStaysInsideTheFrictionCircle) {
  struct Case {
    float lateralSpeed, driveTorque, brakeTorque;
  };
  // Cornering alone, cornering under power and cornering under braking. The lateral speeds are all
  // positive, which is why the sideways force is expected to be negative in each case.
  const Case cases[] = {{3, 0, 0}, {8, 2000, 0}, {5, 0, 8000}, {1, 4000, 0}, {12, 0, 0}};
  for (const Case& c : cases) {
    TyreInput in = Rolling(15);
    in.lateralSpeed = c.lateralSpeed;
    in.driveTorque = c.driveTorque;
    in.brakeTorque = c.brakeTorque;
    const TyreOutput out = SolveTyre(in);
    const float total = std::hypot(out.forwardForce, out.lateralForce);
    // Limits the vector sum, not each force by itself: a tyre could keep both parts under the
    // limit and still exceed it together. The extra 1 N absorbs float rounding.
    EXPECT_LE(total, in.load * in.grip * in.curve.peakGrip + 1) << c.lateralSpeed << " " << c.driveTorque;
    EXPECT_LT(out.lateralForce, 0) << "pushes against the sideways slide";
  }
}

TEST(TyreModel, WheelInTheAirOnlyAnswersItsTorques) {
  TyreInput in = Rolling(10);
  in.load = 0;
  in.driveTorque = 120;
  const TyreOutput out = SolveTyre(in);
  EXPECT_EQ(out.forwardForce, 0);
  EXPECT_EQ(out.lateralForce, 0);
  // Without road contact the change is torque * dt / inertia, here 120 / 1.2 = 100 rad/s per
  // second.
  EXPECT_NEAR(out.angularVelocity, in.angularVelocity + 120 * in.dt / in.inertia, 1e-3f);
}

TEST(TyreModel, GripCurveIsFlatToThePeakThenFallsToTheSlide) {
  const GripCurve curve;
  EXPECT_EQ(curve.Evaluate(0), curve.peakGrip);
  EXPECT_EQ(curve.Evaluate(curve.peakSlip), curve.peakGrip);
  EXPECT_EQ(curve.Evaluate(-curve.peakSlip), curve.peakGrip);
  EXPECT_GT(curve.Evaluate((curve.peakSlip + curve.slideSlip) / 2), curve.slideGrip);
  EXPECT_LT(curve.Evaluate((curve.peakSlip + curve.slideSlip) / 2), curve.peakGrip);
  EXPECT_EQ(curve.Evaluate(5), curve.slideGrip);
}

}  // namespace
}  // namespace cc
