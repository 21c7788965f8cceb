/*
 * Stateless free functions for scalars, vectors, rotations and number text; the only value carried
 * between calls is the velocity that SmoothDamp's caller keeps. Larger helpers rest on a few small
 * ones: angle steps go through DeltaAngle and Repeat, vector work through Dot and Magnitude, and
 * rotations largely through Normalized and AngleAxis. Angles are passed in degrees and turned into
 * radians beside the trigonometry. Degenerate input, such as a zero axis or an empty range, mostly
 * gives a neutral result (zero or identity) instead of dividing by zero.
 */
#include "platform/math/Math.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace cc {

Color LerpColor(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// NaN fails both comparisons and comes back unchanged.
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Repeat(float t, float length) {
  if (length <= 0) return 0;
  // Floor, unlike fmod, wraps negatives upward: Repeat(-30, 360) is -30 + 360 = 330. The clamp
  // catches rounding that lands just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  if (length <= 0) return 0;
  t = Repeat(t, length * 2);
  // With length 3 and t = 4, the wrap over 6 leaves 4, and 3 - |4 - 3| gives 2, on the way back
  // down.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20. An exact half turn stays
  // +180.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped: going from 350 to 10 ends at 370.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Within reach, `target` is returned exactly as given; otherwise the step runs along the short
  // way and may leave 0..360, so 350 toward 20 by 15 gives 365.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

// The caller must pass the same `velocity` back on every step, since it holds the spring's motion.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Critically damped spring, the usual game-camera smoothing.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of e^-x that stays between 0 and 1 for any non-negative step, so long
  // frames do not blow up.
  float expo = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to the target is what limits the speed; the working target is then moved
  // to match.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * expo;
  float output = target + (change + temp) * expo;
  // True when the step reached or passed the real target from either side; it then lands there and
  // the velocity becomes zero.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0;
  }
  return output;
}

float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
  // The tolerance is relative for large values (about 0.001 at 1000) and never drops below 8e-6,
  // so values near zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

float Magnitude(const Vec3& v) { return std::sqrt(Dot(v, v)); }
float SqrMagnitude(const Vec3& v) { return Dot(v, v); }
Vec3 Normalized(const Vec3& v) {
  float m = Magnitude(v);
  // Very short vectors become exactly zero, which the rotation builders below test for.
  return m > 1e-5f ? v / m : Vec3{0, 0, 0};
}
float Distance(const Vec3& a, const Vec3& b) { return Magnitude(a - b); }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
Vec3 LerpVec(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 MoveTowardsVec(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float m = Magnitude(d);
  if (m <= maxDelta || m == 0) return target;
  return current + d / m * maxDelta;
}
Vec3 Project(const Vec3& v, const Vec3& onNormal) {
  float sq = Dot(onNormal, onNormal);
  if (sq < kEpsilon) return {0, 0, 0};
  // Dividing by the squared length means `onNormal` need not be unit length: (3,4,0) onto (2,0,0)
  // is 6 / 4 * 2 = 3 along x.
  return onNormal * (Dot(v, onNormal) / sq);
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - Project(v, planeNormal); }
Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float m = Magnitude(v);
  return m > maxLength && m > 0 ? v / m * maxLength : v;
}
Vec3 Scale(const Vec3& a, const Vec3& b) { return a * b; }

float AngleBetween(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float angle = AngleBetween(from, to);
  // The axis only chooses the sign; the size is the full angle between the vectors, not one
  // measured around the axis.
  return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  if (SqrMagnitude(n) == 0) return kQuatIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(float x, float y, float z) {
  // Roll first, then pitch, then yaw: q = yaw * pitch * roll.
  return AngleAxis(y, kVecUp) * AngleAxis(x, kVecRight) * AngleAxis(z, kVecForward);
}
Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

static float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative plus 360 can round to exactly 360 in a float, which must read as 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 EulerAngles(const Quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm indexes column first; this allows the usual row, column order.
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = -at(1, 2);
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(Clamp(sx, -1.0f, 1.0f));
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same line, so
    // roll is set to 0 and yaw carries both.
    x = sx > 0 ? kPi / 2 : -kPi / 2;
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (SqrMagnitude(f) == 0) return kQuatIdentity;
  Vec3 r = Cross(up, f);
  if (SqrMagnitude(r) < 1e-10f) {
    // Looking straight along the up vector: any right vector will do.
    r = Cross(std::fabs(f.x) < 0.9f ? kVecRight : kVecForward, f);
    // The second cross product turns the sideways vector back toward the reference axis, so
    // looking straight up keeps +x as right.
    r = Cross(f, r);
  }
  r = Normalized(r);
  Vec3 u = Cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  float d = Dot(a, b);
  if (d > 0.999999f) return kQuatIdentity;
  // Opposite vectors have a zero cross product, so any perpendicular axis serves for the half
  // turn; the second try covers `a` lying along x.
  if (d < -0.999999f) {
    Vec3 axis = Cross(kVecRight, a);
    if (SqrMagnitude(axis) < 1e-6f) axis = Cross(kVecUp, a);
    return AngleAxis(180.0f, axis);
  }
  return AngleAxis(std::acos(d) * kRad2Deg, Cross(a, b));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value; the dot product gives the cosine of
  // half the angle, hence the doubling below.
  float d = std::fabs(glm::dot(a, b));
  return d > 0.999999f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  // The limit becomes a fraction of the whole turn: 30 of 90 degrees is a third. The cap at 1
  // prevents overshoot.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }
Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

static long long RoundAway(double value) { return std::llround(value); }

std::string FormatPadded(float value, int digits) {
  long long v = RoundAway(value);
  // The sign is added outside the padding, so -5 with two digits gives "-05".
  if (v < 0) return "-" + fmt::format("{:0{}}", -v, digits);
  return fmt::format("{:0{}}", v, digits);
}

std::string FormatWhole(float value) { return fmt::format("{}", RoundAway(value)); }

std::string FormatFixed(float value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

std::string FormatThousands(double value) {
  long long v = RoundAway(value);
  std::string digits = fmt::format("{}", v < 0 ? -v : v);
  std::string out;
  int count = 0;
  // Digits are walked from the right so commas fall every three: 12345 builds "543,21", and
  // reversing gives "12,345". The minus sign goes in last to end up first.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.push_back(',');
    out.push_back(*it);
    ++count;
  }
  if (v < 0) out.push_back('-');
  return {out.rbegin(), out.rend()};
}

std::string FormatFloat(float value) { return fmt::format("{}", value); }

}  // namespace cc
