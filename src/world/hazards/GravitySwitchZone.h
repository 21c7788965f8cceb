#pragma once
// A stretch of track where the gravity switch holds: the Gravitytest on the same object is
// switched on while the player's car is inside the zone's trigger and off (normal gravity
// back) once it has left, or once it is gone (a respawn).
#include "platform/core/Component.h"
#include "world/hazards/HazardMotion.h"

class Gravitytest;

class GravitySwitchZone : public cc::Component {
 public:
  bool CarInside() { return !cars.Empty(); }

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(cc::Collider& other) override;
  void OnTriggerExit(cc::Collider& other) override;

 private:
  void Switch(bool on);
  cc::Ref<Gravitytest> gravity;
  world::TriggerVisitors cars;
};
