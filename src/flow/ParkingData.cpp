/*
 * Converts prop layouts to and from JSON; the list conversion runs the record conversion for each
 * prop, so a field's key has to match in both directions.
 */
#include "flow/ParkingData.h"

#include "platform/core/DataAsset.h"

// Absent fields keep the record's defaults, so a hand-written layout may leave out a zero.
void from_json(const nlohmann::json& j, ScriptableItem& item) {
  // A record without "scale_" therefore gets (0, 0, 0), not a scale of 1.
  const ScriptableItem defaults;
  item.objectName = j.value("objectName", defaults.objectName);
  item.pos = j.value("pos", defaults.pos);
  item.rot = j.value("rot", defaults.rot);
  item.scale_ = j.value("scale_", defaults.scale_);
}

void to_json(nlohmann::json& j, const ScriptableItem& item) {
  j = {{"objectName", item.objectName}, {"pos", item.pos}, {"rot", item.rot}, {"scale_", item.scale_}};
}

void from_json(const nlohmann::json& j, ParkingData& data) {
  // A layout without "itemList" loads as an empty one.
  data.itemList = j.value("itemList", std::vector<ScriptableItem>{});
}

void to_json(nlohmann::json& j, const ParkingData& data) { j = {{"itemList", data.itemList}}; }

CC_DATA_ASSET(ParkingData)
