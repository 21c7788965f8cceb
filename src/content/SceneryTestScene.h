#pragma once
// The scenery test: one of every building, tree and fence that dresses the career levels,
// in a street beside a road, with the player's car parked on the road. A camera tours them,
// one stop every few seconds of game time (the car's head lamps, its tail lamps, then each
// building), logging each stop, so `--scene scenery-test --seconds S --screenshot FILE`
// photographs the stop it has reached:
//   scenery-test: stop N (what) until S s
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace content {

/// Moves its object (the main camera) from one view to the next, `stopSeconds` each.
class SceneryTour : public cc::Component {
 public:
  struct Stop {
    const char* what;
    cc::Vec3 eye, target;
  };
  std::vector<Stop> stops;
  /// Seconds of game time at each stop.
  float stopSeconds = 3;

  void Update() override;

 private:
  int shown = -1;
};

/// Builds the scene's objects into the scene being built.
void BuildSceneryTestScene();
/// Registers it as scene `buildIndex` under the name "scenery-test".
void RegisterSceneryTestScene(int buildIndex);

}  // namespace content
