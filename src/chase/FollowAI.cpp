#include "chase/FollowAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/DrivingAssist.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleGlobals.h"
#include "platform/vehicle/VehicleUtility.h"
#include "vehicle/VehicleMenu.h"

using namespace cc;

void FollowAI::Awake() {
  rb = gameObject().GetComponent<Rigidbody>();
  vp = gameObject().GetComponent<VehicleController>();
  va = gameObject().GetComponentInChildren<DrivingAssist>(true);
  initialSpeed = speed;
}

void FollowAI::Start() {
  // How high the car's origin rides above the road, read where it was put down.
  {
    const Vec3 up = VehicleGlobals::worldUpDir;
    float nearest = std::numeric_limits<float>::max();
    for (const RaycastHit& hit : Physics::RaycastAll(transform().position() + up * 0.5f, -up, kGroundProbe,
                                                     Physics::kAllLayers, QueryTriggerInteraction::Ignore))
      if (!hit.rigidbody && hit.distance < nearest) nearest = hit.distance;
    if (nearest < kGroundProbe) rideHeight = Clamp(nearest - 0.5f, 0.0f, 2.0f);
  }
  // The scene sets the fields after the component is made: take the speed now.
  initialSpeed = speed;
  InitializeTarget();
  StartCoroutine(FindTarget());
}

void FollowAI::InitializeTarget() {
  Transform* t = target.Get();
  if (!t) return;
  // The body is looked for up the hierarchy, since the target may be a child part of a car; its
  // velocity is used to lead the aim.
  targetBody = VehicleUtility::GetTopmostParentComponent<Rigidbody>(*t);
  targetWaypoint = t->gameObject().GetComponent<Waypoint>();
  if (Waypoint* w = targetWaypoint.Get()) prevSpeed = w->speed;
}

Sequence FollowAI::FindTarget() {
  co_await WaitEndOfFrame();
  if (!target)
    if (GameObject* car = VehicleMenu::newVehicle.Get(); car && car != &gameObject()) {
      target = &car->transform();
      found = true;
    }
}

// Passing null also lowers the found flag, which stops FixedUpdate at its first check.
void FollowAI::Follow(Transform* newTarget) {
  target = newTarget;
  found = newTarget != nullptr;
}

FollowAI::Inputs FollowAI::Think(const Senses& s, float step) {
  Inputs out;
  if (!found) return out;
  Transform* t = target.Get();
  if (t) {
    // Body and waypoint are looked up again only when the target has changed, including after
    // Think itself moved on to the next waypoint in the step before.
    if (t != targetPrev.Get()) InitializeTarget();
    targetPrev = t;
    targetIsWaypoint = t->gameObject().GetComponent<Waypoint>() != nullptr;
    if (targetIsWaypoint) targetWaypoint = t->gameObject().GetComponent<Waypoint>();

    float d2 = SqrMagnitude(t->position() - s.position);
    // When the target is hidden the point is left alone, so the car drives on to where it last saw
    // the target.
    if (s.targetVisible || targetIsWaypoint) {
      point = t->position();
      // Adding the velocity aims one second ahead: a target moving at 20 m/s is led by 20 m.
      if (Rigidbody* body = targetBody.Get()) point += body->velocity();
      Waypoint* w = targetWaypoint.Get();
      if (targetIsWaypoint && w && d2 <= w->radius * w->radius) {
        if (Waypoint* next = w->nextPoint.Get()) {
          target = &next->transform();
          targetWaypoint = next;
          prevSpeed = speed;
          speed = Clamp01(next->speed * initialSpeed);
          // The ratio of old to new speed becomes a braking time in seconds. Slowing from 1 to 0.5
          // gives 2 s, with the brake starting near 0.4 and fading as the time runs down; an equal
          // or higher new speed gives no braking. The test for zero avoids a division by zero.
          brakeTime_ = speed > 0 ? prevSpeed / speed : 0;
          if (brakeTime_ <= 1) brakeTime_ = 0;
        }
      }
    }
    // The target may have just advanced to the next waypoint, so it and its distance are read
    // again.
    t = target.Get();
    d2 = SqrMagnitude(t->position() - s.position);
    brakeTime_ = std::max(0.0f, brakeTime_ - step);
    // Waypoints never count as close, otherwise the car would stop at them instead of passing
    // through.
    close = d2 <= followDistance * followDistance && !targetIsWaypoint;

    dirToTarget = Normalized(point - s.position);
    lookDot = Dot(s.forward, dirToTarget);
    steerDot_ = Dot(s.right, dirToTarget);

    const bool grounded = s.groundedWheels > 0;
    if (std::fabs(s.forwardSpeed) < 1 && !close && grounded) stoppedTime_ += step;
    else stoppedTime_ = 0;
    // A new attempt starts only after the last one has run out. With the default values, standing
    // still for over 1 s starts 1 s of reversing.
    if (stoppedTime_ > stopTimeReverse && reverseTime_ == 0) {
      reverseTime_ = reverseAttemptTime;
      reverseAttempts_ += 1;
    }
    // With the default limit of 1 the second attempt triggers the teleport; a negative limit turns
    // it off. Attempts are cleared only here, so they add up over separate jams.
    if (reverseAttempts_ > resetReverseCount && resetReverseCount >= 0) {
      // The teleport starts now: its counters clear at once, the move comes next step.
      reverseAttempts_ = 0;
      reverseTime_ = 0;
      wantReverseReset = true;
      ++reverseResetCount;
    }
    reverseTime_ = std::max(0.0f, reverseTime_ - step);

    // Throttle fades over the last 1 m/s below the wanted velocity: wanting 20 at 19.5 allows
    // half, at 20 or more none. Zero or a negative value means no limit.
    speedLimit = targetVelocity > 0 ? Clamp01(targetVelocity - s.forwardSpeed) : 1;
    out.accel = (!close && (lookDot > 0 || s.forwardSpeed < 5) && grounded && reverseTime_ == 0) ? speed * speedLimit : 0;

    if (reverseTime_ != 0 || brakeTime_ != 0 || (close && s.forwardSpeed > 0.1f)) {
      if (reverseTime_ > 0) out.brake = 1;
      else if (brakeTime_ > 0) out.brake = brakeTime_ * 0.2f;
      else out.brake = 1 - Clamp01(std::sqrt(d2) / std::max(0.01f, followDistance));
    } else {
      // At speed, a target well off the nose but still ahead brakes lightly for the turn: a dot of
      // 0.3 gives 0.2.
      out.brake = (lookDot > 0 && lookDot < 0.5f && s.forwardSpeed > 10) ? 0.5f - lookDot : 0;
    }

    if (reverseTime_ == 0) {
      // This compares a squared distance, so the switch lies at about 4.5 m. Nearer than that the
      // steering is softened: a dot of 0.5 steers 0.25 instead of 0.5. Squaring drops the sign,
      // which is why the next line puts it back.
      const float e = d2 > 20 ? 1.0f : 2.0f;
      out.steer = std::fabs(std::pow(steerDot_, e)) * Sign(steerDot_);
    } else {
      // Backing up with the wheels turned the other way swings the nose towards the target.
      out.steer = -Sign(steerDot_) * (close ? 0.0f : 1.0f);
    }
    out.ebrake = ((close && s.forwardSpeed <= 0.1f) || (lookDot <= 0 && s.speedMagnitude > 20)) ? 1.0f : 0.0f;
  }

  if (s.rolledOver) rolledOverTime_ += step;
  else rolledOverTime_ = 0;
  // The timer is not cleared here, so the request repeats each step until the car is no longer
  // rolled over; a negative time turns righting off.
  if (rolledOverTime_ > rollResetTime && rollResetTime >= 0) {
    wantResetRotation = true;
    ++rotationResetCount;
  }
  return out;
}

void FollowAI::FixedUpdate() {
  if (!found) return;
  VehicleController* car = vp.Get();
  if (!car) return;
  Senses s;
  s.position = transform().position();
  s.forward = car->forwardDir;
  s.right = car->rightDir;
  s.forwardSpeed = car->localVelocity.z;
  s.speedMagnitude = car->velMag;
  s.groundedWheels = car->groundedWheels;
  if (DrivingAssist* assist = va.Get()) s.rolledOver = assist->rolledOver;
  // A zero mask names no blocking layers, so the line test is skipped and the target counts as
  // visible.
  if (Transform* t = target.Get())
    s.targetVisible = viewBlockMask == 0 || !Physics::Linecast(s.position, t->position(), viewBlockMask);
  const Inputs in = Think(s, Time::fixedDeltaTime());
  if (target) {
    car->SetAccel(in.accel);
    car->SetBrake(in.brake);
    car->SetSteer(in.steer);
    car->SetEbrake(in.ebrake);
  }
  if (wantReverseReset) {
    wantReverseReset = false;
    StartCoroutine(ReverseReset());
  }
  if (wantResetRotation) {
    wantResetRotation = false;
    // Requests can arrive again before the coroutine has run; without this guard each would lift
    // the car by another unit.
    if (!rightingPending) {
      rightingPending = true;
      StartCoroutine(ResetRotation());
    }
  }
}

bool FollowAI::SpotIsClear(const Vec3& spot) const {
  // Another car or prop there: landing inside it would have the solver throw both apart.
  // The ground and the walls are fixed colliders; they only matter if the spot is inside
  // them, which the raised centre keeps clear of on open ground.
  for (Collider* c : Physics::OverlapSphere(spot + VehicleGlobals::worldUpDir * kLandingClearance, kLandingRadius,
                                            Physics::kAllLayers, QueryTriggerInteraction::Ignore)) {
    Rigidbody* body = c->attachedRigidbody();
    if (body && &body->gameObject() != &gameObject()) return false;
  }
  return true;
}

Vec3 FollowAI::ClearSpotNear(const Vec3& spot, const Vec3& look) const {
  // The target point of a chase is the target car itself: try it, then back along the way
  // in, then to the sides, a car's length at a time.
  const Vec3 back = -Normalized(Vec3(look.x, 0, look.z) + Vec3(0, 0, 1e-6f));
  const Vec3 side = Cross(VehicleGlobals::worldUpDir, back);
  const Vec3 tries[] = {Vec3(0), back, back * 2.0f, side, -side, back * 3.0f, back + side, back - side};
  for (const Vec3& offset : tries) {
    const Vec3 at = spot + offset * kLandingStep;
    if (SpotIsClear(at) && SameSideOfTheScenery(spot, at)) return OnTheGround(at);
  }
  Log::Info("chase AI: {} finds no clear spot near its target point and lands on it", gameObject().name);
  return OnTheGround(spot);
}

bool FollowAI::SameSideOfTheScenery(const Vec3& spot, const Vec3& at) const {
  // A try a car's length behind a point by a wall lies beyond the wall: a car put there
  // is out of the level and would only be stuck and put back there again.
  const Vec3 up = VehicleGlobals::worldUpDir * kLandingClearance;
  const Vec3 way = at - spot;
  const float length = Magnitude(way);
  if (length < 1e-3f) return true;
  for (const RaycastHit& hit : Physics::RaycastAll(spot + up, way / length, length, Physics::kAllLayers,
                                                   QueryTriggerInteraction::Ignore))
    if (!hit.rigidbody) return false;
  return true;
}

Vec3 FollowAI::OnTheGround(const Vec3& spot) const {
  // A waypoint lies on the road: a car put there with its body at road level would sit
  // sunk in it. Stand it on the scenery under the spot at its driving height instead.
  const Vec3 up = VehicleGlobals::worldUpDir;
  const float ride = rideHeight;
  float nearest = std::numeric_limits<float>::max();
  Vec3 ground = spot;
  for (const RaycastHit& hit : Physics::RaycastAll(spot + up * kGroundProbe, -up, kGroundProbe * 2, Physics::kAllLayers,
                                                   QueryTriggerInteraction::Ignore)) {
    if (hit.rigidbody || hit.distance >= nearest) continue;
    nearest = hit.distance;
    ground = hit.point;
  }
  return ground + up * ride;
}

Sequence FollowAI::ReverseReset() {
  co_await WaitFixedStep();
  Vec3 look = kVecForward;
  if (targetIsWaypoint)
    if (Waypoint* w = targetWaypoint.Get())
      if (Waypoint* next = w->nextPoint.Get()) look = next->transform().position() - point;
  if (SqrMagnitude(look) < 1e-6f) look = kVecForward;
  const Vec3 landing = ClearSpotNear(point, look);
  transform().SetPositionAndRotation(landing, LookRotation(look, VehicleGlobals::worldUpDir));
  Log::Info("chase AI: {} was stuck and is put back on its way at ({:.0f}, {:.0f}, {:.0f})", gameObject().name,
            landing.x, landing.y, landing.z);
  if (Rigidbody* body = rb.Get()) {
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  }
}

Sequence FollowAI::ResetRotation() {
  co_await WaitFixedStep();
  rightingPending = false;
  // Keeping only the yaw levels the car without changing its heading; the lift gives the wheels
  // room above the ground.
  const float yaw = transform().eulerAngles().y;
  transform().SetPositionAndRotation(transform().position() + kVecUp, Euler(0, yaw, 0));
  if (Rigidbody* body = rb.Get()) {
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  }
}
