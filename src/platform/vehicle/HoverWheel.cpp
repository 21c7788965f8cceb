/*
 * Carries the car on a downward cast instead of a rolling wheel. Each step turns the measured
 * ground distance into spring and damper lift, adds sideways grip, drive and braking, and applies
 * the sum to the body at the pad's position. The previous step's height supplies the damper's
 * speed, and a negative value there means no earlier reading. A detached pad does nothing until it
 * is put back.
 */
#include "platform/vehicle/HoverWheel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleParts.h"

namespace cc {

void HoverWheel::Awake() {
  mount.Remember(transform());
}

void HoverWheel::Simulate(VehicleController& vehicle, Rigidbody& body, float dt) {
  if (!mount.attached()) {
    grounded = false;
    return;
  }
  const Transform& t = transform();
  const Vec3 up = t.up();
  RaycastHit hit;
  const float reach = hoverDistance * 2;
  grounded = Suspension::CastGround(t.position(), -up, reach, &body, hit);
  if (!grounded) {
    height = reach;
    // Forget the last height, so the first step back over ground has a rate of zero instead of a
    // damper kick from a stale reading.
    lastHeight = -1;
    return;
  }
  height = hit.distance;
  const float rate = lastHeight < 0 ? 0.0f : (height - lastHeight) / dt;
  lastHeight = height;
  const float sprung = body.mass() / std::max<size_t>(vehicle.hoverWheels.size(), 1);
  // With the defaults, a height of 0.5 m gives 30000 × 0.1 = 3000 N, and sinking at 0.5 m/s adds
  // another 1500 N.
  float lift = hoverForce * (hoverDistance - height) - hoverDamping * rate;
  // Above the hover height the spring term is negative; the pad may push the car up but not pull
  // it down.
  lift = std::max(lift, 0.0f);

  const Vec3 forward = Normalized(ProjectOnPlane(AngleAxis(vehicle.steerAngle * steerFactor, up) * t.forward(), hit.normal));
  const Vec3 right = Cross(hit.normal, forward);
  const Vec3 v = body.GetPointVelocity(hit.point);
  const float side = Dot(v, right);
  const float along = Dot(v, forward);
  Vec3 force = up * lift;
  // side * sprung / dt is the force that would stop this pad's share of the mass within one step;
  // sideFriction takes a part of it.
  force -= right * (side * sprung / dt * Clamp01(sideFriction));
  force += forward * (vehicle.throttle * driveForce * (vehicle.reversing ? -1.0f : 1.0f));
  // Capped at the force that stops the car in this step, so strong brakes cannot throw it
  // backwards.
  const float stop = std::min(brakeForce * vehicle.brakeAmount, std::fabs(along) * sprung / dt);
  force -= forward * std::copysign(stop, along);
  body.AddForceAtPosition(force, t.position());
}

void HoverWheel::Detach() {
  if (!mount.attached()) return;
  Transform& t = transform();
  Rigidbody* car = vehicle_detail::CarBodyAbove(t);
  // Read while the pad is still mounted, so that it leaves with the speed of the car at that
  // point.
  const Vec3 velocity = car ? car->GetPointVelocity(t.position()) : Vec3(0);
  grounded = false;
  mount.Loosen(*this, car, 15, velocity, [this]() -> Collider* {
    auto* sphere = gameObject().AddComponent<SphereCollider>();
    sphere->SetRadius(0.3f);
    return sphere;
  });
}

void HoverWheel::Reattach() {
  if (mount.attached()) return;
  if (!mount.PutBack(transform())) {
    Log::Error("hover pad {}: the car it came off is gone, it cannot be put back", gameObject().name);
    return;
  }
  lastHeight = -1;
}

}  // namespace cc
