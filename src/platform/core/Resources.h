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
