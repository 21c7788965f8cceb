#pragma once
// Watches a car for stunts: drifts (sliding sideways at speed), jumps (all wheels off the
// ground) and flips about the axes of the level's `Stunt` list while in the air. It keeps a
// caption of what is going on, a score of what was done, and rewards stunts with boost.
//
// A drift is recorded once it has lasted `minDriftTime`; it ends when the car has not
// drifted for the level's connect delay. A jump is recorded once the car has been in the
// air for `minJumpTime`; its distance is the straight line from take-off to where it is
// (at landing: to where it landed). When a recorded drift ends, and when the car lands
// after a recorded jump, the detector stores the stunt progress (StoreStuntsValues), calls
// its hook, and then clears the drift or the jump values.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/vehicle/Stunt.h"

namespace cc {

class VehicleController;

class StuntDetector : public Component {
 public:
  /// Points of every finished stunt so far.
  float score = 0;
  /// What is going on now ("Drift 120", "Air 14 m", "Front Flip x2"); empty between stunts.
  std::string stuntString;

  // The current drift.
  bool drifting = false;
  /// Points of the current drift: the level's drift score rate × sideways speed × seconds.
  float driftScore = 0;
  /// Metres covered while drifting.
  float driftDist = 0;
  float driftTime = 0;

  // The current jump.
  bool airborne = false;
  /// Straight-line metres from the take-off point.
  float jumpDist = 0;
  float jumpTime = 0;
  Vec3 jumpStart{0, 0, 0};
  /// The flips of the current jump (and their progress).
  std::vector<Stunt> stunts;
  /// How often each flip of `stunts` was completed in the current jump.
  std::vector<int> flipCounts;

  // The last finished stunts (kept after the current values are cleared).
  float lastDriftScore = 0;
  float lastDriftDist = 0;
  float lastJumpDist = 0;
  Vec3 lastJumpStart{0, 0, 0};
  Vec3 lastJumpEnd{0, 0, 0};
  int driftsRecorded = 0;
  int jumpsRecorded = 0;

  // Settings.
  bool detectDrift = true;
  bool detectJump = true;
  bool detectFlips = true;
  /// Drifting needs this ground speed (m/s), this angle between heading and motion
  /// (degrees) and this many wheels on the ground.
  float driftMinSpeed = 6;
  float driftMinAngle = 15;
  int driftMinWheels = 2;
  float minDriftTime = 0.5f;
  float minJumpTime = 0.4f;
  /// Write the stunt progress into the store (the player's car does; others need not).
  bool storeValues = true;

  /// Called once when a recorded drift ends, and once when the car lands after a
  /// recorded jump, after the progress has been stored and before the values are cleared.
  std::function<void(StuntDetector&)> onDriftEnd;
  std::function<void(StuntDetector&)> onLanded;

  /// Adds the current jump distance, drift score and drift distance to their totals in the
  /// store and raises the single-run bests ("JumpDistance", "TotalDrift", "DriftDistance",
  /// "SingleDrift", "SingleDriftDistance", "SingleJumpDistance").
  void StoreStuntsValues();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void UpdateDrift(VehicleController& vc, float dt);
  void UpdateJump(VehicleController& vc, float dt);
  void UpdateFlips(VehicleController& vc, float dt);
  void EndDrift();
  void Land();
  void UpdateCaption();
  void RewardBoost(VehicleController& vc, float amount);

  Ref<VehicleController> vehicle;
  float driftLapse = 0;
  std::string captionScratch;  // the caption being built, kept so a steady step allocates nothing
};

}  // namespace cc
