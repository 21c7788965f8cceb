#pragma once
// The police chase scene: a walled industrial yard with warehouses, container alleys, ramps and
// props, the level HUD with the chase's popups, the chase controller with its waves and
// spawn points, parked cars, hurdle views, one roaming chaser on the player's kind of car,
// and the camera templates of the wreck shot and the hurdle view.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace cc {
class VehicleController;
}

namespace content {

/// Registers the chase scene under `buildIndex` and the templates it uses.
void RegisterChaseScene(int buildIndex);
/// Builds the chase scene in the active scene (what the registration does).
void BuildChaseScene();

namespace chase {
/// Coins paid per wrecked police car.
inline constexpr int kRewardPerCar = 50;
/// Seconds the chase lasts.
inline constexpr float kChaseSeconds = 300;
/// Fits the police driver to every live police car built from now on. Idempotent.
void RegisterChaseContent();

/// The scripted player's driver. It drives the player's car only through the chase AI
/// driver (no tool presses, no teleports): it turns to face a police car, waits for it to
/// come, charges it head on, and when a fight leaves it too close or too slow to ram hard
/// enough it drives off to open ground for a run-up and comes back at the police from there.
/// Walls are left the way the AI driver leaves them, by backing out.
class ChaseAutopilot : public cc::Component {
 public:
  enum class Plan { Face, Charge, RunUp };
  void Update() override;
  Plan plan() const { return plan_; }
  /// Times the driver was given a new target.
  int retargets = 0;
  /// Run-ups driven to open ground.
  int runUps = 0;

 private:
  /// Picks the open ground for a run-up from `at`, away from the police cars.
  cc::Vec3 RunUpSpot(const cc::Vec3& at) const;
  void Begin(Plan next);
  /// `aim`, or a point beside another car standing on the way to it, to drive round that
  /// car instead of pushing it along.
  cc::Transform* PastBlockers(const cc::GameObject& car, const cc::Vec3& at, cc::Transform* aim);

  Plan plan_ = Plan::Face;
  cc::Ref<cc::Transform> runUp;
  cc::Ref<cc::Transform> quarry;
  cc::Ref<cc::Transform> detour;
  /// The side another car on the way is passed on: 1 right, -1 left, 0 none yet.
  int passSide = 0;
  /// The other cars of the player's kind, and seconds until they are looked for again.
  std::vector<cc::Ref<cc::VehicleController>> otherCars;
  float lookedForCars = 0;
  /// The charge started too near to reach ramming speed unboosted: it boosts all the way.
  bool shortCharge = false;
  /// Seconds in the current plan.
  float planFor = 0;
  /// Seconds the hunted car has been drawing off during a charge.
  float drawingOff = 0;
  /// Seconds tangled up with a police car too slow to ram it.
  float scuffle = 0;
  /// Seconds nearly stopped (the AI driver backs out by itself meanwhile).
  float stuckFor = 0;
};
}  // namespace chase

}  // namespace content
