#pragma once
// The test track: a big flat ground with an oval loop of waypoints, ramps, a flat pad for
// handling runs and a line-up of every car. The engine tests, the benchmark and
// `--scene test-track` all use it; with --autoplay a scripted driver laps the loop.
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace cc {
class GameObject;
class Waypoint;
}  // namespace cc

namespace content {


/// Landmarks. The loop is an oval around (60, 100) that the cars lap clockwise; the pad
/// lies west of it with the jump ramp on it, facing +z.
inline const cc::Vec3 kTestTrackStart{0, 0.6f, 70};
inline const cc::Vec3 kPadCentre{-110, 0, 90};
/// Where a run at the jump ramp starts (facing +z) and the foot of the ramp.
inline const cc::Vec3 kJumpRunUp{-110, 0.6f, 0};
inline const cc::Vec3 kJumpRampFoot{-110, 0, 70};
/// Height of the jump ramp's lip, metres.
inline constexpr float kJumpRampHeight = 2.2f;

struct TestTrackOptions {
  /// Parks every car of the table and the police car beside the track.
  bool lineUp = true;
  /// The car to drive (index into the car table); −1 uses the stored selection.
  int playerCar = -1;
  /// Puts no player car on the track.
  bool noPlayer = false;
  /// A scripted driver laps the loop with the player's car.
  bool driver = false;
  /// A main camera orbiting the player's car.
  bool camera = true;
};

struct TestTrack {
  cc::GameObject* player = nullptr;
  std::vector<cc::Waypoint*> loop;
  std::vector<cc::GameObject*> lineUp;
};

/// A flat square of ground `size` metres across centred on `centre`: a triangle mesh, so that
/// ray-cast wheels read its height exactly however large it is.
cc::GameObject* BuildFlatGround(const char* name, const cc::Vec3& centre, float size);
/// Builds the track in the scene being built (or the active one).
TestTrack BuildTestTrack(const TestTrackOptions& options);
/// Registers the track as scene `buildIndex` under the name "test-track".
void RegisterTestTrackScene(int buildIndex);

}  // namespace content
