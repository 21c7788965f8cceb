#pragma once
// A pusher: when the player's car drives into its trigger it is shoved out of the box's
// front, against the box's forward axis, with `thrust` newtons over one physics step. Once
// per visit: a car is several collision pieces, and it is pushed when the first of them
// comes in.
#include "platform/core/Component.h"
#include "world/hazards/HazardMotion.h"

class SpingBox : public cc::Component {
 public:
  /// Newtons (acting for one physics step).
  float thrust = 0;

  void OnTriggerEnter(cc::Collider& other) override;
  void OnTriggerExit(cc::Collider& other) override;

 private:
  world::TriggerVisitors cars;
};
