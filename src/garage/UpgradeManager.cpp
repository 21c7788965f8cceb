/*
 * Previews and commits the shown car's paint, and mounts front bumpers. Paint changes the body
 * material alone, while Commit writes bodyColors[1] and the store; the public actions combine the
 * two, so ApplyColor commits without repainting and BackButton repaints without committing.
 * SetColorUpgrade must supply the data first, since the other actions change nothing without it.
 */
#include "garage/UpgradeManager.h"

#include "garage/SetUpgradeData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

void UpgradeManager::Awake() {
  if (!instance) instance = this;
}

void UpgradeManager::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying a duplicate leaves the first
  // one in place.
  if (instance.Get() == this) instance = nullptr;
}

cc::Color UpgradeManager::PickerColor() const {
  return colorPicker ? colorPicker->currentColor() : cc::Color::White();
}

void UpgradeManager::Paint(const cc::Color& color) {
  if (upgradeData && upgradeData->bodyMaterial) upgradeData->bodyMaterial->SetColor(upgradeData->PaintProperty(), color);
}

void UpgradeManager::Commit(const cc::Color& color) {
  if (!upgradeData) return;
  // Element 1 must exist; ParseCarUpgradeData pads the list to two colours.
  upgradeData->bodyColors[1] = color;
  StoreCarColor(upgradeData->carIndex, color);
}

void UpgradeManager::SetColorUpgrade(std::shared_ptr<CarUpgradeData> data) {
  upgradeData = std::move(data);
  if (upgradeData && colorPicker) colorPicker->SetCurrentColor(upgradeData->bodyColors[1]);
}

void UpgradeManager::SetColor() {
  Paint(PickerColor());
  ApplyColor();
}

void UpgradeManager::ApplyColor() { Commit(PickerColor()); }

void UpgradeManager::BackButton() {
  if (upgradeData) Paint(upgradeData->bodyColors[1]);
}

void UpgradeManager::ResetColor() {
  if (!upgradeData) return;
  Paint(upgradeData->bodyColors[0]);
  Commit(upgradeData->bodyColors[0]);
  // Otherwise the picker would keep the old colour, and a later ApplyColor would commit it again.
  if (colorPicker) colorPicker->SetCurrentColor(upgradeData->bodyColors[0]);
}

void UpgradeManager::SelectFrontBumper(int index) {
  if (!upgradeData) return;
  upgradeData->currentUpgradeLoader.frontBumpersIndex = index;
  cc::Log::Info("Front Bumper Index {}", index);
  if (index < 0 || index >= static_cast<int>(upgradeData->frontBumpers.size())) {
    cc::Log::Error("Front bumper {} does not exist on {}", index, upgradeData->playerName);
    return;
  }
  auto* holder = cc::FindObjectOfType<SetUpgradeData>();
  cc::GameObject* parent = holder ? holder->frontBumpersparent.Get() : nullptr;
  if (!parent) {
    cc::Log::Error("No front bumper parent in the scene");
    return;
  }
  const CarUpgradeData::CustomizablePart& part = upgradeData->frontBumpers[static_cast<size_t>(index)];
  cc::GameObject* bumper = cc::Resources::Instantiate(part.customPart);
  if (!bumper) return;
  // The part's placement is relative to this parent, as SetUpgradeData records it, so the parent
  // is set before the local values.
  bumper->transform().SetParent(&parent->transform(), false);
  bumper->transform().SetLocalPosition(part.position);
  bumper->transform().SetLocalRotation(part.rotation);
  bumper->transform().SetLocalScale(part.localScale);
}
