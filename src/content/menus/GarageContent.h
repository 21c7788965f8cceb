#pragma once
// What the garage needs from the content: the front-bumper templates, the player's stored
// paint on every car that is built, and the display models of the menu's stage.
#include <memory>

#include "content/cars/CarTable.h"

namespace cc {
class GameObject;
class Transform;
}  // namespace cc
struct CarUpgradeData;

namespace content::menu {

/// Registers "Bumpers/Bar", "Bumpers/BullBar" and "Bumpers/Splitter" and the paint hook. Idempotent.
void RegisterGarageContent();
/// The upgrade data of garage car `index`, with its index and the stored paint applied.
std::shared_ptr<CarUpgradeData> GarageUpgradeData(int index);
/// A car of the garage for the stage: the full car held still (kinematic, no input, no
/// engine sound), with its UpgradeLoader and SetUpgradeData (bumper parent at the nose).
cc::GameObject* BuildDisplayCar(int index, cc::Transform* parent);

}  // namespace content::menu
