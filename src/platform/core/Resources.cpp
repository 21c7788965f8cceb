#include "platform/core/Resources.h"

#include <map>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cc {
namespace {
std::map<std::string, Resources::PrefabBuilder>& Prefabs() {
  static std::map<std::string, Resources::PrefabBuilder> prefabs;
  return prefabs;
}
std::map<std::string, std::any>& Assets() {
  static std::map<std::string, std::any> assets;
  return assets;
}
}  // namespace

GameObject* BuildDeferred(const std::function<GameObject*()>& build) {
  Engine& e = Engine::Get();
  e.BeginBuild();
  GameObject* root = build();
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
  return BuildDeferred([&]() -> GameObject* {
    GameObject* go = build();
    if (!go) return nullptr;
    if (parent) go->transform().SetParent(parent, false);
    go->transform().SetPositionAndRotation(position, rotation);
    return go;
  });
}

void RegisterAsset(const std::string& name, std::any asset) { Assets()[name] = std::move(asset); }

const std::any* FindAsset(const std::string& name) {
  auto it = Assets().find(name);
  return it == Assets().end() ? nullptr : &it->second;
}

}  // namespace Resources
}  // namespace cc
