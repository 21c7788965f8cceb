#pragma once
// Authoring tool on a car's garage model: records where the part variants placed under the
// four family parents sit, into the car's customisation data. The front bumpers the player
// fits are mounted under `frontBumpersparent`.
#include <memory>

#include "garage/CarUpgradeData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class SetUpgradeData : public cc::Component {
 public:
  std::shared_ptr<CarUpgradeData> upgradeData;
  cc::Ref<cc::GameObject> leftPanelsparent, rightPanelsparent, frontBumpersparent, rearBumpersparent;

  /// Takes `upgradeData` from the UpgradeLoader on the same object.
  void GeTUpgradeData();
  /// Replaces the four families' variant lists by the placements of the parents' children
  /// (every child but the last, which is the parent's marker and is not recorded).
  void SetUpgradesPartsPosition();
};
