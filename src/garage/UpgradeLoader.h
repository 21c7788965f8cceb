#pragma once
// On each car's garage model: the car's customisation data.
#include <memory>

#include "garage/CarUpgradeData.h"
#include "platform/core/Component.h"

class UpgradeLoader : public cc::Component {
 public:
  std::shared_ptr<CarUpgradeData> upgradeData;
};
