#pragma once
// The career autopilot behind --autoplay: a driving AI that plays a career level through the
// car's own inputs (accelerator, brake, steering), as a player would. It drives for the ring
// that is due (in destruction levels the nearest target left) over the level's lining-up
// points, plans its speed ahead for turns and for rings that set a speed (jumps), and backs
// out when it is stuck. It never moves the car itself: a car left on its side or roof is
// put back on its wheels with the flip tool, as a player would press the HUD's reset button.
#include <vector>

#include "content/career/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

class LevelManager;

namespace content::career {

class CareerAutopilot : public cc::Component {
 public:
  /// Speed on straights, m/s.
  float cruiseSpeed = 30;
  /// Slowest planned speed, for the sharpest turns, m/s.
  float turnSpeed = 9;
  /// Braking the speed plan counts on, m/s².
  float braking = 5;
  /// Sideways acceleration the plan allows in turns, m/s².
  float cornering = 5;

  /// The level to drive: its rings' speeds and lining-up points, in the order it runs.
  void SetCourse(const LevelData& level);

  void FixedUpdate() override;

  /// Game seconds without a ring taken after which the autopilot gives up and ends the run.
  float giveUpAfter = 120;

  /// Where the autopilot steers for now.
  cc::Vec3 CurrentTarget() const { return target; }
  /// Times the car was flipped back onto its wheels.
  int Flips() const { return flips; }

 private:
  /// A point to drive over and the speed to have there (0 until planned), m/s.
  struct Goal {
    cc::Vec3 position;
    float passSpeed;
  };
  bool FindCar();
  /// The due ring, or -1 when the level is over.
  int DueRing(LevelManager& level, const cc::Vec3& carPosition);
  void PlanGoals(int ring, const cc::Vec3& carPosition);
  float AllowedSpeed(const cc::Vec3& carPosition) const;
  /// Speed for turning from `heading` onto the chord to a point `chord` away.
  float CornerSpeed(const cc::Vec3& heading, const cc::Vec3& chord) const;
  void Steer(cc::VehicleController& car, const cc::Vec3& at);
  /// Ends the run when no ring has been taken for `giveUpAfter` seconds.
  void WatchProgress(const LevelManager& level, float dt);
  /// Counts the time the car lies rolled over at rest and flips it back; true while it lies so.
  bool RecoverFromRollover(cc::VehicleController& car, float dt);

  std::vector<RingData> rings;  // in the order the course runs
  bool destruction = false;
  cc::Ref<LevelManager> level;
  cc::Ref<cc::VehicleController> car;
  std::vector<Goal> goals;
  int viaRing = -1;
  size_t viaIndex = 0;
  int destructionTarget = -1;
  cc::Vec3 target{0, 0, 0};
  float stuckTime = 0;
  float reverseTime = 0;
  float reverseSteer = 0;
  int lastCollected = -1;
  float sinceProgress = 0;
  bool gaveUp = false;
  float rolledTime = 0;
  int flips = 0;
};

}  // namespace content::career
