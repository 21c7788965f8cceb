/*
 * Drives a four-wheeled car from steering, throttle and brake inputs. Move works in a fixed order:
 * it steers, turns the velocity with the heading, sets wheel torques, caps the speed, then adds
 * handbrake and downforce. Traction control comes last and adjusts currentTorque, so slip measured
 * in one call changes the drive of the next. Awake has to run before Move, which does nothing
 * without the body found there. Update only poses the visible wheels and sets the engine's pitch.
 */
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace cc {

void CarController::Awake() {
  body = gameObject().GetComponent<Rigidbody>();
  if (Rigidbody* rb = body.Get()) rb->SetCenterOfMass(centreOfMassOffset);
  // Only the first slot is tested. If it is empty, the slots are filled in search order, which has
  // to come out as front left, front right, rear left, rear right.
  if (!wheelColliders[0]) {
    auto found = gameObject().GetComponentsInChildren<WheelCollider>(true);
    for (size_t i = 0; i < found.size() && i < 4; ++i) wheelColliders[i] = found[i];
  }
  // Drive starts reduced, at 2600 − 0.8 × 2600 = 520 with the defaults, and TractionControl raises
  // it while the wheels grip.
  currentTorque = fullTorqueOverAllWheels - tractionControl * fullTorqueOverAllWheels;
}

float CarController::CurrentSpeed() const {
  const Rigidbody* rb = body.Get();
  return rb ? Magnitude(rb->velocity()) * kMphPerMetrePerSecond : 0.0f;
}

void CarController::Move(float steering, float accel, float footbrake, float handbrake) {
  Rigidbody* rb = body.Get();
  if (!rb) return;
  steering = Clamp(steering, -1.0f, 1.0f);
  accelInput = accel = Clamp(accel, 0.0f, 1.0f);
  // From here on braking is a positive amount: −0.5 becomes 0.5, and a positive input counts as no
  // braking.
  brakeInput = footbrake = -Clamp(footbrake, -1.0f, 0.0f);
  handbrake = Clamp(handbrake, 0.0f, 1.0f);

  steerAngle = steering * maximumSteerAngle;
  for (int i = 0; i < 2; ++i)
    if (WheelCollider* w = wheelColliders[static_cast<size_t>(i)].Get()) w->steerAngle = steerAngle;

  SteerHelper();
  ApplyDrive(accel, footbrake, handbrake);
  CapSpeed();

  const float hold = handbrake * maxHandbrakeTorque;
  // Has to follow ApplyDrive, which writes every wheel's brake torque and would wipe this out.
  // Without handbrake the rear wheels keep the foot brake set there.
  for (size_t i = 2; i < 4; ++i)
    if (WheelCollider* w = wheelColliders[i].Get(); w && handbrake > 0) w->brakeTorque = hold;

  rb->AddForce(-rb->transform().up() * (downforce * Magnitude(rb->velocity())));
  TractionControl();
}

void CarController::ApplyDrive(float accel, float footbrake, float handbrake) {
  const Rigidbody* rb = body.Get();
  float thrust = 0;
  switch (carDriveType) {
    case CarDriveType::FourWheelDrive:
      thrust = accel * (currentTorque / 4);
      for (auto& ref : wheelColliders)
        if (WheelCollider* w = ref.Get()) w->motorTorque = thrust;
      break;
    case CarDriveType::FrontWheelDrive:
      thrust = accel * (currentTorque / 2);
      for (size_t i = 0; i < 4; ++i)
        if (WheelCollider* w = wheelColliders[i].Get()) w->motorTorque = i < 2 ? thrust : 0;
      // Undriven wheels get 0 rather than being skipped, which clears reverse torque left by an
      // earlier call.
      break;
    case CarDriveType::RearWheelDrive:
      thrust = accel * (currentTorque / 2);
      for (size_t i = 0; i < 4; ++i)
        if (WheelCollider* w = wheelColliders[i].Get()) w->motorTorque = i >= 2 ? thrust : 0;
      break;
  }
  // Rolling forward the foot brake brakes; nearly stopped (or rolling back) it reverses,
  // unless the handbrake is held too: a car told to stand braked stands.
  const float forwardSpeed = rb ? Dot(rb->velocity(), rb->transform().forward()) : 0.0f;
  for (auto& ref : wheelColliders) {
    WheelCollider* w = ref.Get();
    if (!w) continue;
    if ((forwardSpeed > 1.0f || handbrake > 0) && footbrake > 0) {
      w->brakeTorque = brakeTorque * footbrake;
      if (handbrake > 0) w->motorTorque = 0;
    } else if (footbrake > 0) {
      w->brakeTorque = 0;
      // Reversing replaces the thrust set above and acts on all four wheels, whatever the drive
      // type.
      w->motorTorque = -reverseTorque * footbrake;
    } else {
      w->brakeTorque = 0;
    }
  }
}

void CarController::CapSpeed() {
  Rigidbody* rb = body.Get();
  if (!rb) return;
  const float top = topSpeed / kMphPerMetrePerSecond;
  const Vec3 v = rb->velocity();
  if (Magnitude(v) > top) rb->SetVelocity(Normalized(v) * top);
}

void CarController::SteerHelper() {
  Rigidbody* rb = body.Get();
  if (!rb) return;
  for (auto& ref : wheelColliders) {
    const WheelCollider* w = ref.Get();
    if (!w || !w->isGrounded()) return;  // only with every wheel on the ground
  }
  // Turn the velocity with the heading change since the last step, by `steerHelper`.
  const float yaw = rb->transform().eulerAngles().y;
  // A 2° heading change at 0.6 turns the velocity by 1.2°. Larger jumps, from the angle wrapping
  // round or a turn made in the air, are skipped; oldRotation still takes the new heading, so help
  // resumes on the next step.
  if (std::fabs(oldRotation - yaw) < 10.0f) {
    const Quat turn = AngleAxis((yaw - oldRotation) * steerHelper, kVecUp);
    rb->SetVelocity(turn * rb->velocity());
  }
  oldRotation = yaw;
}

void CarController::TractionControl() {
  for (size_t i = 0; i < 4; ++i) {
    const bool driven = carDriveType == CarDriveType::FourWheelDrive ||
                        (carDriveType == CarDriveType::FrontWheelDrive && i < 2) ||
                        (carDriveType == CarDriveType::RearWheelDrive && i >= 2);
    WheelCollider* w = wheelColliders[i].Get();
    if (!driven || !w) continue;
    WheelHit hit;
    if (!w->GetGroundHit(hit)) continue;
    if (hit.forwardSlip >= slipLimit && currentTorque >= 0) {
      // Runs once per driven wheel on the ground, so the steps add up: with the defaults four
      // gripping wheels return 4 × 8 = 32 per call, and 520 climbs to 2600 in 65 calls.
      currentTorque = std::max(0.0f, currentTorque - 10 * tractionControl);
    } else {
      currentTorque = std::min(fullTorqueOverAllWheels, currentTorque + 10 * tractionControl);
    }
  }
}

void CarController::Update() {
  for (size_t i = 0; i < 4; ++i) {
    WheelCollider* w = wheelColliders[i].Get();
    Transform* mesh = wheelMeshes[i].Get();
    if (!w || !mesh) continue;
    Vec3 position;
    Quat rotation;
    // Most cars hang the wheel meshes beside their colliders: set them in the car's space.
    if (mesh->parent() == w->transform().parent() && w->GetPoseInParent(position, rotation)) {
      mesh->SetLocalPosition(position);
      mesh->SetLocalRotation(rotation);
      continue;
    }
    w->GetWorldPose(position, rotation);
    mesh->SetPositionAndRotation(position, rotation);
  }
  if (AudioSource* source = engineAudio.Get()) {
    const float share = Clamp01(CurrentSpeed() / std::max(topSpeed, 1.0f));
    // Pitch runs from 0.7 at rest to 2.1 at top speed; half of top speed gives 1.4.
    source->pitch = 0.7f + share * 1.4f;
  }
}

}  // namespace cc
