#pragma once
// Strips a wrecked car of its driving components ten seconds after it is asked to: tyre
// marks, suspensions, wheels, gearboxes, motors and then every other behaviour, so that it
// lies in the world as a dead body (meshes, colliders and the rigid body stay).
#include <vector>

#include "platform/core/Component.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/TireMarks.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/Wheel.h"

class VehicleDamage;

class CarDestroy : public cc::Component {
 public:
  /// Seconds of game time between the request and the stripping.
  static constexpr float kDelay = 10;

  cc::Ref<VehicleDamage> damageScript_;
  std::vector<cc::Ref<cc::TireMarkCreate>> tiremarkScript_;
  std::vector<cc::Ref<cc::Suspension>> suspensionScript_;
  std::vector<cc::Ref<cc::Wheel>> wheelScript_;
  std::vector<cc::Ref<cc::GearboxTransmission>> GBTScript_;
  std::vector<cc::Ref<cc::CombustionMotor>> GMScript_;
  std::vector<cc::Ref<cc::Component>> MB_;

  void Awake() override;
  /// Schedules the stripping in kDelay seconds.
  void DestoryAllScripts();
  /// Strips at once.
  void DestoryAllScripts_();
  void TireMark();
  void Suspension();
  void Wheel();
  void GBT();
  void GM();
  void DestoryVehicle();
};
