/*
 * Runs a car's physics step, its rolling and screeching sounds and its crash effects. FixedUpdate
 * reads the body's motion, turns the driver's axes into throttle, brake and steering, and sends
 * motor torque through the transmission to the suspensions. Only then do the suspensions and hover
 * wheels simulate, since they use what was set before, and the count of grounded wheels they leave
 * decides the downforce added last. Update works per frame and reads the wheel state left by the
 * physics step.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/HoverWheel.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleGlobals.h"
#include "platform/vehicle/Wheel.h"

namespace cc {
namespace {
float Axis(float v) { return Clamp(v, -1.0f, 1.0f); }
// Gives null for a part that is unset, disabled or being destroyed, so callers need just one test
// before using it.
template <class T>
T* Live(const Ref<T>& ref) {
  T* t = ref.Get();
  return t && t->Enabled() && !t->IsDestroying() ? t : nullptr;
}
}  // namespace

void VehicleController::SetAccel(float value) { accel = Axis(value); }
void VehicleController::SetBrake(float value) { brake = Axis(value); }
void VehicleController::SetEbrake(float value) { ebrake = Axis(value); }
void VehicleController::SetSteer(float value) { steer = Axis(value); }
void VehicleController::SetPitch(float value) { pitch = Axis(value); }
void VehicleController::SetYaw(float value) { yaw = Axis(value); }
void VehicleController::SetRoll(float value) { roll = Axis(value); }

void VehicleController::Awake() {
  body = gameObject().GetComponent<Rigidbody>();
  if (Rigidbody* rb = body.Get()) rb->SetCenterOfMass(centerOfMass);
  FindParts();
  forwardDir = transform().forward();
  rightDir = transform().right();
  upDir = transform().up();
}

void VehicleController::FindParts() {
  // Lists filled by the builder are kept; empty ones are gathered from the children.
  if (suspensions.empty())
    for (Suspension* s : gameObject().GetComponentsInChildren<Suspension>(true)) suspensions.emplace_back(s);
  // Built from the suspensions' own wheel references, so the suspensions list has to be filled
  // first; a corner without a wheel adds nothing.
  if (wheels.empty()) {
    for (const Ref<Suspension>& s : suspensions)
      if (s && s->wheel) wheels.push_back(s->wheel);
  }
  if (hoverWheels.empty())
    for (HoverWheel* h : gameObject().GetComponentsInChildren<HoverWheel>(true)) hoverWheels.emplace_back(h);
  if (!motor) motor = gameObject().GetComponentInChildren<Motor>(true);
  if (!transmission) transmission = gameObject().GetComponentInChildren<Transmission>(true);
}

void VehicleController::ReadMotion(Rigidbody& rb) {
  const Transform& t = transform();
  velocity = rb.velocity();
  velMag = Magnitude(velocity);
  forwardDir = t.forward();
  rightDir = t.right();
  upDir = t.up();
  localVelocity = t.InverseTransformDirection(velocity);
}

void VehicleController::ResolveDriveInputs() {
  float a = accel, b = brake;
  // The stronger request wins: accel −0.6 with brake 0.2 ends as no throttle and brake 0.6.
  if (accelAxisIsBrake && a < 0) {
    b = std::max(b, -a);
    a = 0;
  }
  a = std::max(a, 0.0f);
  b = std::max(b, 0.0f);
  const float forwardSpeed = localVelocity.z;
  // With a reverseSpeed of 1, braking at 20 m/s stays braking until the car is below 1 m/s, and
  // only then does the held brake select reverse. Going back at 10 m/s, the accelerator brakes
  // first and selects forward once the speed is above −1 m/s. The 0.05 thresholds ignore a barely
  // touched pedal.
  if (brakeIsReverse) {
    if (!reversing && b > 0.05f && a <= 0.05f && forwardSpeed < reverseSpeed) reversing = true;
    else if (reversing && a > 0.05f && forwardSpeed > -reverseSpeed) reversing = false;
  } else {
    auto* box = dynamic_cast<GearboxTransmission*>(Live(transmission));
    reversing = box && box->currentGear == 0;
  }
  if (reversing && brakeIsReverse) {
    throttle = b;
    brakeAmount = a;
  } else {
    throttle = a;
    brakeAmount = b;
  }
  if (velMag > topSpeed) throttle = 0;
}

void VehicleController::UpdateSteering(float dt) {
  // With limits of 35° and 10° and a steerLimitSpeed of 40, 20 m/s gives a 22.5° lock. The 0.1
  // floor keeps a steerLimitSpeed of zero from dividing by zero.
  const float lock = Lerp(maxSteerAngle, highSpeedSteerAngle, velMag / std::max(steerLimitSpeed, 0.1f));
  steerAngle = MoveTowards(steerAngle, steer * lock, steerRate * dt);
}

void VehicleController::FixedUpdate() {
  if (beforeStep) beforeStep(*this);
  Rigidbody* rb = body.Get();
  if (!rb || rb->isKinematic() || !rb->Enabled()) return;
  const float dt = Time::fixedDeltaTime();
  ReadMotion(*rb);
  ResolveDriveInputs();
  UpdateSteering(dt);

  Motor* m = Live(motor);
  Transmission* tr = Live(transmission);
  // Cleared through Get rather than Live, so a disabled corner does not keep old torque, and no
  // corner does when the motor or transmission is gone.
  for (const Ref<Suspension>& ref : suspensions)
    if (Suspension* s = ref.Get()) s->driveTorque = 0;
  // The ratio is chosen first so that WheelRPM, Engaged and Distribute below all work from this
  // step's gear.
  if (tr) tr->UpdateRatio(*this, m, dt);
  if (m) {
    m->Simulate(*this, tr ? tr->WheelRPM(*this) : 0.0f, tr && tr->Engaged(), dt);
    if (tr) tr->Distribute(*this, m->outputTorque);
  }

  // Brakes, the handbrake and (tank style) skid steering, per corner.
  for (const Ref<Suspension>& ref : suspensions) {
    Suspension* s = Live(ref);
    if (!s) continue;
    s->brakeTorque = brakeAmount * brakeTorque * s->brakeFactor + std::max(ebrake, 0.0f) * handbrakeTorque * s->handbrakeFactor;
    if (skidSteer) {
      const float side = Sign(s->transform().localPosition().x);
      s->driveTorque = s->driveTorque * (1 + steer * side * 0.8f) + steer * side * skidSteerTorque;
    }
  }

  // What lies under the car is gathered once for all of its wheels' ground casts.
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};
  int casting = 0;
  for (const Ref<Suspension>& ref : suspensions) {
    Vec3 from, to;
    if (Suspension* s = Live(ref); s && s->GroundRay(from, to)) {
      // The first ray resets the box to its own start; otherwise the zero initial values would
      // stretch it to the world origin.
      if (casting++ == 0) lo = hi = from;
      lo = glm::min(glm::min(lo, from), to);
      hi = glm::max(glm::max(hi, from), to);
    }
  }
  std::optional<Physics::RaysWithin> under;
  if (casting > 1) under.emplace(lo, hi);
  groundedWheels = 0;
  for (const Ref<Suspension>& ref : suspensions) {
    Suspension* s = Live(ref);
    if (!s) continue;
    s->Simulate(*this, *rb, dt);
    if (s->grounded) ++groundedWheels;
  }
  // The bounds cover the suspension rays alone, so they are dropped before the hover wheels, which
  // added nothing to them, are simulated.
  under.reset();
  for (const Ref<HoverWheel>& ref : hoverWheels) {
    HoverWheel* h = Live(ref);
    if (!h) continue;
    h->Simulate(*this, *rb, dt);
    if (h->grounded) ++groundedWheels;
  }
  ApplyBodyForces(*rb);
}

void VehicleController::Update() {
  float slide = 0;
  int onGround = 0;
  for (const Ref<Wheel>& ref : wheels) {
    const Wheel* w = ref.Get();
    if (!w || !w->connected() || !w->grounded) continue;
    ++onGround;
    const float slip = std::sqrt(w->forwardSlip * w->forwardSlip + w->sidewaysSlip * w->sidewaysSlip);
    // The wheel with the most slip sets the volume: 2 m/s or less is silent, 6 m/s gives 0.5 and
    // 10 m/s full volume.
    slide = std::max(slide, Clamp01((slip - 2.0f) / 8.0f));
  }
  if (AudioSource* s = tireScreechSnd.Get()) {
    s->volume = slide;
    if (slide > 0.05f && !s->isPlaying()) s->Play();
    else if (slide <= 0.05f && s->isPlaying()) s->Stop();
  }
  if (AudioSource* s = wheelRollSnd.Get()) {
    const float rumble = onGround > 0 ? Clamp01(velMag / 30.0f) : 0.0f;
    s->volume = rumble;
    s->pitch = 0.8f + rumble * 0.6f;
    if (rumble > 0.02f && !s->isPlaying()) s->Play();
    else if (rumble <= 0.02f && s->isPlaying()) s->Stop();
  }
}

void VehicleController::ApplyBodyForces(Rigidbody& rb) {
  // Velocity supplies the direction and one factor of speed, velMag the other, so drag grows with
  // the square: 30 m/s at a coefficient of 0.4 gives 360 N.
  if (velMag > 0.01f) rb.AddForce(-velocity * (velMag * dragCoefficient));
  if (groundedWheels > 0 && downforce > 0) rb.AddForce(-upDir * (downforce * velMag * velMag));
  if (Motor* m = Live(motor); m && m->boosting) rb.AddForce(forwardDir * m->boostThrust, ForceMode::Acceleration);
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
  if (!playCrashSounds && !playCrashSparks) return;
  if (Magnitude(collision.relativeVelocity) < crashMinSpeed) return;
  Collider* other = collision.collider.Get();
  // damageMask holds one bit per layer: an object on layer 8 passes only if bit 8 is set.
  if (!other || !((VehicleGlobals::damageMask >> other->gameObject().layer) & 1u)) return;
  PlayCrashEffects(collision);
}

void VehicleController::PlayCrashEffects(const Collision& collision) {
  const Vec3 v = collision.relativeVelocity;
  const float speed = Magnitude(v);
  if (playCrashSounds && !crashClips.empty()) {
    if (AudioSource* source = crashSnd.Get()) {
      // The pick indexes the list directly, so this relies on Range leaving out its upper end:
      // three clips must give 0, 1 or 2.
      const int pick = Random::Range(0, static_cast<int>(crashClips.size()));
      source->PlayOneShot(crashClips[static_cast<size_t>(pick)], Clamp01(speed * 0.1f));
    }
  }
  if (playCrashSparks && !collision.contacts.empty()) {
    if (ParticleSystem* p = sparks.Get()) {
      const ContactPoint& c = collision.contacts.front();
      p->PlayAt(c.point, LookRotation(Normalized(v), c.normal));
    }
  }
}

}  // namespace cc
