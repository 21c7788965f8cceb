/*
 * Helps the vehicle at each physics step in three ways: it rolls an overturned car upright,
 * corrects its yaw rate on the ground and levels it in the air. The flip is handled first, and
 * while it runs FixedUpdate returns early so the other two do not work against it. A missing or
 * kinematic body skips everything.
 */
#include "platform/vehicle/DrivingAssist.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleGlobals.h"

namespace cc {

void DrivingAssist::Awake() { vehicle = gameObject().GetComponent<VehicleController>(); }

// Clears the flip state so that enabling the component again does not resume a half-finished flip.
void DrivingAssist::OnDisable() {
  rolledOver = false;
  rolledOverTime = 0;
  flipping = false;
}

void DrivingAssist::FixedUpdate() {
  VehicleController* vc = vehicle.Get();
  Rigidbody* rb = vc ? vc->rb() : nullptr;
  if (!rb || rb->isKinematic()) return;
  const float dt = Time::fixedDeltaTime();
  const Transform& t = transform();
  const Vec3 worldUp = VehicleGlobals::worldUpDir;
  const float upDot = Dot(t.up(), worldUp);

  rolledOver = upDot < rolledOverDot && vc->groundedWheels < 2 && vc->velMag < 3;
  // Counts unbroken time only: a single step that fails the test above starts it from 0 again.
  rolledOverTime = rolledOver ? rolledOverTime + dt : 0;

  if (autoFlip && !flipping && rolledOverTime > flipDelay) {
    flipping = true;
    flipTime = 0;
    // A hop clears the roof off the ground so it can turn.
    rb->AddForce(worldUp * 4.0f, ForceMode::VelocityChange);
  }
  if (flipping) {
    flipTime += dt;
    // Roll about the car's length, the short way to upright.
    Vec3 axis = Cross(t.up(), worldUp);
    // The cross product's length is the sine of the tilt, so it vanishes when the car lies exactly
    // on its roof and gives no direction to roll.
    if (SqrMagnitude(axis) < 1e-4f) axis = t.forward();
    axis = Normalized(ProjectOnPlane(axis, worldUp));
    if (SqrMagnitude(axis) < 1e-4f) axis = t.forward();
    const Vec3 spin = axis * flipSpeed;
    rb->SetAngularVelocity(LerpVec(rb->angularVelocity(), spin, 0.5f));
    // 0.85 is a tilt of about 32 degrees. The time limit ends a flip that is stuck, and the reset
    // below makes `flipDelay` run again before another try.
    if (upDot > 0.85f || flipTime > 3) {
      flipping = false;
      rolledOverTime = 0;
      rb->SetAngularVelocity(rb->angularVelocity() * 0.2f);
    }
    return;
  }

  if (vc->groundedWheels >= 3) ControlSpin(*vc, *rb);

  // In the air, unless the driver is turning the car on purpose.
  const bool turning = std::fabs(vc->pitchInput()) + std::fabs(vc->yawInput()) + std::fabs(vc->rollInput()) > 0.05f;
  if (vc->groundedWheels == 0 && airStability > 0 && !turning) {
    // Its length grows with the sine of the tilt, so the levelling torque fades as the car nears
    // upright.
    const Vec3 levelAxis = Cross(t.up(), worldUp);
    rb->AddTorque(levelAxis * airStability, ForceMode::Acceleration);
    const Vec3 spin = rb->angularVelocity();
    rb->AddTorque(-spin * airSpinDamping, ForceMode::Acceleration);
  }
}

void DrivingAssist::ControlSpin(VehicleController& vc, Rigidbody& rb) {
  if (spinControl <= 0 || vc.ebrakeInput() > 0.05f || vc.velMag < 3) return;
  // Measured once and kept. Suspensions at z 1.4 and −1.3 give 2.7; the minimum of 1 keeps the
  // division below sound when none are found.
  if (wheelBase < 0) {
    float front = 0, back = 0;
    for (const Ref<Suspension>& s : vc.suspensions) {
      if (!s) continue;
      const float z = s->transform().localPosition().z;
      front = std::max(front, z);
      back = std::min(back, z);
    }
    wheelBase = std::max(front - back, 1.0f);
  }
  // The yaw rate the steering asks for at this speed, against the one the car has.
  const Vec3 up = transform().up();
  // For example, 20 m/s with 10 degrees of steering and a wheel base of 2.7 asks for about 1.3
  // rad/s.
  const float wanted = vc.localVelocity.z * std::tan(vc.steerAngle * kDeg2Rad) / wheelBase;
  const float actual = Dot(rb.angularVelocity(), up);
  // Steering input weakens the correction, down to 30% of `spinControl` at full lock.
  const float strength = spinControl * (1 - 0.7f * std::fabs(vc.steerInput()));
  rb.AddTorque(up * (-(actual - wanted) * strength), ForceMode::Acceleration);
}

}  // namespace cc
