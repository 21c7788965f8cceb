#pragma once
// The crash test: a row of walls, poles and a ramp into a barrier, with one car launched
// at each of 5, 10, 20, 30 and 50 m/s and then rammed into a police car at 55 m/s. Each run
// repairs the car, places it, launches it, frames the impact with the camera and prints
// one line of what the damage did:
//   crash: speed S m/s vertices-moved N max-dent D m glass G detached P wheels-off W
// and at the end "result: crash-test complete" (with --autoplay the game then quits).
#include <string>
#include <vector>

#include "flow/ChaseWrecks.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace content {

/// What one run did to the car, read from its damage model.
struct CrashReport {
  float speed = 0;
  int verticesMoved = 0;
  float maxDent = 0;
  int glass = 0;
  int detached = 0;
  int wheelsOff = 0;
  std::string Line() const;
};

/// Reads the car's damage: vertices of its render meshes away from where they were built,
/// the deepest such move, shattered panes, panels off the car and wheels off.
CrashReport MeasureDamage(const cc::GameObject& car, float speed);

class CrashTestDirector : public cc::Component, public flow::ChaseWrecks {
 public:
  enum class Obstacle { Wall, Pole, RampBarrier, SidePole, PoliceCar };
  struct Run {
    float speed;
    Obstacle obstacle;
    float laneX;
  };
  /// The runs in order.
  std::vector<Run> runs;
  /// 5 and 30 m/s into walls, 10 into a pole, 20 up a ramp into a barrier, 50 sideways
  /// into a pole at the front wheel, 55 into a parked police car.
  static std::vector<Run> DefaultRuns();
  /// The car driven into everything.
  cc::Ref<cc::GameObject> car;
  /// Reports of the runs done so far.
  std::vector<CrashReport> reports;
  /// Police cars wrecked (counted through the chase's wreck report).
  int wrecksCounted = 0;
  bool finished = false;
  /// The last wreck the ram made.
  cc::Ref<cc::GameObject> lastWreck;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void AiCarDestroyed(cc::GameObject& wreck, int value, const cc::Vec3& contactPoint) override;

 private:
  cc::Sequence RunAll();
  /// Points the camera at `impact` of a car coming along `along`.
  void Frame(const cc::Vec3& impact, const cc::Vec3& along);
};

/// Builds the crash test in the scene being built.
void BuildCrashTest();
/// Registers it as scene `buildIndex` under the name "crash-test".
void RegisterCrashTestScene(int buildIndex);

}  // namespace content
