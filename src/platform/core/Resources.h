#pragma once
// The resource registry: object templates (prefabs) built by code and shared assets,
// both addressed by name ("loading screen canvas", "PlayerCars/" + a car name).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/Math.h"

namespace cc {

class Component;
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
[[nodiscard]] std::shared_ptr<T> Load(const std::string& name) {
  const std::any* a = FindAsset(name);
  if (!a) return nullptr;
  if (auto* p = std::any_cast<std::shared_ptr<T>>(a)) return *p;
  return nullptr;
}

}  // namespace Resources

/// Runs `build` with lifecycle callbacks held back until it returns, so fields set by the
/// builder are in place when Awake and OnEnable run (as for objects loaded with a scene).
GameObject* BuildDeferred(const std::function<GameObject*()>& build);

/// Copies a live object with its whole subtree into the active scene, as a prefab instance
/// is built: names, tags, layers, active flags, local poses, child order, and every
/// component with its field values (Component::Clone). The copies of the subtree's
/// transforms form the same hierarchy among themselves; other references held in fields
/// (Refs, pointers, callbacks) are copied as they are and still name what the original's
/// do. A component that cannot be copied is left out with an error line. Awake and
/// OnEnable run on the copy's components once the whole copy is built, so physics bodies,
/// renderers and sounds register for the copy as for new components.
/// The copy is a root at the original's world position and rotation, with its local scale.
/// Logs an error and returns null for a null original.
GameObject* Instantiate(const GameObject* original);
/// The copy placed at `position` / `rotation` (world), as a child of `parent` if given.
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
/// The copy as a child of `parent`: keeps the original's local pose under the new parent,
/// or its world pose when `worldPositionStays`.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);

namespace detail {
/// Copies the object of `component` and returns the copy's counterpart of it (null if that
/// component could not be copied).
Component* InstantiateComponent(const Component* component, const Vec3* position,
                                const Quat* rotation, Transform* parent);
}  // namespace detail

/// Copies the object that `original` is on (as Instantiate does) and returns the copy's
/// matching component: `Instantiate(part->transform())` gives the copy's transform.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original) {
  return static_cast<T*>(detail::InstantiateComponent(original, nullptr, nullptr, nullptr));
}
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
  return static_cast<T*>(detail::InstantiateComponent(original, &position, &rotation, parent));
}

}  // namespace cc
