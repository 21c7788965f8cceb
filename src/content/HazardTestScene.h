#pragma once
// The hazard test: the park's field of moving stunt hazards on open ground, with the
// player's car at the start of the launch lane and the follow camera behind it. Started with
// `--scene hazard-test`; with --autoplay a scripted driver holds the accelerator down the
// launch lane and logs each time a pad throws the car:
//   hazard-test: launched to H m at x X
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace content {

/// Where the field starts and where the car waits, facing +x down the launch lane.
inline const cc::Vec3 kHazardFieldOrigin{0, 0, 0};
inline const cc::Vec3 kHazardTestStart{-30, 0.6f, 0};

/// Holds the accelerator and keeps the car on the lane's middle line (z of its start).
class HazardRunDriver : public cc::Component {
 public:
  /// Highest point of the car's last flight above the ground, metres, and how many flights
  /// higher than a bump (a metre) it has made.
  float lastFlightHeight = 0;
  int launches = 0;

  void Start() override;
  void FixedUpdate() override;

 private:
  float laneZ = 0;
  float groundY = 0;
  float flightPeak = 0;
  bool airborne = false;
};

/// Builds the scene's objects into the scene being built.
void BuildHazardTestScene();
/// Registers it as scene `buildIndex` under the name "hazard-test".
void RegisterHazardTestScene(int buildIndex);

}  // namespace content
