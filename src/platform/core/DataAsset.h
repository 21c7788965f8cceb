#pragma once
// Reading and writing authored data records as JSON: include this only in the .cpp that
// defines a record's from_json / to_json (the JSON header costs seconds per file), then
// make the record loadable with one line at namespace scope:
//
//   struct ParkingData { std::vector<ScriptableItem> itemList; };
//   void from_json(const nlohmann::json& j, ParkingData& d) { d.itemList = j.value("itemList", ...); }
//   void to_json(nlohmann::json& j, const ParkingData& d) { j = {{"itemList", d.itemList}}; }
//   CC_DATA_ASSET(ParkingData)
//
// Engine value types are written as arrays: Vec2 [x, y], Vec3 [x, y, z], Quat [x, y, z, w],
// Color [r, g, b] or [r, g, b, a].
#include <any>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/Resources.h"
#include "platform/math/Math.h"

namespace cc {

/// A field of a data file that does not hold what its record expects.
struct DataFieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A bad value as it appears in the file, cut short for the error line.
inline std::string DataSnippet(const nlohmann::json& j) {
  std::string text = j.dump();
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

namespace Resources::detail {

/// Outcome of reading a data file into a document.
struct DataDocument {
  std::string path;  // empty when the name was refused
  nlohmann::json json;
  bool ok = false;   // false: the error line is already written
};
DataDocument ReadDataDocument(const std::string& name);
[[nodiscard]] bool WriteDataDocument(const std::string& name, const nlohmann::json& doc);
void ReportBadData(const std::string& name, const std::string& path, const char* what);
void ReportUnwritable(const std::string& name, const char* what);
void ReportWrongType(const std::string& name);
/// The loaded record of `path`, or null.
std::any* FindLoadedData(const std::string& path);
void KeepLoadedData(const std::string& path, std::any record);

}  // namespace Resources::detail

template <class T>
std::shared_ptr<T> Resources::LoadData(const std::string& name) {
  const std::string path = DataPath(name);
  if (std::any* loaded = path.empty() ? nullptr : detail::FindLoadedData(path)) {
    if (auto* record = std::any_cast<std::shared_ptr<T>>(loaded)) return *record;
    detail::ReportWrongType(name);
    return std::make_shared<T>();
  }
  detail::DataDocument doc = detail::ReadDataDocument(name);
  auto record = std::make_shared<T>();
  if (doc.ok) {
    try {
      doc.json.get_to(*record);
    } catch (const std::exception& e) {
      detail::ReportBadData(name, doc.path, e.what());
      record = std::make_shared<T>();
    }
  }
  // A broken file is remembered with its defaults too: it logs once, not at every load.
  if (!doc.path.empty()) detail::KeepLoadedData(doc.path, record);
  return record;
}

template <class T>
bool Resources::SaveData(const std::string& name, const T& value) {
  nlohmann::json doc;
  try {
    doc = value;
  } catch (const std::exception& e) {
    detail::ReportUnwritable(name, e.what());
    return false;
  }
  if (!detail::WriteDataDocument(name, doc)) return false;
  if (std::any* loaded = detail::FindLoadedData(DataPath(name)))
    if (auto* record = std::any_cast<std::shared_ptr<T>>(loaded); record && record->get() != &value)
      **record = value;
  return true;
}

}  // namespace cc

/// Makes `Type` loadable with Resources::LoadData<Type> and savable with SaveData<Type>;
/// write it once, at global scope, in the .cpp that defines Type's from_json and to_json.
#define CC_DATA_ASSET(Type)                                                                   \
  template std::shared_ptr<Type> cc::Resources::LoadData<Type>(const std::string&);          \
  template bool cc::Resources::SaveData<Type>(const std::string&, const Type&);

// Engine value types as JSON arrays.
namespace nlohmann {

template <>
struct adl_serializer<cc::Vec2> {
  static void to_json(json& j, const cc::Vec2& v) { j = {v.x, v.y}; }
  static void from_json(const json& j, cc::Vec2& v) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
      throw cc::DataFieldError("expected [x, y], found " + cc::DataSnippet(j));
    v = {j[0].get<float>(), j[1].get<float>()};
  }
};

template <>
struct adl_serializer<cc::Vec3> {
  static void to_json(json& j, const cc::Vec3& v) { j = {v.x, v.y, v.z}; }
  static void from_json(const json& j, cc::Vec3& v) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      throw cc::DataFieldError("expected [x, y, z], found " + cc::DataSnippet(j));
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  }
};

template <>
struct adl_serializer<cc::Quat> {
  static void to_json(json& j, const cc::Quat& q) { j = {q.x, q.y, q.z, q.w}; }
  static void from_json(const json& j, cc::Quat& q) {
    bool ok = j.is_array() && j.size() == 4;
    for (size_t i = 0; ok && i < 4; ++i) ok = j[i].is_number();
    if (!ok) throw cc::DataFieldError("expected [x, y, z, w], found " + cc::DataSnippet(j));
    q = cc::Quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  }
};

template <>
struct adl_serializer<cc::Color> {
  static void to_json(json& j, const cc::Color& c) { j = {c.r, c.g, c.b, c.a}; }
  static void from_json(const json& j, cc::Color& c) {
    bool ok = j.is_array() && (j.size() == 3 || j.size() == 4);
    for (size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_number();
    if (!ok) throw cc::DataFieldError("expected [r, g, b] or [r, g, b, a], found " + cc::DataSnippet(j));
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  }
};

}  // namespace nlohmann
