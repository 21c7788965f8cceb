#pragma once
// The tyre of a ray-cast wheel, as pure functions so it can be checked without a world.
//
// One physics step of one wheel: the tread speed (spin × radius) and the ground speed at
// the contact give the longitudinal slip, the sideways ground speed the lateral slip. The
// tyre pushes to cancel both, as far as the grip allows: grip × load × the grip curve of
// the combined slip, shared between the two directions (the friction circle). Below that
// limit the tyre rolls; above it it slides, and sliding grip is lower than peak grip, so a
// locked or spinning wheel keeps sliding until the slip falls again.
//
// The spin is integrated implicitly while the tyre holds, because the ground couples to a
// light wheel far too stiffly for an explicit step at 50 Hz.
namespace cc {

/// Grip factor against the combined slip (slip speed over ground speed, at least 3 m/s of
/// reference): flat up to `peakSlip`, then falling linearly to `slideGrip` at `slideSlip`.
struct GripCurve {
  float peakSlip = 0.15f;
  float peakGrip = 1.0f;
  float slideSlip = 0.6f;
  float slideGrip = 0.75f;
  float Evaluate(float slip) const;
};

struct TyreInput {
  /// Newtons pressing the tyre on the ground; 0 or less: the wheel is in the air.
  float load = 0;
  /// Ground speed at the contact along the rolling direction and across it (+ right), m/s.
  float forwardSpeed = 0;
  float lateralSpeed = 0;
  /// Spin at the start of the step, radians per second (+ rolls forward).
  float angularVelocity = 0;
  float radius = 0.35f;
  /// Kilogram-metres² of the wheel and what turns with it.
  float inertia = 1.2f;
  /// Newton-metres from the motor (negative drives backwards).
  float driveTorque = 0;
  /// Newton-metres that slow the spin (brakes, handbrake, rolling resistance), >= 0.
  float brakeTorque = 0;
  /// Friction coefficient of this tyre on this ground.
  float grip = 1;
  /// Share of the contact's velocity error the tyre removes per step (0..1).
  float stiffness = 0.5f;
  float dt = 0.02f;
  GripCurve curve;
};

struct TyreOutput {
  /// Newtons on the car along the rolling direction and across it (+ right).
  float forwardForce = 0;
  float lateralForce = 0;
  /// Spin at the end of the step, radians per second.
  float angularVelocity = 0;
  /// Tread speed minus ground speed along the rolling direction, m/s (+ wheelspin).
  float longitudinalSlip = 0;
  /// Longitudinal slip over the reference speed: 0 rolling, −1 locked, > 0 spinning.
  float slipRatio = 0;
  /// Angle between the rolling direction and the ground velocity, degrees, 0..90.
  float slipAngle = 0;
  /// The slip the grip curve was read at.
  float combinedSlip = 0;
  /// Force used over the grip available, 0..1.
  float gripUsed = 0;
  bool sliding = false;
  bool locked = false;
};

/// Solves one wheel for one step.
TyreOutput SolveTyre(const TyreInput& in);

}  // namespace cc
