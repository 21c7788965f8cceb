#pragma once
// The police chase scene: a walled industrial yard with warehouses, container alleys, ramps and
// props, the level HUD with the chase's popups, the chase controller with its waves and
// spawn points, parked cars, hurdle views, one roaming chaser on the player's kind of car,
// and the camera templates of the wreck shot and the hurdle view.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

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

/// The scripted player's driver: puts the chase AI driver on the player's car and keeps
/// it aimed at the nearest police car still running, so it rams them one after another.
class ChaseAutopilot : public cc::Component {
 public:
  void Update() override;
  int retargets = 0;

 private:
  int resets = 0;
  cc::Ref<cc::Transform> runUp;
  bool fleeing = false;
  float stuckFor = 0;
  /// Within run-up distance of the car being charged: stay on it.
  bool committed = false;
  float waited = 0;
  float scuffle = 0;
};
}  // namespace chase

}  // namespace content
