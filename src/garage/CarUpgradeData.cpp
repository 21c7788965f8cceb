/*
 * Builds a car's CarUpgradeData from JSON text and keeps the player's chosen paint as hex text in
 * the key store. LoadCarUpgradeData asks the resource registry first; on a miss it reads the file,
 * parses it and registers the result for later calls. Parsing is lenient: a field of the wrong
 * type is passed over, and only text that is not a JSON object fails. carIndex is not read from
 * the JSON, so it stays -1 until a caller sets it, and the two store functions ignore negative
 * indices.
 */
#include "garage/CarUpgradeData.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "flow/Keys.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

using nlohmann::json;

// All or nothing: [1, 2] or [1, "a", 3] gives the whole fallback, not a mix of read and default
// components.
cc::Vec3 ReadVec3(const json& value, cc::Vec3 fallback) {
  if (!value.is_array() || value.size() != 3) return fallback;
  for (const json& v : value)
    if (!v.is_number()) return fallback;
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

cc::Color ReadColor(const json& value, cc::Color fallback) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return fallback;
  for (const json& v : value)
    if (!v.is_number()) return fallback;
  // Three numbers mean an opaque colour: [1, 0, 0] is read as red with alpha 1.
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value.size() == 4 ? value[3].get<float>() : 1.0f};
}

std::vector<CarUpgradeData::CustomizablePart> ReadParts(const json& doc, const char* key) {
  std::vector<CarUpgradeData::CustomizablePart> parts;
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) return parts;
  for (const json& item : *it) {
    // Entries that are not objects are dropped, and the later variants move down. In [{}, 5, {}]
    // the last entry ends up at index 1, and the index fields count positions in this resulting
    // list.
    if (!item.is_object()) continue;
    CarUpgradeData::CustomizablePart part;
    if (auto p = item.find("customPart"); p != item.end() && p->is_string()) part.customPart = p->get<std::string>();
    // Passing the part's own value as fallback leaves the struct's default in place when the array
    // is malformed.
    if (auto p = item.find("position"); p != item.end()) part.position = ReadVec3(*p, part.position);
    // Rotation is authored as Euler angles in degrees.
    if (auto p = item.find("rotation"); p != item.end()) part.rotation = cc::Euler(ReadVec3(*p, cc::Vec3(0)));
    if (auto p = item.find("localScale"); p != item.end()) part.localScale = ReadVec3(*p, part.localScale);
    parts.push_back(part);
  }
  return parts;
}

int ReadInt(const json& doc, const char* key, int fallback) {
  auto it = doc.find(key);
  // A number written as 2.0 is a float to the parser and gives the fallback. The range is not
  // checked here, so users of an index must compare it with the list size.
  return it != doc.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

}  // namespace

std::shared_ptr<CarUpgradeData> ParseCarUpgradeData(const std::string& text, const std::string& source) {
  // With exceptions off, malformed text yields a discarded value, which is not an object either,
  // so syntax errors and a wrong top-level type share the error path below.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    cc::Log::Error("Upgrade data {} is not a JSON object", source);
    return nullptr;
  }
  auto data = std::make_shared<CarUpgradeData>();
  if (auto it = doc.find("playerName"); it != doc.end() && it->is_string()) data->playerName = it->get<std::string>();
  data->wheels = ReadParts(doc, "wheels");
  data->tyres = ReadParts(doc, "tyres");
  data->frontBumpers = ReadParts(doc, "frontBumpers");
  data->rearBumbers = ReadParts(doc, "rearBumbers");
  data->leftBumpers = ReadParts(doc, "leftBumpers");
  data->rightBumpers = ReadParts(doc, "rightBumpers");
  data->spoilers = ReadParts(doc, "spoilers");
  data->mufflerTips = ReadParts(doc, "mufflerTips");
  if (auto it = doc.find("bodyMaterial"); it != doc.end() && it->is_string())
    data->bodyMaterial = cc::Resources::Load<cc::Material>(it->get<std::string>());
  if (auto it = doc.find("isSpecular"); it != doc.end() && it->is_boolean()) data->isSpecular = it->get<bool>();
  if (auto it = doc.find("bodyColors"); it != doc.end() && it->is_array()) {
    // Without this the file's colours would land behind the two default whites, and elements 0 and
    // 1 would not come from the file. An unreadable entry becomes white rather than being dropped,
    // so the colours after it keep their indices.
    data->bodyColors.clear();
    for (const json& c : *it) data->bodyColors.push_back(ReadColor(c, cc::Color::White()));
  }
  // Element 0 (stock) and 1 (current) are always there.
  while (data->bodyColors.size() < 2)
    data->bodyColors.push_back(data->bodyColors.empty() ? cc::Color::White() : data->bodyColors.front());
  if (auto it = doc.find("bodyTextures"); it != doc.end() && it->is_array())
    for (const json& t : *it)
      if (t.is_string()) data->bodyTextures.push_back(t.get<std::string>());
  // Just the front bumper and body colour indices are read in these two blocks; the other indices
  // stay 0.
  if (auto it = doc.find("stockUpgradeLoader"); it != doc.end() && it->is_object()) {
    auto& s = data->stockUpgradeLoader;
    s.defaultFrontBumpersIndex = ReadInt(*it, "defaultFrontBumpersIndex", 0);
    s.defaultBodyColorIndex = ReadInt(*it, "defaultBodyColorIndex", 0);
  }
  if (auto it = doc.find("currentUpgradeLoader"); it != doc.end() && it->is_object()) {
    auto& c = data->currentUpgradeLoader;
    c.frontBumpersIndex = ReadInt(*it, "frontBumpersIndex", 0);
    c.bodyColorsIndex = ReadInt(*it, "bodyColorsIndex", 0);
  }
  return data;
}

std::shared_ptr<CarUpgradeData> LoadCarUpgradeData(const std::string& carName) {
  const std::string assetName = "Upgrades/" + carName;
  if (auto loaded = cc::Resources::Load<CarUpgradeData>(assetName)) return loaded;
  const std::string path = cc::Application::assetsPath() + "/garage/" + carName + ".json";
  std::ifstream in(path);
  if (!in) {
    cc::Log::Error("Upgrade data not found: {}", path);
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto data = ParseCarUpgradeData(text.str(), path);
  // A failed parse is not registered, so the next call reads the file again.
  if (data) cc::Resources::RegisterAsset(assetName, data);
  return data;
}

std::string ColorToHex(const cc::Color& color) {
  // Clamping keeps each channel within two hex digits, which the 9-byte buffer relies on (8 digits
  // and the terminator). Adding 0.5 rounds to nearest: 0.5 becomes 128, written as "80".
  auto byte = [](float v) { return static_cast<unsigned>(cc::Clamp01(v) * 255.0f + 0.5f); };
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
  return text;
}

std::optional<cc::Color> ColorFromHex(const std::string& hex) {
  if (hex.size() != 8) return std::nullopt;
  unsigned channel[4];
  for (int i = 0; i < 4; ++i) {
    unsigned value = 0;
    for (int d = 0; d < 2; ++d) {
      const char c = hex[static_cast<size_t>(i * 2 + d)];
      // The first digit moves up to the high half before the second is added: "8F" gives 8, then
      // 128 + 15 = 143.
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
      else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
      else return std::nullopt;
    }
    channel[i] = value;
  }
  // Dividing by 255 mirrors ColorToHex, so a colour that is read and stored again keeps the same
  // text.
  return cc::Color(channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f);
}

std::optional<cc::Color> StoredCarColor(int carIndex) {
  // Callers get the same empty result for no stored paint and for stored text that is not eight
  // hex digits.
  if (carIndex < 0 || !flow::keys::CarColor.Exists(carIndex)) return std::nullopt;
  return ColorFromHex(flow::keys::CarColor.Get(carIndex));
}

void StoreCarColor(int carIndex, const cc::Color& color) {
  if (carIndex < 0) return;
  flow::keys::CarColor.Set(carIndex, ColorToHex(color));
}
