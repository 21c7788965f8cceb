/*
 * Turns a car's customisation record into JSON and back, loads and saves it by car name, and keeps
 * each car's committed paint in the store as hex text. Reading runs from the record's from_json
 * down into those of its parts and index sets; writing takes the same path through to_json. Both
 * directions must use the same key strings, because a key that does not match is skipped on
 * reading without an error. The stored paint is separate from the bodyColors in the data file, and
 * no function here copies one into the other.
 */
#include "garage/CarUpgradeData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>

#include "flow/Keys.h"
#include "platform/core/DataAsset.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

using nlohmann::json;

// Absent fields keep the record's defaults, so a car's file may leave out the families it
// has no variants of.
template <class T>
void Read(const json& j, const char* key, T& field) {
  // A key that is present with the wrong JSON type still throws from get_to; only a missing key is
  // tolerated.
  if (auto it = j.find(key); it != j.end()) it->get_to(field);
}

// Rotations are authored as Euler angles in degrees; whole-degree noise from the
// conversion back is rounded away so a rewritten file reads as the author wrote it.
cc::Vec3 TidyDegrees(cc::Vec3 degrees) {
  // Rounds to three decimals, so 89.99999 becomes 90. An angle just below a full turn, such as
  // 359.9999, rounds up to 360 and is then written as 0.
  auto tidy = [](float v) {
    float r = std::round(v * 1000.0f) / 1000.0f;
    return r >= 360.0f ? 0.0f : r;
  };
  return {tidy(degrees.x), tidy(degrees.y), tidy(degrees.z)};
}

// Numbers are written as the shortest decimal that reads back as the same float, so a
// rewritten file says 0.06 where the author wrote 0.06.
double Decimal(float v) {
  if (v == 0.0f) return 0.0;  // no "-0.0"
  // to_chars does not terminate its output, so the string is built from the returned end pointer.
  // Widening the float directly would put 0.0599999986... in the file, while parsing the text
  // "0.06" gives the double that prints as 0.06.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::strtod(std::string(text, end).c_str(), nullptr);
}
json Decimals(std::initializer_list<float> values) {
  json array = json::array();
  for (float v : values) array.push_back(Decimal(v));
  return array;
}
json Decimals(const cc::Vec3& v) { return Decimals({v.x, v.y, v.z}); }
json Decimals(const cc::Color& c) { return Decimals({c.r, c.g, c.b, c.a}); }

}  // namespace

// The conversions for the record's types stay outside the unnamed namespace, because the JSON
// library finds them by argument-dependent lookup in the namespace of the type. The vectors of
// parts are read through this one too.
void from_json(const json& j, CarUpgradeData::CustomizablePart& part) {
  Read(j, "customPart", part.customPart);
  Read(j, "position", part.position);
  // The file holds three angles but the field is a quaternion, so this key cannot go through Read.
  // When it is missing, the identity rotation stays.
  if (auto it = j.find("rotation"); it != j.end()) part.rotation = cc::Euler(it->get<cc::Vec3>());
  Read(j, "localScale", part.localScale);
}

void to_json(json& j, const CarUpgradeData::CustomizablePart& part) {
  j = {{"customPart", part.customPart},
       {"position", Decimals(part.position)},
       {"rotation", Decimals(TidyDegrees(cc::EulerAngles(part.rotation)))},
       {"localScale", Decimals(part.localScale)}};
}

void from_json(const json& j, CarUpgradeData::DefaultUpgradetLoader& s) {
  Read(j, "defaultWheelsIndex", s.defaultWheelsIndex);
  Read(j, "defaultTyresIndex", s.defaultTyresIndex);
  Read(j, "defaultFrontBumpersIndex", s.defaultFrontBumpersIndex);
  Read(j, "defaultRearBumbersIndex", s.defaultRearBumbersIndex);
  Read(j, "defaultLeftBumpersIndex", s.defaultLeftBumpersIndex);
  Read(j, "defaultRightBumpersIndex", s.defaultRightBumpersIndex);
  Read(j, "defaultSpoilersIndex", s.defaultSpoilersIndex);
  Read(j, "defaultMufflerTipsIndex", s.defaultMufflerTipsIndex);
  Read(j, "defaultBodyTexturesIndex", s.defaultBodyTexturesIndex);
  Read(j, "defaultBodyColorIndex", s.defaultBodyColorIndex);
}

void to_json(json& j, const CarUpgradeData::DefaultUpgradetLoader& s) {
  j = {{"defaultWheelsIndex", s.defaultWheelsIndex},
       {"defaultTyresIndex", s.defaultTyresIndex},
       {"defaultFrontBumpersIndex", s.defaultFrontBumpersIndex},
       {"defaultRearBumbersIndex", s.defaultRearBumbersIndex},
       {"defaultLeftBumpersIndex", s.defaultLeftBumpersIndex},
       {"defaultRightBumpersIndex", s.defaultRightBumpersIndex},
       {"defaultSpoilersIndex", s.defaultSpoilersIndex},
       {"defaultMufflerTipsIndex", s.defaultMufflerTipsIndex},
       {"defaultBodyTexturesIndex", s.defaultBodyTexturesIndex},
       {"defaultBodyColorIndex", s.defaultBodyColorIndex}};
}

void from_json(const json& j, CarUpgradeData::CurrentUpgradetLoader& c) {
  Read(j, "wheelsIndex", c.wheelsIndex);
  Read(j, "tyresIndex", c.tyresIndex);
  Read(j, "frontBumpersIndex", c.frontBumpersIndex);
  Read(j, "rearBumbersIndex", c.rearBumbersIndex);
  Read(j, "leftBumpersIndex", c.leftBumpersIndex);
  Read(j, "rightBumpersIndex", c.rightBumpersIndex);
  Read(j, "spoilersIndex", c.spoilersIndex);
  Read(j, "mufflerTipsIndex", c.mufflerTipsIndex);
  Read(j, "bodyColorsIndex", c.bodyColorsIndex);
  Read(j, "bodyTexturesIndex", c.bodyTexturesIndex);
}

void to_json(json& j, const CarUpgradeData::CurrentUpgradetLoader& c) {
  j = {{"wheelsIndex", c.wheelsIndex},
       {"tyresIndex", c.tyresIndex},
       {"frontBumpersIndex", c.frontBumpersIndex},
       {"rearBumbersIndex", c.rearBumbersIndex},
       {"leftBumpersIndex", c.leftBumpersIndex},
       {"rightBumpersIndex", c.rightBumpersIndex},
       {"spoilersIndex", c.spoilersIndex},
       {"mufflerTipsIndex", c.mufflerTipsIndex},
       {"bodyColorsIndex", c.bodyColorsIndex},
       {"bodyTexturesIndex", c.bodyTexturesIndex}};
}

namespace {
// The eight part families in file order.
template <class Data, class Visit>
void ForEachFamily(Data& data, Visit visit) {
  // Reading and writing share this list, so a family added here is handled in both directions. The
  // visitor must be generic, since Data is const when writing. The strings are file keys:
  // respelling one makes existing files lose that family on load.
  visit("wheels", data.wheels);
  visit("tyres", data.tyres);
  visit("frontBumpers", data.frontBumpers);
  visit("rearBumbers", data.rearBumbers);
  visit("leftBumpers", data.leftBumpers);
  visit("rightBumpers", data.rightBumpers);
  visit("spoilers", data.spoilers);
  visit("mufflerTips", data.mufflerTips);
}
}  // namespace

void from_json(const json& j, CarUpgradeData& data) {
  if (!j.is_object()) throw cc::DataFieldError("expected an object, found " + cc::DataSnippet(j));
  Read(j, "playerName", data.playerName);
  ForEachFamily(data, [&](const char* key, auto& parts) { Read(j, key, parts); });
  Read(j, "bodyMaterial", data.bodyMaterialName);
  // The name is kept beside the loaded material because to_json writes only the name. An empty
  // name clears the pointer.
  data.bodyMaterial = data.bodyMaterialName.empty() ? nullptr : cc::Resources::Load<cc::Material>(data.bodyMaterialName);
  Read(j, "isSpecular", data.isSpecular);
  // A list in the file replaces the two default whites, so it may come out too short. One colour
  // is repeated, making the current paint equal to stock; an empty list gives two whites.
  Read(j, "bodyColors", data.bodyColors);
  // Element 0 (stock) and 1 (current) are always there.
  while (data.bodyColors.size() < 2)
    data.bodyColors.push_back(data.bodyColors.empty() ? cc::Color::White() : data.bodyColors.front());
  Read(j, "bodyTextures", data.bodyTextures);
  Read(j, "stockUpgradeLoader", data.stockUpgradeLoader);
  Read(j, "currentUpgradeLoader", data.currentUpgradeLoader);
}

void to_json(json& j, const CarUpgradeData& data) {
  // The carIndex and the panel parents are neither written here nor read above, so they do not
  // survive a save and reload.
  j = json::object();
  j["playerName"] = data.playerName;
  j["bodyMaterial"] = data.bodyMaterialName;
  j["isSpecular"] = data.isSpecular;
  j["bodyColors"] = json::array();
  for (const cc::Color& c : data.bodyColors) j["bodyColors"].push_back(Decimals(c));
  // Empty lists are left out, which reads back the same because the defaults are empty.
  if (!data.bodyTextures.empty()) j["bodyTextures"] = data.bodyTextures;
  ForEachFamily(data, [&](const char* key, const auto& parts) {
    if (!parts.empty()) j[key] = parts;
  });
  j["stockUpgradeLoader"] = data.stockUpgradeLoader;
  j["currentUpgradeLoader"] = data.currentUpgradeLoader;
}

CC_DATA_ASSET(CarUpgradeData)

std::string CarUpgradeDataName(const std::string& carName) { return "upgrades/" + carName; }

std::shared_ptr<CarUpgradeData> LoadCarUpgradeData(const std::string& carName) {
  const std::string name = CarUpgradeDataName(carName);
  const std::string path = cc::Resources::DataPath(name);
  // A car without a file has no customisation at all: say so rather than hand out an
  // empty record that would paint nothing.
  std::error_code ec;
  // The error_code overload makes a failed file check return false instead of throwing, so it ends
  // in the null result as well.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    cc::Log::Error("Upgrade data not found: {}", path.empty() ? name : path);
    return nullptr;
  }
  return cc::Resources::LoadData<CarUpgradeData>(name);
}

bool SaveCarUpgradeData(const std::string& carName, const CarUpgradeData& data) {
  return cc::Resources::SaveData(CarUpgradeDataName(carName), data);
}

std::string ColorToHex(const cc::Color& color) {
  // Clamping keeps every channel within two hex digits, and adding 0.5 rounds to nearest: 0.5
  // gives 128, written as 80. Eight digits and the terminator fill the nine-character buffer
  // exactly.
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
      // Each digit shifts the previous one up four bits, so "80" becomes 8 * 16 + 0 = 128, and
      // then 128 / 255, about 0.502. Either letter case is accepted, and one bad character rejects
      // the whole string.
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
      else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
      else return std::nullopt;
    }
    channel[i] = value;
  }
  return cc::Color(channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f);
}

std::optional<cc::Color> StoredCarColor(int carIndex) {
  // A negative index means no car. An unset entry and malformed text both come back as no colour,
  // so callers cannot tell them apart.
  if (carIndex < 0 || !flow::keys::CarColor.Exists(carIndex)) return std::nullopt;
  return ColorFromHex(flow::keys::CarColor.Get(carIndex));
}

void StoreCarColor(int carIndex, const cc::Color& color) {
  if (carIndex < 0) return;
  // The store keeps eight bits per channel, so a colour read back can differ slightly from the one
  // committed.
  flow::keys::CarColor.Set(carIndex, ColorToHex(color));
}
