/*
 * Each physics step turns one downward ray into the forces a corner puts on the car. The hit
 * distance gives the compression, the compression and its rate give the spring force, and that
 * force's share along the ground normal loads the tyre passed to SolveTyre. Spring and tyre forces
 * then go to the body and the new spin to the wheel. Compression and spin carry over between
 * steps, so the controller must set steering and torques before it calls Simulate.
 */
#include "platform/vehicle/Suspension.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/SuspensionPart.h"
#include "platform/vehicle/TyreModel.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleGlobals.h"
#include "platform/vehicle/Wheel.h"

namespace cc {
namespace {
constexpr float kGravity = 9.81f;
// Most of the car's own colliders one cast may pass before it gives up.
constexpr int kMaxOwnHits = 4;
}  // namespace

void Suspension::Awake() {
  initialRotation = transform().localRotation();
  if (!wheel) wheel = gameObject().GetComponentInChildren<Wheel>(true);
  if (movingParts.empty())
    for (SuspensionPart* p : gameObject().GetComponentsInChildren<SuspensionPart>(true)) movingParts.emplace_back(p);
}

// Each own hit restarts the ray 1 cm beyond it with the length left: in a 0.6 m cast, an own hit
// at 0.2 m leaves 0.39 m, and ground 0.3 m further on is reported at 0.51 m. `direction` must have
// unit length. After false, `hit` may still describe an own collider.
bool Suspension::CastGround(const Vec3& origin, const Vec3& direction, float length, const Rigidbody* own,
                            RaycastHit& hit) {
  Vec3 from = origin;
  float travelled = 0;
  for (int i = 0; i < kMaxOwnHits; ++i) {
    if (!Physics::Raycast(from, direction, hit, length - travelled, VehicleGlobals::wheelCastMask,
                          QueryTriggerInteraction::Ignore))
      return false;
    Rigidbody* hitBody = hit.rigidbody.Get();
    if (!own || hitBody != own) {
      hit.distance += travelled;
      return true;
    }
    // Our own body: carry on just past it.
    const float step = hit.distance + 0.01f;
    travelled += step;
    from += direction * step;
    if (travelled >= length) return false;
  }
  return false;
}

bool Suspension::GroundRay(Vec3& from, Vec3& to) const {
  const Wheel* w = wheel.Get();
  // Simulate opens with the same test; keep the two alike, or the controller's bounds could miss a
  // ray that is cast.
  if (!w || !w->connected() || !w->Enabled() || w->IsDestroying()) return false;
  const Transform& t = transform();
  from = t.position();
  to = from - t.up() * (suspensionDistance + w->EffectiveRadius());
  return true;
}

void Suspension::PlaceWheel(Wheel& w, float extension) {
  Transform& wt = w.transform();
  if (wt.parent() != &transform()) return;
  wt.SetLocalPosition(Vec3(0, -extension, 0));
  // The spin applies first, about the wheel's own axle, and the steering then turns the result;
  // swapped, a steered wheel would spin about the unsteered axle.
  wt.SetLocalRotation(AngleAxis(steerAngle, kVecUp) * AngleAxis(w.spinAngle, kVecRight));
}

void Suspension::Simulate(VehicleController& vehicle, Rigidbody& body, float dt) {
  Wheel* w = wheel.Get();
  if (!w || !w->connected() || !w->Enabled() || w->IsDestroying()) {
    grounded = false;
    load = 0;
    return;
  }
  w->UpdatePressure(dt);
  // An extension of −1 means none is held yet. The first jammed step takes it from the previous
  // step's compression, say 0.25 − 0.10 = 0.15 m, before that is overwritten below. Meanwhile
  // steerAngle keeps its last value.
  if (!jammed) {
    steerAngle = vehicle.steerAngle * steerFactor;
    jammedExtension = -1;
  } else if (jammedExtension < 0) {
    jammedExtension = suspensionDistance - compression;
  }

  const Transform& t = transform();
  const Vec3 up = t.up();
  const Vec3 origin = t.position();
  const float r = w->EffectiveRadius();
  const float castLength = suspensionDistance + r;
  const bool hitSomething = CastGround(origin, -up, castLength, &body, contact);

  float extension = suspensionDistance;
  // With a 0.35 m radius and 0.25 m of travel, a hit at 0.50 m leaves 0.15 m of extension, so 0.10
  // m of compression. Ground nearer than the radius counts as fully compressed.
  if (hitSomething) extension = Clamp(contact.distance - r, 0.0f, suspensionDistance);
  const float newCompression = suspensionDistance - extension;
  compressionVelocity = (newCompression - compression) / dt;
  compression = newCompression;
  grounded = hitSomething;
  w->grounded = grounded;

  TyreInput in;
  in.radius = r;
  in.inertia = 0.5f * w->mass * r * r;
  in.driveTorque = driveTorque;
  in.brakeTorque = brakeTorque;
  in.angularVelocity = w->angularVelocity;
  in.grip = w->EffectiveGrip();
  in.stiffness = w->tyreStiffness;
  in.curve = w->gripCurve;
  in.dt = dt;

  if (!grounded) {
    // in.load is still 0, which selects SolveTyre's airborne branch. The wheel's slip fields keep
    // their last grounded values, so readers must check grounded first.
    load = 0;
    w->sliding = false;
    TyreOutput o = SolveTyre(in);
    w->angularVelocity = o.angularVelocity;
  } else {
    const Vec3 n = contact.normal;
    const float sprung = body.mass() * 0.25f;
    // A jammed corner is nearly rigid; the damper's share is capped so that touching down
    // from a jump does not fire the body back up.
    const float stiffness = jammed ? springForce * 3 : springForce;
    const float damperCap = sprung * kGravity * 3;
    float spring = stiffness * compression + Clamp(springDamping * compressionVelocity, -damperCap, damperCap);
    // Bottoming out: stop the travel within the step instead of letting the body sink.
    if (compression >= suspensionDistance - 1e-3f && compressionVelocity > 0)
      spring += sprung * compressionVelocity / dt;
    // On a fast rebound the damper can outweigh the spring, as in 600 − 1500 N. The ground cannot
    // pull the car down, so the sum stops at 0.
    spring = std::max(spring, 0.0f);
    load = spring * std::max(Dot(up, n), 0.0f);

    const Vec3 wheelForward = AngleAxis(steerAngle, up) * t.forward();
    Vec3 forward = ProjectOnPlane(wheelForward, n);
    forward = SqrMagnitude(forward) > 1e-8f ? Normalized(forward) : t.forward();
    const Vec3 right = Cross(n, forward);
    Vec3 groundVelocity = body.GetPointVelocity(contact.point);
    Rigidbody* other = contact.rigidbody.Get();
    if (other) groundVelocity -= other->GetPointVelocity(contact.point);

    // Traction control: once a driven wheel spins faster than the road, it gets only the
    // torque the tyre can pass on now, less what it takes to slow the wheel back towards a
    // small slip within a few steps.
    float drive = driveTorque;
    const float groundSpeed = Dot(groundVelocity, forward);
    const float slipSpeed = w->angularVelocity * r - groundSpeed;
    const float targetSlip = 0.08f * std::max(std::fabs(groundSpeed), 3.0f);
    if (vehicle.tractionControl > 0 && drive * slipSpeed > 0 && std::fabs(slipSpeed) > targetSlip) {
      const float reference = std::max(std::fabs(groundSpeed), 3.0f);
      const float grip = w->EffectiveGrip() * load * w->gripCurve.Evaluate(std::fabs(slipSpeed) / reference);
      const float inertia = 0.5f * w->mass * r * r;
      // Torque that would remove a quarter of the surplus slip in one step: 2 m/s too much, with
      // inertia 1.225, radius 0.35 m and 0.02 s, gives 87.5 N m.
      const float pullBack = inertia * (std::fabs(slipSpeed) - targetSlip) / (r * dt) * 0.25f;
      const float allowed = std::max(0.0f, grip * r - pullBack);
      // Magnitudes are blended and the sign put back, so reverse works alike: −1200 N m with 1000
      // allowed becomes −1100 at a tractionControl of 0.5.
      if (std::fabs(drive) > allowed)
        drive = std::copysign(Lerp(std::fabs(drive), allowed, vehicle.tractionControl), drive);
    }
    in.driveTorque = drive;
    in.load = load;
    in.forwardSpeed = groundSpeed;
    in.lateralSpeed = Dot(groundVelocity, right);
    in.brakeTorque = brakeTorque + w->rollingResistance * load * r;
    const TyreOutput o = SolveTyre(in);

    const Vec3 tyre = forward * o.forwardForce + right * o.lateralForce;
    // Tyre forces act between the contact and the centre of mass height: less body roll.
    const Vec3 com = body.worldCenterOfMass();
    // Moving the point along `up` does not alter the torque of the spring force, which acts along
    // `up` itself; only the tyre force's lever changes.
    const Vec3 at = contact.point + up * (Dot(com - contact.point, up) * Clamp01(forceLift));
    body.AddForceAtPosition(up * spring + tyre, at);
    if (other && !other->isKinematic()) other->AddForceAtPosition(-(up * spring + tyre), contact.point);

    w->angularVelocity = o.angularVelocity;
    w->slipRatio = o.slipRatio;
    w->slipAngle = o.slipAngle;
    w->forwardSlip = o.longitudinalSlip;
    w->sidewaysSlip = in.lateralSpeed;
    w->sliding = o.sliding;
    w->tyreForce = Magnitude(tyre);
    w->contactPoint = contact.point;
    w->contactNormal = n;
  }
  w->rpm = w->angularVelocity * 60.0f / (2 * kPi);
  w->spinAngle = Repeat(w->spinAngle + w->angularVelocity * dt * kRad2Deg, 360.0f);
  PlaceWheel(*w, jammed ? jammedExtension : extension);
}

}  // namespace cc
