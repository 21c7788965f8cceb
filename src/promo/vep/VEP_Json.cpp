/*
 * Reads the remote documents and the promotion settings from JSON text. Each public function hands
 * Parse a small lambda that copies the wanted keys into a fresh record; the helpers throw on a
 * misfit, and Parse alone turns exceptions into false and a reason.
 */
#include "promo/vep/VEP_Json.h"

#include <nlohmann/json.hpp>

namespace vep {
namespace {

using nlohmann::json;

// The documents are at most three levels deep; a body nested far deeper is not one of
// them and is refused while parsing instead of being built in memory.
constexpr int kMaxDepth = 16;

struct TooDeep {};

struct ReadError {
  std::string why;
};

// Returning true from the callback keeps every value; it is there only to throw once the depth
// passes the limit, which ends the parse at that point.
json ParseObject(std::string_view text) {
  json::parser_callback_t limitDepth = [](int depth, json::parse_event_t, json&) {
    if (depth > kMaxDepth) throw TooDeep{};
    return true;
  };
  json doc = json::parse(text.begin(), text.end(), limitDepth);
  if (!doc.is_object()) throw ReadError{"the document is not a JSON object"};
  return doc;
}

// The value of `key`, or null when the key is absent.
const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// An absent key leaves out as it was, which is empty because Parse starts from a new record.
void ReadString(const json& object, const char* key, std::string& out) {
  const json* v = Member(object, key);
  if (!v) return;
  if (!v->is_string()) throw ReadError{std::string("\"") + key + "\" is not a string"};
  out = v->get<std::string>();
}

// Appends to out, so it relies on an empty list. A null inside the list is an error, unlike a null
// under the key itself.
void ReadStringList(const json& object, const char* key, std::vector<std::string>& out) {
  const json* v = Member(object, key);
  if (!v) return;
  if (!v->is_array()) throw ReadError{std::string("\"") + key + "\" is not a list"};
  for (const json& item : *v) {
    if (!item.is_string())
      throw ReadError{std::string("\"") + key + "\" holds something other than text"};
    out.push_back(item.get<std::string>());
  }
}

// Fills a local record and moves it to out only after read has finished, so a throw halfway cannot
// leave out half changed. A null error is allowed.
template <class Record, class Reader>
bool Parse(std::string_view text, Record& out, std::string* error, Reader read) {
  try {
    json doc = ParseObject(text);
    Record record;
    read(doc, record);
    out = std::move(record);
    return true;
  } catch (const json::exception& e) {
    if (error) *error = e.what();
  } catch (const ReadError& e) {
    if (error) *error = e.why;
  } catch (const TooDeep&) {
    if (error) *error = "the document is nested too deeply";
  }
  return false;
}

}  // namespace

bool ParseRemoteSettings(std::string_view text, RemoteSettings_VEP& out, std::string* error) {
  return Parse(text, out, error, [](const json& doc, RemoteSettings_VEP& r) {
    // Driven by kFields, so a field added to that table is also read here.
    for (const auto& [key, field] : RemoteSettings_VEP::kFields) ReadString(doc, key, r.*field);
  });
}

bool ParseCreativeGroup(std::string_view text, CreativeGroup& out, std::string* error) {
  return Parse(text, out, error, [](const json& doc, CreativeGroup& g) {
    ReadStringList(doc, "appNames_GP", g.appNames_GP);
    ReadStringList(doc, "appNames_IOS", g.appNames_IOS);
  });
}

bool ParseAppsList(std::string_view text, AppsList& out, std::string* error) {
  return Parse(text, out, error, [](const json& doc, AppsList& list) {
    const json* games = Member(doc, "gameList");
    // No gameList still counts as success and gives an empty list.
    if (!games) return;
    if (!games->is_array()) throw ReadError{"\"gameList\" is not a list"};
    // One misfit entry fails the whole document, but an entry that merely lacks keys is kept with
    // those fields empty.
    for (const json& item : *games) {
      if (!item.is_object()) throw ReadError{"an entry of \"gameList\" is not an object"};
      AppData_Struct app;
      ReadString(item, "name", app.name);
      ReadString(item, "playStoreLink", app.playStoreLink);
      ReadString(item, "appStoreLink", app.appStoreLink);
      ReadStringList(item, "imageUrls", app.imageUrls);
      list.gameList.push_back(std::move(app));
    }
  });
}

bool ParseVEP_Settings_Data(std::string_view text, VEP_Settings_Data& out, std::string* error) {
  return Parse(text, out, error, [](const json& doc, VEP_Settings_Data& s) {
    ReadString(doc, "gameName", s.gameName);
    ReadString(doc, "urlRemoteSettings", s.urlRemoteSettings);
    ReadString(doc, "urlCreativesGroups", s.urlCreativesGroups);
    ReadString(doc, "urlllApps", s.urlllApps);
  });
}

}  // namespace vep
