/*
 * Copies the local position and rotation of the objects placed under four parents into the variant
 * lists of the car's data. upgradeData must be set first, for instance by GeTUpgradeData. The data
 * is held by shared pointer, so every holder of it sees the new lists.
 */
#include "garage/SetUpgradeData.h"

#include "garage/UpgradeLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

void SetUpgradeData::GeTUpgradeData() {
  if (auto* loader = gameObject().GetComponent<UpgradeLoader>()) upgradeData = loader->upgradeData;
}

void SetUpgradeData::SetUpgradesPartsPosition() {
  if (!upgradeData) {
    cc::Log::Error("SetUpgradeData on {} has no upgrade data", gameObject().name);
    return;
  }
  struct Family {
    cc::GameObject* parent;
    std::vector<CarUpgradeData::CustomizablePart>* parts;
    bool logged;
  };
  Family families[] = {{leftPanelsparent.Get(), &upgradeData->leftBumpers, true},
                       {rightPanelsparent.Get(), &upgradeData->rightBumpers, false},
                       {frontBumpersparent.Get(), &upgradeData->frontBumpers, false},
                       {rearBumpersparent.Get(), &upgradeData->rearBumbers, false}};
  for (Family& family : families) {
    // A family whose parent is unassigned keeps its present list.
    if (!family.parent) continue;
    const cc::Transform& parent = family.parent->transform();
    // Four children give three records, indices 0 to 2; a parent with one child or none empties
    // the list.
    const int recorded = parent.childCount() > 0 ? parent.childCount() - 1 : 0;
    family.parts->assign(static_cast<size_t>(recorded), {});
    if (family.logged) cc::Log::Info("Left bumber Array length : {}", family.parts->size());
    for (int i = 0; i < recorded; ++i) {
      const cc::Transform* child = parent.GetChild(i);
      auto& part = (*family.parts)[static_cast<size_t>(i)];
      part.position = child->localPosition();
      part.rotation = child->localRotation();
      if (family.logged) cc::Log::Info("Value of i : {}", i);
    }
  }
}
