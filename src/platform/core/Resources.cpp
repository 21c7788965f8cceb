/*
 * Keeps three process-wide tables: prefab builders and shared assets by name, and loaded data
 * records by file path. Instantiate looks up a builder and runs it through BuildDeferred, which
 * brackets it with the engine's BeginBuild and EndBuild. Data names pass one check in DataPath
 * before a file is read or written, and failures along that way are logged and reported in the
 * result. The tables have no lock of their own.
 */
#include "platform/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>

#include "platform/core/Application.h"
#include "platform/core/DataAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cc {
namespace {
// A function-local static is created on first use, so registration also works from another file's
// static initialisers, whatever their order.
std::map<std::string, Resources::PrefabBuilder>& Prefabs() {
  static std::map<std::string, Resources::PrefabBuilder> prefabs;
  return prefabs;
}
std::map<std::string, std::any>& Assets() {
  static std::map<std::string, std::any> assets;
  return assets;
}
// Loaded data records by file path (not by name), so a test or tool that points the game at
// another assets folder reads that folder's files.
std::map<std::string, std::any>& LoadedData() {
  static std::map<std::string, std::any> records;
  return records;
}

// A relative path of plain parts: no "..", ".", empty part, backslash or control character.
bool IsPlainDataName(std::string_view name) {
  // The edge tests also cover "/" alone.
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  // Unsigned on purpose: where char is signed, the bytes of a UTF-8 name would be negative and
  // fail the < 0x20 test.
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7f || ch == '\\') return false;
  size_t start = 0;
  // For "layouts/level3" (14 characters) the parts are 0..7 and 8..14, then start becomes 15 and
  // the loop ends. "a//b" gives an empty part at 2 and is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

GameObject* BuildDeferred(const std::function<GameObject*()>& build) {
  Engine& e = Engine::Get();
  e.BeginBuild();
  GameObject* root = build();
  // Held weakly across EndBuild: callbacks that run there may destroy the root, and the caller
  // then gets null instead of a dangling pointer. A null root also passes through as null.
  Ref<GameObject> ref(root);
  e.EndBuild();
  return ref.Get();
}

namespace Resources {

void RegisterPrefab(const std::string& name, PrefabBuilder build) { Prefabs()[name] = std::move(build); }

bool HasPrefab(const std::string& name) { return Prefabs().count(name) > 0; }

std::vector<std::string> PrefabNames(const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& [name, _] : Prefabs())
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  return out;
}

namespace {
// A copy of the builder: building may register more prefabs and move the map's entries.
std::optional<PrefabBuilder> FindBuilder(const std::string& name) {
  auto it = Prefabs().find(name);
  if (it == Prefabs().end()) {
    Log::Error("The resource {} could not be loaded", name);
    return std::nullopt;
  }
  return it->second;
}
}  // namespace

GameObject* Instantiate(const std::string& name) {
  std::optional<PrefabBuilder> build = FindBuilder(name);
  return build ? BuildDeferred(*build) : nullptr;
}

GameObject* Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  std::optional<PrefabBuilder> found = FindBuilder(name);
  if (!found) return nullptr;
  PrefabBuilder& build = *found;
  // Parent and pose are set inside the deferred build, so Awake and OnEnable already see the final
  // placement. Capturing by reference is fine because the lambda runs before BuildDeferred
  // returns.
  return BuildDeferred([&]() -> GameObject* {
    GameObject* go = build();
    if (!go) return nullptr;
    if (parent) go->transform().SetParent(parent, false);
    go->transform().SetPositionAndRotation(position, rotation);
    return go;
  });
}

// "layouts/level3" becomes <assets>/data/layouts/level3.json. The empty string marks a refused
// name, so callers test for it before touching the disk.
std::string DataPath(const std::string& name) {
  if (!IsPlainDataName(name)) return {};
  return Application::assetsPath() + "/data/" + name + ".json";
}

// Pointers obtained from FindLoadedData dangle after this.
void UnloadAllData() { LoadedData().clear(); }

namespace detail {

// ok is set only after a complete parse, so callers must test it before using json. path is filled
// even when opening or parsing fails, for use in messages.
DataDocument ReadDataDocument(const std::string& name) {
  DataDocument doc;
  doc.path = DataPath(name);
  if (doc.path.empty()) {
    Log::Error("Data asset name \"{}\" is refused: use a relative path without \"..\"; using defaults", name);
    return doc;
  }
  std::ifstream in(doc.path, std::ios::binary);
  if (!in) {
    Log::Error("Data asset \"{}\" not found at {}; using defaults", name, doc.path);
    return doc;
  }
  try {
    doc.json = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    Log::Error("Data asset \"{}\" is not valid JSON ({}): {}; using defaults", name, doc.path, e.what());
    return doc;
  }
  doc.ok = true;
  return doc;
}

bool WriteDataDocument(const std::string& name, const nlohmann::json& doc) {
  const std::string path = DataPath(name);
  if (path.empty()) {
    Log::Error("Data asset name \"{}\" is refused: use a relative path without \"..\"; nothing written", name);
    return false;
  }
  namespace fs = std::filesystem;
  // This error is not tested: if the folder is absent, opening the temporary file below fails and
  // is logged there.
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // Serialised before any file is opened, so a value that cannot be dumped leaves the existing
  // file untouched.
  std::string text;
  try {
    text = doc.dump(2);
  } catch (const std::exception& e) {  // a string that is not UTF-8
    ReportUnwritable(name, e.what());
    return false;
  }
  // Written beside the target and renamed over it: readers see the old file or the new one.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    // Closing flushes the buffer, so a late failure such as a full disk shows in the stream state
    // tested next.
    out.close();
    if (!out) {
      Log::Error("Data asset \"{}\" could not be written to {}", name, path);
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    // The message is read before remove reuses ec.
    Log::Error("Data asset \"{}\" could not be written to {}: {}", name, path, ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

void ReportBadData(const std::string& name, const std::string& path, const char* what) {
  Log::Error("Data asset \"{}\" has a bad field ({}): {}; using defaults", name, path, what);
}

void ReportUnwritable(const std::string& name, const char* what) {
  Log::Error("Data asset \"{}\" could not be turned into JSON: {}; nothing written", name, what);
}

void ReportWrongType(const std::string& name) {
  Log::Error("Data asset \"{}\" is already loaded as another record type; using defaults", name);
}

// Null means not loaded yet. The pointer stays valid while other paths are added, since map nodes
// do not move.
std::any* FindLoadedData(const std::string& path) {
  auto it = LoadedData().find(path);
  return it == LoadedData().end() ? nullptr : &it->second;
}

void KeepLoadedData(const std::string& path, std::any record) { LoadedData()[path] = std::move(record); }

}  // namespace detail

void RegisterAsset(const std::string& name, std::any asset) { Assets()[name] = std::move(asset); }

// The pointer refers to the table's own entry, so registering the same name again changes what it
// shows.
const std::any* FindAsset(const std::string& name) {
  auto it = Assets().find(name);
  return it == Assets().end() ? nullptr : &it->second;
}

}  // namespace Resources
}  // namespace cc
