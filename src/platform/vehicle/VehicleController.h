#pragma once
// The drivable car: the root component of every car of the vehicle package. It holds the
// driver's inputs, reads the car's motion for everyone else, and once per physics step runs
// the drivetrain in a fixed order: motor, transmission, suspensions with their wheels,
// hover wheels, then air drag, downforce and boost thrust.
//
// Inputs are set through the setters, clamped to −1..1 and kept until set again. With
// `brakeIsReverse`, holding the brake at a standstill drives backwards (the brake then
// works as the accelerator and the accelerator as the brake).
//
// The parts (suspensions, wheels, hover wheels, motor, transmission) are found below the
// car when it awakes; lists may also be filled by the car's builder. The parts only store
// their settings and state: the controller calls them, so the order never depends on
// which component happened to be created first.
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

namespace cc {

class Suspension;
class Wheel;
class HoverWheel;
class Motor;
class Transmission;

class VehicleController : public Component {
 public:
  // --- Inputs: each clamped to −1..1 and kept until set again. ---
  void SetAccel(float value);
  void SetBrake(float value);
  /// Handbrake.
  void SetEbrake(float value);
  /// −1 full left .. 1 full right.
  void SetSteer(float value);
  /// Air control: nose down (+) / up (−).
  void SetPitch(float value);
  /// Air control: turn right (+) / left (−).
  void SetYaw(float value);
  /// Air control: roll left (+) / right (−).
  void SetRoll(float value);
  float accelInput() const { return accel; }
  float brakeInput() const { return brake; }
  float ebrakeInput() const { return ebrake; }
  float steerInput() const { return steer; }
  float pitchInput() const { return pitch; }
  float yawInput() const { return yaw; }
  float rollInput() const { return roll; }

  /// The boost button is held (the motor reads it itself).
  bool boostButton = false;
  /// Called at the start of every physics step of the car, before the inputs are read (also
  /// while the body is kinematic): a run's tape reads the inputs here, and a tape played
  /// back sets them, so both see exactly what the step uses.
  std::function<void(VehicleController&)> beforeStep;
  /// Braking at a standstill drives backwards.
  bool brakeIsReverse = true;
  /// A negative accelerator value brakes (keyboard axes give one value for both).
  bool accelAxisIsBrake = true;

  // --- Motion, refreshed at the start of every physics step. ---
  /// Speed, metres per second.
  float velMag = 0;
  /// World velocity, metres per second.
  Vec3 velocity{0, 0, 0};
  /// Velocity in the car's own axes (z forward).
  Vec3 localVelocity{0, 0, 0};
  Vec3 forwardDir{0, 0, 1};
  Vec3 rightDir{1, 0, 0};
  Vec3 upDir{0, 1, 0};
  /// Wheels and hover wheels touching the ground in the last step.
  int groundedWheels = 0;
  /// Driving backwards under the brake (brake-is-reverse).
  bool reversing = false;
  /// What the drivetrain uses this step after brake-is-reverse: throttle 0..1, brake 0..1.
  float throttle = 0;
  float brakeAmount = 0;

  // --- Parts. ---
  std::vector<Ref<Suspension>> suspensions;
  std::vector<Ref<Wheel>> wheels;
  std::vector<Ref<HoverWheel>> hoverWheels;
  Ref<Motor> motor;
  Ref<Transmission> transmission;
  /// Fills the part lists from the car's children (done when the car awakes).
  void FindParts();
  Rigidbody* rb() const { return body.Get(); }

  // --- Crash effects. ---
  /// Source the crash clips play on.
  Ref<AudioSource> crashSnd;
  std::vector<std::shared_ptr<AudioClip>> crashClips;
  /// Burst played at the contact point of a crash.
  Ref<ParticleSystem> sparks;
  /// The controller plays crash sounds / sparks itself; a damage model that plays its own
  /// switches these off.
  bool playCrashSounds = true;
  bool playCrashSparks = true;
  /// Relative speed below which a contact makes no crash sound or sparks, m/s.
  float crashMinSpeed = 2.0f;
  /// Looping sounds the controller keeps in step with the wheels: tyre screech (louder
  /// the more the tyres slide) and the rumble of rolling (louder with speed).
  Ref<AudioSource> tireScreechSnd;
  Ref<AudioSource> wheelRollSnd;

  // --- Tuning. ---
  /// Centre of mass in the car's own space, metres.
  Vec3 centerOfMass{0, -0.2f, 0};
  /// Newtons per (m/s)² opposing the motion; sets the top speed with the motor's power.
  float dragCoefficient = 0.4f;
  /// Newtons per (m/s)² pressing a grounded car down.
  float downforce = 1.0f;
  /// Steering lock, degrees, at a standstill and at `steerLimitSpeed` and above.
  float maxSteerAngle = 35;
  float highSpeedSteerAngle = 12;
  float steerLimitSpeed = 40;
  /// Degrees per second the wheels turn towards the wanted angle.
  float steerRate = 220;
  /// How far the drive torque of a spinning wheel is cut back to what its tyre can pass on
  /// (0 = not at all, 1 = fully).
  float tractionControl = 0.85f;
  /// Forward speed below which the brake starts reversing, m/s.
  float reverseSpeed = 1.0f;
  /// Newton-metres per wheel at full foot brake, before each corner's brake share.
  float brakeTorque = 2500;
  /// Newton-metres per wheel at full handbrake, before each corner's handbrake share.
  float handbrakeTorque = 4000;
  /// Skid steering (tank style): the wheels don't turn, the sides are driven unevenly.
  bool skidSteer = false;
  /// Newton-metres per wheel that turn a skid-steered car on the spot.
  float skidSteerTorque = 600;
  /// Speed above which the car's top speed is held by a cut of the throttle, m/s.
  float topSpeed = 90;
  /// Steering angle applied this step, degrees (before each suspension's factor).
  float steerAngle = 0;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void ReadMotion(Rigidbody& rb);
  void ResolveDriveInputs();
  void UpdateSteering(float dt);
  void ApplyBodyForces(Rigidbody& rb);
  void PlayCrashEffects(const Collision& collision);

  Ref<Rigidbody> body;
  float accel = 0, brake = 0, ebrake = 0, steer = 0, pitch = 0, yaw = 0, roll = 0;
};

}  // namespace cc
