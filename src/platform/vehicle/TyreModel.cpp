#include "platform/vehicle/TyreModel.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace cc {
namespace {

constexpr float kGravity = 9.81f;
// Below this ground speed slip is measured against it instead, so a car crawling at
// 0.1 m/s does not read a small sideways creep as a full slide.
constexpr float kReferenceSpeed = 3.0f;

// Slows `spin` by a brake torque over one step without reversing it.
float ApplyBrake(float spin, float brakeTorque, float inertia, float dt, bool& locked) {
  const float drop = brakeTorque * dt / inertia;
  if (drop >= std::fabs(spin)) {
    locked = brakeTorque > 0;
    return 0;
  }
  return spin - std::copysign(drop, spin);
}

}  // namespace

float GripCurve::Evaluate(float slip) const {
  slip = std::fabs(slip);
  if (slip <= peakSlip) return peakGrip;
  if (slip >= slideSlip || slideSlip <= peakSlip) return slideGrip;
  return Lerp(peakGrip, slideGrip, (slip - peakSlip) / (slideSlip - peakSlip));
}

TyreOutput SolveTyre(const TyreInput& in) {
  TyreOutput out;
  const float dt = std::max(in.dt, 1e-4f);
  const float inertia = std::max(in.inertia, 1e-3f);
  const float r = std::max(in.radius, 1e-3f);
  const float v = in.forwardSpeed;
  const float reference = std::max(std::fabs(v), kReferenceSpeed);

  // Slip of the state the step starts from decides the grip (one step of lag keeps a slide
  // going instead of flickering between sliding and holding).
  const float slipBefore = in.angularVelocity * r - v;
  out.combinedSlip = std::sqrt(slipBefore * slipBefore + in.lateralSpeed * in.lateralSpeed) / reference;
  out.slipAngle = std::atan2(std::fabs(in.lateralSpeed), std::max(std::fabs(v), 0.5f)) * kRad2Deg;

  if (in.load <= 0) {
    // In the air the wheel only answers its own torques.
    float spin = in.angularVelocity + in.driveTorque * dt / inertia;
    spin = ApplyBrake(spin, in.brakeTorque, inertia, dt, out.locked);
    out.angularVelocity = spin;
    out.longitudinalSlip = spin * r - v;
    out.slipRatio = out.longitudinalSlip / reference;
    return out;
  }

  // Contact stiffness: the force that removes `stiffness` of a velocity error of the mass
  // resting on this wheel within one step.
  const float k = in.load / kGravity / dt * Clamp01(in.stiffness);

  // Rolling: solve the spin and the tread force together (implicit step).
  const float a = inertia / dt + k * r * r;
  const float b = inertia * in.angularVelocity / dt + in.driveTorque + k * r * v;
  float spin;
  if (std::fabs(b) <= in.brakeTorque) {
    spin = 0;
    out.locked = in.brakeTorque > 0;
  } else {
    spin = (b - std::copysign(in.brakeTorque, b)) / a;
  }
  float forward = k * (spin * r - v);
  float lateral = -k * in.lateralSpeed;

  const float limit = std::max(0.0f, in.grip) * in.load * in.curve.Evaluate(out.combinedSlip);
  const float demand = std::sqrt(forward * forward + lateral * lateral);
  if (demand > limit) {
    // Sliding: the friction circle caps the force, and the spin follows the capped force.
    const float scale = demand > 0 ? limit / demand : 0;
    forward *= scale;
    lateral *= scale;
    out.sliding = true;
    out.locked = false;
    spin = in.angularVelocity + (in.driveTorque - r * forward) * dt / inertia;
    spin = ApplyBrake(spin, in.brakeTorque, inertia, dt, out.locked);
    out.gripUsed = limit > 0 ? 1.0f : 0.0f;
  } else {
    out.gripUsed = limit > 0 ? demand / limit : 0.0f;
  }

  out.forwardForce = forward;
  out.lateralForce = lateral;
  out.angularVelocity = spin;
  out.longitudinalSlip = spin * r - v;
  out.slipRatio = out.longitudinalSlip / reference;
  return out;
}

}  // namespace cc
