#pragma once
// A simple driver for the test track: follows a loop of waypoints with the car's own
// inputs, slows for the bends, backs out when stuck and reports each lap. It drives a
// player car (through its vehicle controller) or a police car (through Move).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cc {
class Waypoint;
class VehicleController;
class CarController;
}  // namespace cc

namespace content {

class TestTrackDriver : public cc::Component {
 public:
  /// The waypoint headed for first.
  cc::Ref<cc::Waypoint> target;
  /// Cruising speed on the straights, metres per second (scaled by each waypoint's speed).
  float cruiseSpeed = 22;
  /// Degrees of bearing that give full steering lock.
  float fullLockAngle = 25;
  /// Writes a log line for each lap.
  bool logLaps = true;

  int laps = 0;
  int waypointsPassed = 0;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void Drive(float steer, float accel, float brake);
  cc::Ref<cc::VehicleController> vehicle;
  cc::Ref<cc::CarController> carController;
  cc::Ref<cc::Waypoint> first;
  float stuckTime = 0;
  float reverseTime = 0;
  double lapStart = 0;
};

/// Counts the laps of a car whose chase AI driver follows a waypoint loop: a lap is done
/// each time the driver heads for the loop's first waypoint again.
class LoopLaps : public cc::Component {
 public:
  cc::Ref<cc::Waypoint> first;
  int laps = 0;
  /// Waypoints reached so far.
  int waypointsPassed = 0;
  void Start() override;
  void Update() override;

 private:
  cc::Ref<cc::Transform> heading;
  double lapStart = 0;
};

/// Name of the car that follows the test track's loop on the chase AI driver.
inline constexpr const char* kLoopFollowerName = "LoopFollower";

/// Puts a car of the player's kind on the loop, one waypoint short of `loop.front()`,
/// driven round and round by the chase AI driver with its stuck, reverse, teleport and
/// righting rules. Returns the car, or null when the loop is empty or the car is missing.
cc::GameObject* AddLoopFollower(const std::vector<cc::Waypoint*>& loop);

}  // namespace content
