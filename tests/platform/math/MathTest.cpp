// Rotations, interpolation and the number formats shown on screen.
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace cc {
namespace {

// Checks rotations by turning known axis vectors and comparing each component within a tolerance,
// since quaternion products carry rounding errors; scalar helpers and number formats are compared
// with fixed results.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotations, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}},
      {{-30, 45, -10}, {330, 45, 350}}, {{0, 370, 0}, {0, 10, 0}},
  };
  // Each set of angles goes into a quaternion and back, which wraps it: -90 returns as 270 and 370
  // as 10.
  for (auto& c : cases) ExpectVec(EulerAngles(Euler(c.in)), c.out);
  // Yaw turns forward toward +x; pitch turns it down; roll turns right up.
  ExpectVec(Euler(0, 90, 0) * kVecForward, kVecRight);
  ExpectVec(Euler(90, 0, 0) * kVecForward, kVecDown);
  ExpectVec(Euler(0, 0, 90) * kVecRight, kVecUp);
}

TEST(Rotations, LookRotationAndSlerp) {
  Quat q = LookRotation({1, 0, 0});
  ExpectVec(q * kVecForward, {1, 0, 0});
  ExpectVec(q * kVecUp, {0, 1, 0});
  Quat tilted = LookRotation({0, 0, 1}, {1, 1, 0});
  // The tilted up hint gives an up vector of about (0.71, 0.71, 0), so x must be clearly positive.
  EXPECT_GT((tilted * kVecUp).x, 0.5f);
  // Forward is parallel to the usual up vector here, so their cross product is zero and gives no
  // right axis.
  ExpectVec(LookRotation({0, 1, 0}) * kVecForward, {0, 1, 0});  // straight up still works
  Quat half = Slerp(kQuatIdentity, Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(EulerAngles(half).y, 45, 1e-3);
  EXPECT_NEAR(Angle(kQuatIdentity, Euler(0, 90, 0)), 90, 1e-3);
}

TEST(Scalars, InterpolationHelpers) {
  // The result is not wrapped: 350 + 0.5 * 20 = 360, not 0.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);  // the short way round
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.5f), 0);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 30), 1);
  // Equal ends give 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(InverseLerp(5, 5, 5), 0);
  // With length 2, 3 has gone up to 2 and back to 1, while 5 is rising again at 1.
  EXPECT_FLOAT_EQ(PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(PingPong(5, 2), 1);
  EXPECT_FLOAT_EQ(Clamp(7.0f, 0.0f, 5.0f), 5);
  // The factor 2 is clamped to 1, so the result stops at the end value.
  EXPECT_FLOAT_EQ(Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
}

TEST(NumberFormats, AsShownOnScreen) {
  EXPECT_EQ(FormatPadded(5, 2), "05");
  EXPECT_EQ(FormatPadded(12, 2), "12");
  // Rounding comes before padding, so 4.6 becomes 5 and then "05".
  EXPECT_EQ(FormatPadded(4.6f, 2), "05");
  EXPECT_EQ(FormatWhole(22.4f), "22");
  // A half goes up to 23; rounding to even would give 22.
  EXPECT_EQ(FormatWhole(22.5f), "23");
  EXPECT_EQ(FormatFixed(3.14159f, 2), "3.14");
  EXPECT_EQ(FormatFixed(2, 2), "2.00");
  EXPECT_EQ(FormatThousands(1234567), "1,234,567");
  EXPECT_EQ(FormatThousands(999), "999");
  EXPECT_EQ(FormatThousands(-5000), "-5,000");
  EXPECT_EQ(FormatFloat(1.5f), "1.5");
  EXPECT_EQ(FormatFloat(2.0f), "2");
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
}

}  // namespace
}  // namespace cc
