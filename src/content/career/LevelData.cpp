/*
 * Turns a level's JSON file into a checked LevelData, or into a one-line reason why that is not
 * possible. LoadLevel builds the path and logs a failure, LoadLevelFile reads the file into
 * memory, and ParseLevel converts it field by field with the Read helpers. A helper that meets a
 * bad value throws, and ParseLevel catches that, so callers get a complete level or none. Optional
 * keys that are absent take a default, while a wrong type is mostly an error. Nothing is kept
 * between calls.
 */
#include "content/career/LevelData.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace content::career {

using cc::Vec3;
using nlohmann::json;

// Entry i is ring i, so indices match those of `rings`; speeds and via points are left out.
std::vector<Vec3> LevelData::RingPositions() const {
  std::vector<Vec3> out;
  out.reserve(rings.size());
  for (const RingData& r : rings) out.push_back(r.position);
  return out;
}

// Pads the number to two digits: level 3 gives "level03.json", level 12 gives "level12.json".
std::string LevelFilePath(int level) {
  return fmt::format("{}/levels/level{:02}.json", cc::Application::assetsPath(), level);
}

namespace {

// Thrown inside the parser only; ParseLevel turns it into the error text.
struct BadField {
  // Starts with the field's place in the file, for example "rings[3].via[0]: expected [x, y, z]".
  std::string what;
};

// Takes exactly three numbers, whole or fractional; `where` is the field's place, used for the
// message.
Vec3 ReadVec3(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw BadField{where + ": expected [x, y, z]"};
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The fallback stands in for an absent key only. A key that is there with another type, null
// included, is an error, so a typing slip does not quietly become the default.
float ReadNumber(const json& parent, const char* key, float fallback, const std::string& where) {
  auto it = parent.find(key);
  if (it == parent.end()) return fallback;
  if (!it->is_number()) throw BadField{fmt::format("{}.{}: expected a number", where, key)};
  return it->get<float>();
}

// Accepts true and false alone; 0, 1 or a quoted "true" is refused.
bool ReadBool(const json& parent, const char* key, bool fallback, const std::string& where) {
  auto it = parent.find(key);
  if (it == parent.end()) return fallback;
  if (!it->is_boolean()) throw BadField{fmt::format("{}.{}: expected true or false", where, key)};
  return it->get<bool>();
}

// Alpha is optional: [1, 0.5, 0] becomes (1, 0.5, 0, 1), opaque.
cc::Color ReadColor(const json& j, const std::string& where) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw BadField{where + ": expected [r, g, b] in 0..1"};
  for (const json& c : j)
    if (!c.is_number()) throw BadField{where + ": expected [r, g, b] in 0..1"};
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

// A ring has a short form, a bare position that leaves speed 0 and no via points, and an object
// form that can set both.
RingData ReadRing(const json& j, const std::string& where) {
  RingData ring;
  if (j.is_array()) {
    ring.position = ReadVec3(j, where);
    return ring;
  }
  // The key must be known to exist before j["at"] is read: on a const json, operator[] has no
  // defined result for a missing key.
  if (!j.is_object() || !j.contains("at")) throw BadField{where + ": expected [x, y, z] or {\"at\": [x, y, z]}"};
  ring.position = ReadVec3(j["at"], where + ".at");
  ring.speed = ReadNumber(j, "speed", 0, where);
  if (ring.speed < 0) throw BadField{where + ".speed: must not be negative"};
  if (auto it = j.find("via"); it != j.end()) {
    if (!it->is_array()) throw BadField{where + ".via: expected a list of [x, y, z]"};
    for (size_t i = 0; i < it->size(); ++i) ring.via.push_back(ReadVec3((*it)[i], fmt::format("{}.via[{}]", where, i)));
  }
  return ring;
}

TrackPiece ReadPiece(const json& j, const std::string& where) {
  // The order of the tests matters, since "type" may be looked up only once j is known to be an
  // object that has it.
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    throw BadField{where + ": expected an object with a \"type\""};
  TrackPiece piece;
  const std::string type = j["type"].get<std::string>();
  if (type == "road") {
    piece.kind = TrackPieceKind::Road;
    if (!j.contains("from") || !j.contains("to")) throw BadField{where + ": a road needs \"from\" and \"to\""};
    piece.from = ReadVec3(j["from"], where + ".from");
    piece.to = ReadVec3(j["to"], where + ".to");
    // Ends closer than 10 cm give the slab no usable direction.
    if (cc::Distance(piece.from, piece.to) < 0.1f) throw BadField{where + ": a road needs a length"};
    piece.width = ReadNumber(j, "width", 12, where);
    piece.thickness = ReadNumber(j, "thickness", 1, where);
    // Tested after the defaults of 12 and 1 are in, so leaving the keys out passes.
    if (piece.width <= 0 || piece.thickness <= 0) throw BadField{where + ": width and thickness must be positive"};
  } else if (type == "box") {
    piece.kind = TrackPieceKind::Box;
    if (!j.contains("center") || !j.contains("size")) throw BadField{where + ": a box needs \"center\" and \"size\""};
    piece.center = ReadVec3(j["center"], where + ".center");
    piece.size = ReadVec3(j["size"], where + ".size");
    if (piece.size.x <= 0 || piece.size.y <= 0 || piece.size.z <= 0) throw BadField{where + ".size: must be positive"};
    piece.yaw = ReadNumber(j, "yaw", 0, where);
  } else {
    throw BadField{fmt::format("{}.type: unknown piece \"{}\" (road or box)", where, type)};
  }
  if (auto it = j.find("color"); it != j.end()) piece.color = ReadColor(*it, where + ".color");
  return piece;
}

}  // namespace

// `error` is written on failure alone; on success it keeps what the caller had in it.
std::optional<LevelData> ParseLevel(const std::string& jsonText, std::string& error) {
  // With exceptions off, bad syntax comes back as a discarded value, tested next. Comments in the
  // level files are allowed.
  json root = json::parse(jsonText, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "expected a JSON object";
    return std::nullopt;
  }
  try {
    LevelData level;
    // The cast drops a fraction: 3.7 becomes 3.
    level.level = static_cast<int>(ReadNumber(root, "level", 0, "level"));
    // More lenient than the other fields: a title that is not a string is ignored and stays empty.
    if (auto it = root.find("title"); it != root.end() && it->is_string()) level.title = it->get<std::string>();

    auto rings = root.find("rings");
    if (rings == root.end() || !rings->is_array()) throw BadField{"rings: expected a list of ring positions"};
    for (size_t i = 0; i < rings->size(); ++i) level.rings.push_back(ReadRing((*rings)[i], fmt::format("rings[{}]", i)));
    // Ring 0 is the spawn point and ring 1 gives the car its heading.
    if (level.rings.size() < 2) throw BadField{"rings: a course needs at least 2 rings"};

    level.timeMode = ReadBool(root, "timed", false, "level");
    level.timeLimit = ReadNumber(root, "timeLimit", 120, "level");
    // Checked for untimed levels too, where the default of 120 passes.
    if (level.timeLimit <= 0) throw BadField{"timeLimit: must be positive"};
    level.mirror = ReadBool(root, "mirror", false, "level");
    level.groundHeight = ReadNumber(root, "groundHeight", 0, "level");

    // The presence of the object turns the mode on; there is no separate flag to set.
    if (auto it = root.find("destruction"); it != root.end()) {
      if (!it->is_object()) throw BadField{"destruction: expected {\"amount\": n}"};
      level.destruction = true;
      level.destructionAmount = static_cast<int>(ReadNumber(*it, "amount", 0, "destruction"));
      // An absent amount reads as 0 and fails here, so it must be written. With 5 rings the range
      // is 2..5, which means 1 to 4 targets to destroy.
      if (level.destructionAmount < 2 || level.destructionAmount > static_cast<int>(level.rings.size()))
        throw BadField{fmt::format("destruction.amount: must be 2..{} (ring 0 counts)", level.rings.size())};
    }
    if (auto it = root.find("speedTrap"); it != root.end()) {
      if (!it->is_object()) throw BadField{"speedTrap: expected {\"target\": mph}"};
      level.speedTrap = true;
      level.speedTrapTarget = ReadNumber(*it, "target", 0, "speedTrap");
      // As with the destruction amount, an absent target reads as 0 and is refused here.
      if (level.speedTrapTarget <= 0) throw BadField{"speedTrap.target: must be positive"};
      if (level.rings.size() < 3) throw BadField{"speedTrap: a speed trap needs at least 3 rings"};
    }
    // Has to follow both blocks above, which set the two flags.
    if (level.destruction && level.speedTrap) throw BadField{"a level is either a destruction or a speed-trap level"};

    // A level without a track is valid and leaves the list empty.
    if (auto it = root.find("track"); it != root.end()) {
      if (!it->is_array()) throw BadField{"track: expected a list of pieces"};
      for (size_t i = 0; i < it->size(); ++i) level.track.push_back(ReadPiece((*it)[i], fmt::format("track[{}]", i)));
    }
    return level;
  } catch (const BadField& bad) {
    // The half-filled level went out of scope with the try block, so nothing of it reaches the
    // caller.
    error = bad.what;
  } catch (const json::exception& e) {
    error = e.what();
  }
  return std::nullopt;
}

std::optional<LevelData> LoadLevelFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return std::nullopt;
  }
  std::stringstream text;
  // An empty file leaves the text empty, which ParseLevel then reports as not valid JSON.
  text << in.rdbuf();
  return ParseLevel(text.str(), error);
}

// Reads the file anew on each call, so the result belongs to the caller alone.
std::optional<LevelData> LoadLevel(int level) {
  const std::string path = LevelFilePath(level);
  std::string error;
  std::optional<LevelData> data = LoadLevelFile(path, error);
  if (!data) cc::Log::Error("Level {}: {}: {}", level, path, error);
  return data;
}

}  // namespace content::career
