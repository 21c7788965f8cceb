#pragma once
// A simple driver for the test track: follows a loop of waypoints with the car's own
// inputs, slows for the bends, backs out when stuck and reports each lap. It drives a
// player car (through its vehicle controller) or a police car (through Move).
#include "platform/core/Component.h"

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

}  // namespace content
