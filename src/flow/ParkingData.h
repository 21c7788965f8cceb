#pragma once
// Prop layouts: the records a designer tool writes from placed props and the pooled prop
// groups read back to place them. Stored as data assets (Resources::LoadData<ParkingData>).
#include <string>
#include <vector>

#include "platform/math/Math.h"

/// One placed prop.
struct ScriptableItem {
  std::string objectName;  ///< pool item to spawn ("CRACKER", "Barrel", "Sphere")
  cc::Vec3 pos{0, 0, 0};   ///< world position, metres
  cc::Vec3 rot{0, 0, 0};   ///< Euler angles, degrees
  cc::Vec3 scale_{0, 0, 0};
};

/// A layout: props in placement order.
struct ParkingData {
  std::vector<ScriptableItem> itemList;
};
