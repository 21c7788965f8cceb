#pragma once
// The chase AI driver of cars built on the vehicle controller (the player's kind of car).
// It follows a target (the player's car, or a chain of waypoints) with the car's own
// pedals and steering, backs out when it is stuck, teleports to its target point after
// repeated failed attempts, and rights itself after lying rolled over for a while.
//
// Each physics step reads what the car senses (FollowAI::Senses) and works out the inputs
// (FollowAI::Inputs) in Think(); FixedUpdate feeds the car and runs the teleport and the
// righting that Think() asks for.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/vehicle/Waypoint.h"

namespace cc {
class Rigidbody;
class VehicleController;
class DrivingAssist;
}  // namespace cc

class FollowAI : public cc::Component {
 public:
  cc::Ref<cc::Transform> target;
  float followDistance = 0;
  float speed = 1;
  float targetVelocity = -1;
  uint32_t viewBlockMask = 0;
  float stopTimeReverse = 1;
  float reverseAttemptTime = 1;
  int resetReverseCount = 1;
  float rollResetTime = 3;

  /// What the car reads of itself and its target in one physics step.
  struct Senses {
    cc::Vec3 position{0, 0, 0};
    cc::Vec3 forward{0, 0, 1};
    cc::Vec3 right{1, 0, 0};
    float forwardSpeed = 0;
    float speedMagnitude = 0;
    int groundedWheels = 4;
    bool rolledOver = false;
    /// Nothing on the view-blocking layers lies between the car and its target.
    bool targetVisible = true;
  };
  struct Inputs {
    float accel = 0, brake = 0, steer = 0, ebrake = 0;
  };

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void InitializeTarget();
  cc::Sequence FindTarget();
  /// One step of the driving rule; `step` is the physics step, seconds.
  Inputs Think(const Senses& senses, float step);
  /// Follows `newTarget` from now on, whatever FindTarget found (the scripted player picks
  /// its own targets).
  void Follow(cc::Transform* newTarget);

  // Read-outs.
  bool foundTarget() const { return found; }
  const cc::Vec3& targetPoint() const { return point; }
  float steerDot() const { return steerDot_; }
  float brakeTime() const { return brakeTime_; }
  float reverseTime() const { return reverseTime_; }
  int reverseAttempts() const { return reverseAttempts_; }
  float stoppedTime() const { return stoppedTime_; }
  float rolledOverTime() const { return rolledOverTime_; }
  /// Teleports and rightings asked for so far (a righting is asked for every step the car
  /// has lain rolled over too long; one at a time is carried out).
  int reverseResets() const { return reverseResetCount; }
  int rotationResets() const { return rotationResetCount; }

  /// Where a stuck car is put back near its target point `spot` (heading `look`): the
  /// spot if no other body is there, else the nearest clear try behind or beside it with
  /// no wall or building between, on the ground at the car's ride height.
  cc::Vec3 ClearSpotNear(const cc::Vec3& spot, const cc::Vec3& look) const;

 private:
  cc::Sequence ReverseReset();
  /// No other body within a car's reach of `spot` (world point on the ground).
  bool SpotIsClear(const cc::Vec3& spot) const;
  /// No fixed scenery (a wall, a building) between the target point `spot` and a landing
  /// try `at`, a car's height above the ground.
  bool SameSideOfTheScenery(const cc::Vec3& spot, const cc::Vec3& at) const;
  /// `spot` moved onto the fixed scenery below or above it, at the car's ride height.
  cc::Vec3 OnTheGround(const cc::Vec3& spot) const;
  static constexpr float kGroundProbe = 6;
  /// Metres from the road to the car's origin; 0.6 until measured where the car starts.
  float rideHeight = 0.6f;
  /// A car is about 4.6 m long: a sphere of 3 m round a point 1 m up covers one, and a
  /// landing step of 6 m puts a clear car's length between the two.
  static constexpr float kLandingRadius = 3, kLandingClearance = 1, kLandingStep = 6;
  cc::Sequence ResetRotation();

  cc::Ref<cc::Rigidbody> rb;
  cc::Ref<cc::VehicleController> vp;
  cc::Ref<cc::DrivingAssist> va;
  cc::Ref<cc::Transform> targetPrev;
  cc::Ref<cc::Rigidbody> targetBody;
  cc::Vec3 point{0, 0, 0};
  bool targetIsWaypoint = false;
  cc::Ref<cc::Waypoint> targetWaypoint;
  bool found = false;
  bool close = false;
  float initialSpeed = 1;
  float prevSpeed = 0;
  float speedLimit = 1;
  float brakeTime_ = 0;
  cc::Vec3 dirToTarget{0, 0, 0};
  float lookDot = 0;
  float steerDot_ = 0;
  float stoppedTime_ = 0;
  float reverseTime_ = 0;
  int reverseAttempts_ = 0;
  float rolledOverTime_ = 0;
  bool wantReverseReset = false;
  bool wantResetRotation = false;
  bool rightingPending = false;
  int reverseResetCount = 0;
  int rotationResetCount = 0;
};
