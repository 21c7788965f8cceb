#include "platform/vehicle/FlipControl.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleGlobals.h"

namespace cc {

void FlipControl::Awake() { vehicle = gameObject().GetComponent<VehicleController>(); }

void FlipControl::FixedUpdate() {
  VehicleController* vc = vehicle.Get();
  Rigidbody* rb = vc ? vc->rb() : nullptr;
  if (!rb || rb->isKinematic() || vc->groundedWheels > maxGroundedWheels) return;
  const Transform& t = transform();
  const Vec3 input(vc->pitchInput(), vc->yawInput(), vc->rollInput());

  // Flip torque about the car's own axes, independent of the car's mass.
  const Vec3 flip = Scale(flipPower, input);
  if (SqrMagnitude(flip) > 0) rb->AddRelativeTorque(flip, ForceMode::Acceleration);

  if (SqrMagnitude(rotationCorrection) > 0) {
    // Level: the axis that would turn the car's up onto the world's up, in local axes.
    const Vec3 levelAxis = t.InverseTransformDirection(Cross(t.up(), VehicleGlobals::worldUpDir));
    Vec3 correction(levelAxis.x * rotationCorrection.x, 0, levelAxis.z * rotationCorrection.z);
    // Heading: turn the nose towards where the car is flying.
    const Vec3 flat = ProjectOnPlane(rb->velocity(), t.up());
    if (SqrMagnitude(flat) > 4) {
      const float yawError = SignedAngle(t.forward(), flat, t.up()) * kDeg2Rad;
      if (std::fabs(yawError) < kPi * 0.5f) correction.y = yawError * rotationCorrection.y;
    }
    // Only the axes the player is not turning about.
    if (std::fabs(input.x) > 0.1f) correction.x = 0;
    if (std::fabs(input.y) > 0.1f) correction.y = 0;
    if (std::fabs(input.z) > 0.1f) correction.z = 0;
    rb->AddRelativeTorque(correction, ForceMode::Acceleration);
  }

  if (stopFlip && SqrMagnitude(input) < 0.01f) {
    const Vec3 spin = rb->angularVelocity();
    rb->AddTorque(-spin * stopFlipRate, ForceMode::Acceleration);
  }
}

}  // namespace cc
