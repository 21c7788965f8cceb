#pragma once
// Vectors, rotations, colours and the scalar helpers the game's logic is written in.
// Conventions: metres, seconds, degrees for Euler angles; +x right, +y up, +z forward.
// Euler angles apply z (roll), then x (pitch), then y (yaw), and read back in 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace cc {

/// Miles per hour in one metre per second: speeds are m/s everywhere and shown in mph.
inline constexpr float kMphPerMetrePerSecond = 2.23694f;

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, components 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
Color LerpColor(const Color& a, const Color& b, float t);

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline const Vec3 kVecZero{0, 0, 0};
inline const Vec3 kVecOne{1, 1, 1};
inline const Vec3 kVecUp{0, 1, 0};
inline const Vec3 kVecDown{0, -1, 0};
inline const Vec3 kVecForward{0, 0, 1};
inline const Vec3 kVecBack{0, 0, -1};
inline const Vec3 kVecRight{1, 0, 0};
inline const Vec3 kVecLeft{-1, 0, 0};
inline const Quat kQuatIdentity{1, 0, 0, 0};

// Scalars.
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
/// Unclamped t is clamped to 0..1.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Interpolates between two angles in degrees the short way round.
float LerpAngle(float a, float b, float t);
/// Where `value` lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Bounces t between 0 and length.
float PingPong(float t, float length);
/// Wraps t into 0..length.
float Repeat(float t, float length);
/// Shortest signed difference from angle `current` to `target`, degrees, -180..180.
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
float Sign(float value);  // 1 for value >= 0, else -1
bool Approximately(float a, float b);

// Vectors.
float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
Vec3 Normalized(const Vec3& v);  // zero stays zero
float Distance(const Vec3& a, const Vec3& b);
float Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 LerpVec(const Vec3& a, const Vec3& b, float t);  // t clamped to 0..1
Vec3 MoveTowardsVec(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 Scale(const Vec3& a, const Vec3& b);
/// Unsigned angle between two vectors, degrees.
float AngleBetween(const Vec3& from, const Vec3& to);
/// Signed angle from `from` to `to` about `axis`, degrees.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Rotations.
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
/// Euler angles in degrees, each in 0..360.
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+z) looks along `forward` with its up toward `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3{0, 1, 0});
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Inverse(const Quat& q);
/// Angle between two rotations, degrees.
float Angle(const Quat& a, const Quat& b);
Vec3 Rotate(const Quat& q, const Vec3& v);

// Number formats used on screen.
/// Zero-padded integer: pattern "00" gives "05"; the value is rounded first.
std::string FormatPadded(float value, int digits);
/// "0": rounded to a whole number.
std::string FormatWhole(float value);
/// "0.00"-style: fixed number of decimals.
std::string FormatFixed(float value, int decimals);
/// "n0": rounded whole number with thousands separators ("12,345").
std::string FormatThousands(double value);
/// The default float text: shortest form that reads back the same ("1.5", "2", "0.1").
std::string FormatFloat(float value);

}  // namespace cc
