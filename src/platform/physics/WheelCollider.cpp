#include "platform/physics/WheelCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldImpl.h"

namespace cc {

using namespace physics_detail;

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::fabs(slip), value;
  if (s <= extremumSlip)
    value = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
  else if (s <= asymptoteSlip)
    value = Lerp(extremumValue, asymptoteValue, (s - extremumSlip) / (asymptoteSlip - extremumSlip));
  else
    value = asymptoteValue;
  return value * stiffness * (slip < 0 ? -1.0f : 1.0f);
}

WheelCollider::WheelCollider() { State()->wheel = true; }

void WheelCollider::BuildShape(ShapeBuilder& builder) const { builder.kind = ShapeKind::None; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded) return false;
  hit = lastHit;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  Vec3 top = t.TransformPoint(center);
  float travel = std::max(0.0f, suspensionDistance);
  position = top - t.up() * (travel - compression);
  rotation = t.rotation() * AngleAxis(steerAngle, kVecUp) * AngleAxis(spinAngle, kVecRight);
}

bool WheelCollider::GetPoseInParent(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  const Transform* parent = t.parent();
  if (!parent || parent->lossyScale() != Vec3(1, 1, 1)) return false;
  const Quat q = t.localRotation();
  const float travel = std::max(0.0f, suspensionDistance);
  position = t.localPosition() + q * (t.localScale() * center) - q * kVecUp * (travel - compression);
  rotation = q * AngleAxis(steerAngle, kVecUp) * AngleAxis(spinAngle, kVecRight);
  return true;
}

void WheelCollider::GroundRay(Vec3& from, Vec3& to) const {
  const Transform& t = transform();
  from = t.TransformPoint(center);
  // Only bounds the cast (with room to spare): the transform's up is unit length to well
  // within that.
  to = from - t.up() * (std::max(0.0f, suspensionDistance) + std::max(radius, 1e-3f));
}

void WheelCollider::Simulate(float dt) {
  ColliderState& st = *State();
  BodyState* bs = st.body;
  PhysicsWorld* world = PhysicsWorld::Find();
  if (!bs || !bs->body || !world || dt <= 0) {
    grounded = false;
    return;
  }
  Rigidbody& rb = *bs->owner;
  const Transform& t = transform();
  const Vec3 up = Normalized(t.up());
  const Vec3 top = t.TransformPoint(center);
  const float r = std::max(radius, 1e-3f);
  const float travel = std::max(0.0f, suspensionDistance);
  const float inertia = std::max(0.5f * mass * r * r, 1e-4f);
  const float g = std::max(Magnitude(Physics::gravity()), 0.01f);

  // The wheel's own spin from the motor and the brake (which never reverses it).
  float w = angularSpeed + dt * motorTorque / inertia;
  float brakeStep = dt * std::max(0.0f, brakeTorque) / inertia;
  bool locked = std::fabs(w) <= brakeStep && brakeTorque > 0;
  w = locked ? 0.0f : w - Sign(w) * brakeStep;
  w /= 1.0f + wheelDampingRate * dt;

  RaycastHit hit;
  uint32_t mask = Physics::GetLayerCollisionMask(ClampLayer(gameObject().layer));
  bool onGround = CastRay(world->impl(), top, -up, travel + r, mask, false, bs, hit);
  if (!onGround) {
    grounded = false;
    compression = 0;
    sprung = 0;
    angularSpeed = w;
  } else {
    grounded = true;
    compression = Clamp(travel - (hit.distance - r), 0.0f, travel);
    float rest = travel * (1.0f - Clamp01(suspensionSpring.targetPosition));
    Rigidbody* ground = hit.rigidbody.Get();
    Vec3 groundVelocity = ground ? ground->GetPointVelocity(hit.point) : Vec3(0, 0, 0);
    Vec3 v = rb.GetPointVelocity(hit.point) - groundVelocity;
    // The damper works on the body's present velocity: a speed taken from the last two
    // compressions lags half a step and makes stiff suspensions ring.
    float closing = -Dot(v, up);
    float spring = suspensionSpring.spring * (compression - rest) + suspensionSpring.damper * closing;
    float load = std::max(0.0f, spring);
    sprung = load / g;
    Vec3 n = hit.normal;
    Vec3 forward = ProjectOnPlane(AngleAxis(steerAngle, up) * t.forward(), n);
    forward = SqrMagnitude(forward) > 1e-12f ? Normalized(forward) : t.forward();
    Vec3 side = Normalized(Cross(n, forward));
    float along = Dot(v, forward), across = Dot(v, side);
    // Mass this wheel may stop in one step along a direction: the body's mass as felt at the
    // contact point (roll and pitch make it lighter there than the whole car), shared by the
    // body's wheels. More than that overshoots and rocks the car. On a loose body (a panel
    // or a bumper lying on the road) the tread and the piece meet halfway: the piece's own
    // lightness counts too, or the force sized for the car would hit a 20 kg bumper many
    // times over, flip its motion every step and build it up to hundreds of metres a second.
    const float wheelCount = static_cast<float>(std::max<size_t>(bs->wheels.size(), 1));
    const btRigidBody* groundBody = ground && !ground->isKinematic() ? ground->State()->body.get() : nullptr;
    auto stoppable = [&](const Vec3& dir) {
      float denominator = bs->body->computeImpulseDenominator(ToBt(hit.point), ToBt(dir)) * wheelCount;
      if (groundBody) denominator += groundBody->computeImpulseDenominator(ToBt(hit.point), ToBt(dir));
      return denominator > 0 ? 1.0f / denominator : 0.0f;
    };

    // Longitudinal: the force that makes the tread match the ground this step, limited by
    // grip; past the grip peak the tyre slides and holds only its sliding grip.
    float gripF = load * forwardFriction.stiffness;
    float fx;
    if (locked) {
      float stop = -stoppable(forward) * along / dt;
      float hold = std::min(std::max(0.0f, brakeTorque) / r, gripF * forwardFriction.extremumValue);
      fx = std::fabs(stop) <= hold ? stop : Sign(stop) * std::min(hold, gripF * forwardFriction.asymptoteValue);
    } else {
      float needed = inertia * (w - along / r) / (r * dt);
      fx = std::fabs(needed) <= gripF * forwardFriction.extremumValue
               ? needed
               : Sign(needed) * gripF * forwardFriction.asymptoteValue;
      w -= fx * r * dt / inertia;
    }
    // Lateral: cancel this wheel's share of the sideways sliding, limited the same way.
    float gripS = load * sidewaysFriction.stiffness;
    float stopSide = -stoppable(side) * across / dt;
    float fy = std::fabs(stopSide) <= gripS * sidewaysFriction.extremumValue
                   ? stopSide
                   : Sign(stopSide) * gripS * sidewaysFriction.asymptoteValue;
    // One tyre cannot give more than its peak grip in all directions together.
    float peak = std::max(gripF * forwardFriction.extremumValue, gripS * sidewaysFriction.extremumValue);
    float total = std::sqrt(fx * fx + fy * fy);
    if (total > peak && total > 0) {
      fx *= peak / total;
      fy *= peak / total;
    }
    Vec3 at = hit.point + up * forceAppPointDistance;
    Vec3 push = up * load + forward * fx + side * fy;
    rb.AddForceAtPosition(push, at);
    if (ground && !ground->isKinematic()) ground->AddForceAtPosition(-push, hit.point);
    angularSpeed = locked ? 0.0f : w;
    lastHit.point = hit.point;
    lastHit.normal = n;
    lastHit.forwardDir = forward;
    lastHit.sidewaysDir = side;
    lastHit.force = load;
    lastHit.forwardSlip = angularSpeed * r - along;
    lastHit.sidewaysSlip = across;
    lastHit.collider = hit.collider;
  }
  spinRpm = angularSpeed * 60.0f / (2 * kPi);
  spinAngle = Repeat(spinAngle + angularSpeed * dt * kRad2Deg, 360.0f);
}

}  // namespace cc
