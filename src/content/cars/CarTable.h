#pragma once
// The player's cars: what the garage sells and what "PlayerCars/<name>" builds. Garage
// order is table order; the garage bars are 0..1 read-outs of the driving figures below.
#include <array>
#include <string_view>

#include "platform/math/Math.h"

namespace content {

enum class DriveLayout { FrontWheel, RearWheel, AllWheel };
enum class GearKind { Gearbox, Continuous };
enum class BodyStyle {
  Hatchback, Sedan, Pickup, Muscle, Rally, Super,
  // The garage's further bodies (ExtraCars.h).
  Microcar, Roadster, Van, Jeep, Buggy, Wagon, Wedge, Limousine, Monster, Coupe,
};

struct CarSpec {
  /// Template name under "PlayerCars/".
  const char* name;
  /// Name shown to the player.
  const char* title;
  // Garage.
  int price;
  /// "Coin" or "Gem".
  const char* currency;
  int gem;
  float speedBar, weightBar, gripBar, turboBar;
  // Driving.
  float mass;         ///< kilograms
  float maxTorque;    ///< newton-metres at the crank
  float maxRPM;
  float finalDrive;
  float grip;         ///< tyre friction coefficient
  float maxBoost;     ///< seconds of boost
  float boostThrust;  ///< metres per second² while boosting
  float dragCoefficient;
  DriveLayout drive;
  GearKind gears;
  // Body.
  BodyStyle style;
  float length, width, bodyHeight, cabinHeight;
  float wheelRadius;
  /// Body damage resistance 0..1 (used by the damage model).
  float strength;
  cc::Color paint;
  cc::Color trim;
};

// Power to weight (torque / mass) rises down the list, and so does the acceleration:
// Hopper 0.15, Cruiser 0.17, Thunder 0.27, Mule 0.29, Dustdevil 0.30, Vortex 0.46
// newton-metres per kilogram.
inline constexpr std::array<CarSpec, 6> kCarTable{{
    {"Hopper", "Hopper", 0, "Coin", 0, 0.30f, 0.25f, 0.50f, 0.30f,
     1000, 150, 6800, 3.9f, 1.05f, 0.8f, 4.0f, 0.42f, DriveLayout::FrontWheel, GearKind::Gearbox,
     BodyStyle::Hatchback, 3.9f, 1.75f, 0.62f, 0.55f, 0.32f, 0.30f, {0.95f, 0.55f, 0.10f, 1}, {0.15f, 0.15f, 0.15f, 1}},
    {"Cruiser", "Cruiser", 15000, "Coin", 0, 0.45f, 0.45f, 0.55f, 0.40f,
     1350, 230, 6500, 3.7f, 1.0f, 1.0f, 5.0f, 0.40f, DriveLayout::RearWheel, GearKind::Gearbox,
     BodyStyle::Sedan, 4.5f, 1.85f, 0.62f, 0.52f, 0.34f, 0.35f, {0.20f, 0.35f, 0.75f, 1}, {0.75f, 0.75f, 0.78f, 1}},
    {"Thunder", "Thunder", 30000, "Coin", 0, 0.75f, 0.60f, 0.60f, 0.70f,
     1550, 420, 6200, 3.5f, 1.2f, 1.2f, 6.0f, 0.38f, DriveLayout::RearWheel, GearKind::Gearbox,
     BodyStyle::Muscle, 4.7f, 1.95f, 0.64f, 0.48f, 0.36f, 0.45f, {0.75f, 0.08f, 0.08f, 1}, {0.05f, 0.05f, 0.05f, 1}},
    {"Mule", "Mule", 50000, "Coin", 0, 0.65f, 0.95f, 0.70f, 0.50f,
     2100, 600, 5600, 3.9f, 1.10f, 0.9f, 4.5f, 0.55f, DriveLayout::AllWheel, GearKind::Continuous,
     BodyStyle::Pickup, 5.0f, 2.0f, 0.75f, 0.62f, 0.42f, 0.55f, {0.30f, 0.45f, 0.25f, 1}, {0.10f, 0.10f, 0.10f, 1}},
    {"Dustdevil", "Dustdevil", 75000, "Coin", 0, 0.80f, 0.40f, 0.85f, 0.75f,
     1250, 380, 7500, 3.8f, 1.25f, 1.5f, 6.5f, 0.40f, DriveLayout::AllWheel, GearKind::Gearbox,
     BodyStyle::Rally, 4.2f, 1.8f, 0.60f, 0.52f, 0.34f, 0.40f, {0.90f, 0.90f, 0.92f, 1}, {0.10f, 0.35f, 0.85f, 1}},
    {"Vortex", "Vortex", 0, "Gem", 25, 1.00f, 0.50f, 1.00f, 1.00f,
     1400, 650, 8000, 3.6f, 1.35f, 2.0f, 8.0f, 0.36f, DriveLayout::AllWheel, GearKind::Gearbox,
     BodyStyle::Super, 4.5f, 2.0f, 0.55f, 0.42f, 0.35f, 0.50f, {0.95f, 0.80f, 0.05f, 1}, {0.08f, 0.08f, 0.08f, 1}},
}};

inline constexpr int kCarCount = static_cast<int>(kCarTable.size());

/// Template name of car `index` ("PlayerCars/" + its name), for the spawner's list.

/// The car named `name`, or null.
inline const CarSpec* FindCar(std::string_view name) {
  for (const CarSpec& car : kCarTable)
    if (name == car.name) return &car;
  return nullptr;
}

}  // namespace content
