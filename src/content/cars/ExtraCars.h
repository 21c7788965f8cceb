#pragma once
// The garage's sixteen cars: the six of the car table and ten more bodies, each with its
// own shell proportions and its own fittings (roll cage, roof rack, bull bar, light bar,
// exhaust stacks, big tyres). Garage order is the order of GarageCars(); "CarSelected" and
// "Car<n>" index it.
#include <array>
#include <string_view>

#include "content/cars/CarBody.h"
#include "content/cars/CarTable.h"

namespace content {

inline constexpr std::array<CarSpec, 10> kExtraCars{{
    {"Pebble", "Pebble", 4000, "Coin", 0, 0.25f, 0.15f, 0.45f, 0.25f,
     800, 110, 7000, 4.1f, 1.0f, 0.7f, 3.5f, 0.45f, DriveLayout::FrontWheel, GearKind::Continuous,
     BodyStyle::Microcar, 3.1f, 1.6f, 0.6f, 0.68f, 0.28f, 0.25f, {0.55f, 0.85f, 0.75f, 1}, {0.9f, 0.9f, 0.9f, 1}},
    {"Breeze", "Breeze", 0, "Gem", 10, 0.55f, 0.30f, 0.70f, 0.50f,
     1100, 260, 7200, 3.7f, 1.15f, 1.1f, 5.5f, 0.36f, DriveLayout::RearWheel, GearKind::Gearbox,
     BodyStyle::Roadster, 4.0f, 1.78f, 0.55f, 0.30f, 0.32f, 0.35f, {0.85f, 0.15f, 0.45f, 1}, {0.92f, 0.88f, 0.8f, 1}},
    {"Courier", "Courier", 40000, "Coin", 0, 0.40f, 0.85f, 0.45f, 0.35f,
     1900, 380, 5200, 4.0f, 0.95f, 0.8f, 4.0f, 0.6f, DriveLayout::FrontWheel, GearKind::Gearbox,
     BodyStyle::Van, 4.9f, 1.95f, 0.8f, 0.95f, 0.36f, 0.5f, {0.95f, 0.95f, 0.95f, 1}, {0.85f, 0.2f, 0.15f, 1}},
    {"Ranger", "Ranger", 60000, "Coin", 0, 0.55f, 0.80f, 0.80f, 0.45f,
     1800, 480, 5800, 4.1f, 1.15f, 1.0f, 5.0f, 0.55f, DriveLayout::AllWheel, GearKind::Gearbox,
     BodyStyle::Jeep, 4.3f, 1.95f, 0.78f, 0.72f, 0.42f, 0.55f, {0.35f, 0.38f, 0.22f, 1}, {0.12f, 0.12f, 0.12f, 1}},
    {"Sandhopper", "Sandhopper", 0, "Gem", 20, 0.70f, 0.25f, 0.90f, 0.80f,
     950, 340, 7600, 3.9f, 1.3f, 1.6f, 7.0f, 0.45f, DriveLayout::RearWheel, GearKind::Gearbox,
     BodyStyle::Buggy, 3.6f, 1.85f, 0.45f, 0.55f, 0.40f, 0.3f, {0.98f, 0.55f, 0.05f, 1}, {0.1f, 0.1f, 0.1f, 1}},
    {"Voyager", "Voyager", 90000, "Coin", 0, 0.60f, 0.65f, 0.65f, 0.55f,
     1500, 400, 6400, 3.7f, 1.1f, 1.2f, 5.5f, 0.4f, DriveLayout::AllWheel, GearKind::Continuous,
     BodyStyle::Wagon, 4.8f, 1.85f, 0.62f, 0.55f, 0.34f, 0.4f, {0.25f, 0.2f, 0.45f, 1}, {0.65f, 0.5f, 0.3f, 1}},
    {"Stiletto", "Stiletto", 120000, "Coin", 0, 0.90f, 0.45f, 0.85f, 0.85f,
     1300, 560, 8200, 3.5f, 1.3f, 1.8f, 7.5f, 0.32f, DriveLayout::RearWheel, GearKind::Gearbox,
     BodyStyle::Wedge, 4.4f, 1.95f, 0.5f, 0.32f, 0.34f, 0.45f, {0.92f, 0.92f, 0.2f, 1}, {0.05f, 0.05f, 0.05f, 1}},
    {"Regent", "Regent", 0, "Gem", 30, 0.65f, 0.90f, 0.60f, 0.60f,
     2300, 620, 6000, 3.4f, 1.05f, 1.3f, 6.0f, 0.42f, DriveLayout::RearWheel, GearKind::Gearbox,
     BodyStyle::Limousine, 6.2f, 1.95f, 0.62f, 0.52f, 0.36f, 0.6f, {0.06f, 0.06f, 0.07f, 1}, {0.8f, 0.8f, 0.82f, 1}},
    {"Bigfoot", "Bigfoot", 150000, "Coin", 0, 0.60f, 1.00f, 0.75f, 0.65f,
     2600, 800, 5400, 4.3f, 1.25f, 1.4f, 6.5f, 0.6f, DriveLayout::AllWheel, GearKind::Gearbox,
     BodyStyle::Monster, 4.6f, 2.2f, 0.8f, 0.6f, 0.62f, 0.65f, {0.1f, 0.45f, 0.85f, 1}, {0.95f, 0.75f, 0.1f, 1}},
    {"Phantom", "Phantom", 0, "Gem", 40, 1.00f, 0.55f, 0.95f, 1.00f,
     1450, 700, 8500, 3.5f, 1.4f, 2.2f, 8.5f, 0.33f, DriveLayout::AllWheel, GearKind::Gearbox,
     BodyStyle::Coupe, 4.6f, 1.98f, 0.52f, 0.4f, 0.35f, 0.5f, {0.45f, 0.47f, 0.52f, 1}, {0.7f, 0.1f, 0.1f, 1}},
}};

inline constexpr int kGarageCarCount = 16;

/// The garage's cars in garage order.
const std::array<CarSpec, kGarageCarCount>& GarageCars();
/// Garage index of the car named `name`, or -1.
int GarageIndexOf(std::string_view name);

/// Shell proportions of the further bodies (the table's own six are in PlayerCars.cpp).
void ExtraLayout(const CarSpec& entry, BodyLayout& layout);
/// Registers the hook that gives the further bodies their fittings. Idempotent.
void RegisterCarFittings();

}  // namespace content
