#pragma once
// The car controller of the AI police cars: a simpler car than the player's, on the physics
// layer's wheel colliders, driven through one call per physics step:
// Move(steering, accelerate, footbrake, handbrake). Steering −1..1 turns the front wheels;
// accelerate 0..1 drives; footbrake −1..0 brakes while rolling forward and reverses once
// nearly stopped (not while the handbrake is held: then it holds the car); handbrake 0..1
// locks the rear wheels. Speeds are in miles per hour.
#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/WheelCollider.h"

namespace cc {

class Rigidbody;

enum class CarDriveType { FrontWheelDrive, RearWheelDrive, FourWheelDrive };

class CarController : public Component {
 public:
  /// Speed of a rigid body in miles per hour per metre per second.

  CarDriveType carDriveType = CarDriveType::FourWheelDrive;
  /// Front left, front right, rear left, rear right.
  std::array<Ref<WheelCollider>, 4> wheelColliders;
  /// The visible wheels, in the same order; they take the wheel colliders' poses.
  std::array<Ref<Transform>, 4> wheelMeshes;
  Vec3 centreOfMassOffset{0, -0.35f, 0};
  /// Degrees.
  float maximumSteerAngle = 28;
  /// 0 leaves the grip to the tyres; 1 turns the velocity with the car's heading at once.
  float steerHelper = 0.6f;
  /// 0..1: how much torque is taken from a spinning wheel.
  float tractionControl = 0.8f;
  /// Newton-metres over all driven wheels at full throttle.
  float fullTorqueOverAllWheels = 2600;
  float reverseTorque = 900;
  float maxHandbrakeTorque = 1e8f;
  /// Newtons per (m/s) of speed pressing the car down.
  float downforce = 100;
  /// Miles per hour.
  float topSpeed = 110;
  /// Newton-metres per wheel at full foot brake.
  float brakeTorque = 12000;
  /// Forward slip (m/s) above which traction control acts.
  float slipLimit = 2.0f;

  Ref<AudioSource> engineAudio;

  void Move(float steering, float accel, float footbrake, float handbrake);

  /// Current speed, miles per hour (the rigid body's speed × 2.2369363).
  float CurrentSpeed() const;
  /// Top speed, miles per hour.
  float MaxSpeed() const { return topSpeed; }
  float AccelInput() const { return accelInput; }
  float BrakeInput() const { return brakeInput; }
  float CurrentSteerAngle() const { return steerAngle; }

  void Awake() override;
  void Update() override;

 private:
  void ApplyDrive(float accel, float footbrake, float handbrake);
  void CapSpeed();
  void SteerHelper();
  void TractionControl();

  Ref<Rigidbody> body;
  float steerAngle = 0;
  float accelInput = 0;
  float brakeInput = 0;
  float oldRotation = 0;
  float currentTorque = 0;
};

}  // namespace cc
