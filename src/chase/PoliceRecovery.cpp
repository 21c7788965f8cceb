#include "chase/PoliceRecovery.h"

#include <cmath>

#include "chase/CarAIControl.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

using namespace cc;

namespace {
// A car's length round a point a metre up: anything else with a body inside it is in the way.
constexpr float kClearRadius = 3;
bool ClearOfOthers(const Vec3& at, const GameObject& self) {
  for (Collider* c : Physics::OverlapSphere(at + Vec3(0, 1, 0), kClearRadius, Physics::kAllLayers,
                                            QueryTriggerInteraction::Ignore)) {
    Rigidbody* b = c->attachedRigidbody();
    if (b && &b->gameObject() != &self) return false;
  }
  return true;
}
}  // namespace

void PoliceRecovery::Awake() {
  driver = gameObject().GetComponent<CarAIControl>();
  controller = gameObject().GetComponent<CarController>();
  body = gameObject().GetComponent<Rigidbody>();
}

void PoliceRecovery::FixedUpdate() {
  CarAIControl* ai = driver.Get();
  CarController* car = controller.Get();
  Rigidbody* rb = body.Get();
  Transform* target = ai ? ai->m_Target.Get() : nullptr;
  if (!ai || !car || !rb || !target || !ai->m_Driving) {
    stopped = rolled = backing = pinned = peeling = 0;
    return;
  }
  const float step = Time::fixedDeltaTime();
  const Transform& t = transform();
  const float speed = Magnitude(rb->velocity());
  const bool upright = t.up().y > 0.5f;

  if (upright && speed > 5) {
    // Driving freely: remember where, and forget the failed attempts.
    goodPosition = t.position();
    goodRotation = t.rotation();
    hasGoodPose = true;
    attempts_ = 0;
  }

  rolled = upright ? 0 : rolled + step;
  if (rolled > rolledTime) {
    PutBack();
    return;
  }

  if (backing > 0) {
    // The police car's foot brake reverses it once it has stopped.
    backing -= step;
    car->Move(steerAway, 0, -1, 0);
    if (backing <= 0 && peelAfterBackOff) peeling = peelOffTime;
    return;
  }
  if (peeling > 0) {
    // Driving away from its target to come round at it again at speed; a wall or a car in
    // the way ends the run early.
    peeling -= step;
    const Vec3 local = t.InverseTransformPoint(target->position());
    const float away = std::atan2(-local.x, -local.z) * kRad2Deg;
    car->Move(Clamp(away * ai->m_SteerSensitivity, -1.0f, 1.0f), 1, 0, 0);
    if (peeling < peelOffTime - 1 && speed < 1) peeling = 0;
    return;
  }

  const bool nearIt = Distance(t.position(), target->position()) < nearTarget;
  // Pinned against its target, or locked to its flank and shoving it along at its own
  // speed, the car backs off to come again rather than push for good: a ram at speed is
  // what the chase is about, and a car shoved into a wall cannot get out.
  const Rigidbody* targetBody = target->gameObject().GetComponent<Rigidbody>();
  const float closing = targetBody ? Magnitude(rb->velocity() - targetBody->velocity()) : speed;
  pinned = (nearIt && (speed < 2 || closing < lockedClosingSpeed)) ? pinned + step : 0;
  if (pinned > pinnedTime) {
    pinned = 0;
    const Vec3 local = t.InverseTransformPoint(target->position());
    steerAway = local.x >= 0 ? -1.0f : 1.0f;
    backing = backOffTime;
    peelAfterBackOff = true;
    return;
  }
  stopped = (speed < 1 && !nearIt) ? stopped + step : 0;
  if (stopped <= stuckTime) return;
  stopped = 0;
  if (++attempts_ > attemptsBeforeReset) {
    PutBack();
    return;
  }
  const Vec3 local = t.InverseTransformPoint(target->position());
  steerAway = local.x >= 0 ? -1.0f : 1.0f;
  backing = reverseTime;
  peelAfterBackOff = false;
}

void PoliceRecovery::PutBack() {
  Transform& t = transform();
  Vec3 at = t.position() + Vec3(0, 1, 0);
  Quat rotation = Euler(0, t.eulerAngles().y, 0);
  // Where it last drove freely, unless that is where it is stuck now (on a ramp's edge, say):
  // then upright on the spot, turned towards its target.
  const bool goodIsHere = Distance(goodPosition, t.position()) < 8;
  if (!hasGoodPose || goodIsHere) {
    if (CarAIControl* ai = driver.Get(); ai && ai->m_Target) {
      Vec3 toward = ai->m_Target->position() - t.position();
      toward.y = 0;
      if (SqrMagnitude(toward) > 1) rotation = LookRotation(Normalized(toward));
    }
  } else if (ClearOfOthers(goodPosition, gameObject())) {
    at = goodPosition + Vec3(0, 0.5f, 0);
    rotation = goodRotation;
  }
  t.SetPositionAndRotation(at, rotation);
  if (Rigidbody* rb = body.Get()) {
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
  attempts_ = 0;
  rolled = stopped = backing = peeling = 0;
  ++resets_;
  Log::Info("police: {} was stuck and is back on the road at ({:.0f}, {:.0f})", gameObject().name, at.x, at.z);
}
