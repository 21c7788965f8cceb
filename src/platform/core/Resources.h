#pragma once
// The resource registry: object templates (prefabs) built by code and shared assets,
// both addressed by name ("loading screen canvas", "PlayerCars/" + a car name).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace cc {

class GameObject;
class Transform;

namespace Resources {

/// Builds one instance of a template in the active scene and returns its root.
using PrefabBuilder = std::function<GameObject*()>;

/// Registers (or replaces) the template `name`.
void RegisterPrefab(const std::string& name, PrefabBuilder build);
bool HasPrefab(const std::string& name);
/// Names of the templates under a folder-style prefix ("PlayerCars/"), sorted.
std::vector<std::string> PrefabNames(const std::string& prefix = "");

/// Builds an instance; its components awake after the whole template is built.
/// Logs an error and returns null for an unknown name.
GameObject* Instantiate(const std::string& name);
GameObject* Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

/// Authored data files (ring layouts, upgrade tables, prop layouts): JSON under the assets
/// folder at data/<name>.json, read into a record type by that type's from_json.
///
/// A record type opts in once, in its own .cpp, with platform/core/DataAsset.h (the only
/// header that pulls in the JSON library) and CC_DATA_ASSET(Type); callers include just this
/// header. The first load of a name reads the file; later loads share the same object, so a
/// change made by one holder (a designer tool recording a layout) is seen by every other one
/// while the game runs. A missing or broken file logs one error line naming the file and
/// what is wrong, and gives a record with its default values: the game goes on.
/// `name` is a relative path without ".." ("layouts/level3"); any other name is refused the
/// same way, so a name read from data cannot reach files outside the data folder.
template <class T>
[[nodiscard]] std::shared_ptr<T> LoadData(const std::string& name);
/// Writes `value` to data/<name>.json (creating folders) for authoring tools, replacing the
/// file in one step so a crash never leaves half a file; a loaded record of that name takes
/// the new values. False, with an error line, when the name is refused or the file cannot be
/// written.
template <class T>
[[nodiscard]] bool SaveData(const std::string& name, const T& value);
/// The file a data name maps to; empty for a refused name.
std::string DataPath(const std::string& name);
/// Forgets every loaded record (the next load reads the files again).
void UnloadAllData();

/// Shared immutable assets (meshes, clips, textures) by name.
void RegisterAsset(const std::string& name, std::any asset);
const std::any* FindAsset(const std::string& name);
template <class T>
std::shared_ptr<T> Load(const std::string& name) {
  const std::any* a = FindAsset(name);
  if (!a) return nullptr;
  if (auto* p = std::any_cast<std::shared_ptr<T>>(a)) return *p;
  return nullptr;
}

}  // namespace Resources

/// Runs `build` with lifecycle callbacks held back until it returns, so fields set by the
/// builder are in place when Awake and OnEnable run (as for objects loaded with a scene).
GameObject* BuildDeferred(const std::function<GameObject*()>& build);

}  // namespace cc
