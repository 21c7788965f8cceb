#pragma once
// A car's hit points as five zone values. In the police chase every accepted contact of the
// damage model arrives here as a chassis hit with its relative speed: the hit is sorted into
// front or back and left or right by where it struck, the zones lose speed / (strength ×
// 1000) points, and when their sum reaches zero the chase is told the car is destroyed. The
// player's car tints the HUD's five zone images and counts its frontal hits under
// "HitPoints"; AI cars (`isAI`) use a harsher rule and show nothing.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collision.h"

class VehicleDamage;

/// Five zone values.
struct Vehicle_Health {
  float frontSide = 1;
  float backSide = 1;
  float leftSide = 1;
  float rightSide = 1;
  float body = 1;
  float Sum() const { return frontSide + backSide + leftSide + rightSide + body; }
};

class VehicleHealth : public cc::Component {
 public:
  /// Name of the child that takes a contact point into the car's frame.
  static constexpr const char* kDetectPointName = "col_detctPoint";
  /// The wreck effect put on a destroyed car.
  static constexpr const char* kWreckEffect = "DestoryVehicle";

  cc::Ref<VehicleDamage> vDamage;
  cc::Ref<cc::GameObject> col_detctPoint;
  bool isVehicleDown = false;
  /// Current zone values; the starting values are set on the car.
  Vehicle_Health vehicle_Health;
  Vehicle_Health vehicleHealthTotal;
  float totalHealth_ = 0;
  float currentHealth = 0;
  bool isAI = false;
  /// Frontal hits on the player's car since it was created.
  int hitsPoints = 0;
  /// Box of the car's renderers, centred relative to the car's position.
  cc::Bounds bounds;

  void Awake() override;

  /// One hit: `force` is the collision's relative speed, m/s.
  void ChassisDamage(const cc::ContactPoint& contact, float force);
  void CalculateDamageDimensions(const cc::Vec3& pos, float force);
  void CalculateDamageAI(const cc::Vec3& pos, float force);
  void CalculateHitPoints();
  /// Reports the destruction to the chase once, when the zones are used up.
  void DestoryVehicle();
  /// Puts the wreck effect on the car and asks its CarDestroy to strip it.
  void DestroyVehicle();
  void PartDamage() {}
  void InitFunction() {}

 private:
  float Loss(float force) const;
  bool HitsFrontOrBack(const cc::Vec3& pos) const;
};
