/*
 * Holds the build list, a map from build index to a scene's name and step factory, and forwards
 * load requests to the engine. Both load paths check the index against the list first, so an
 * unknown one is logged and never reaches the engine. A one-step scene is stored as a factory too,
 * which leaves one form for the engine to build from.
 */
#include "platform/core/Scene.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cc {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& go : objects)
    if (!go->transform().parent() && !go->IsDestroying()) out.push_back(go.get());
  return out;
}

namespace SceneManager {
namespace {
struct Entry {
  std::string name;
  StepsFactory makeSteps;
};
std::map<int, Entry>& Registry() {
  static std::map<int, Entry> registry;
  return registry;
}
}  // namespace

void Register(int buildIndex, std::string name, Builder build) {
  // The factory returns a copy of the builder, so the stored one remains for the next load.
  RegisterSteps(buildIndex, std::move(name), [build = std::move(build)] { return std::vector<Builder>{build}; });
}

void RegisterSteps(int buildIndex, std::string name, StepsFactory makeSteps) {
  // Registering an index again replaces both its name and its factory.
  Registry()[buildIndex] = Entry{std::move(name), std::move(makeSteps)};
}

void ClearRegistry() { Registry().clear(); }

int SceneCount() { return static_cast<int>(Registry().size()); }

int IndexOfName(const std::string& name) {
  for (auto& [index, entry] : Registry())
    if (!name.empty() && entry.name == name) return index;
  return -1;
}

bool IsRegistered(int buildIndex) { return Registry().count(buildIndex) > 0; }

const std::string& NameOf(int buildIndex) {
  // Static, so the reference returned for an unknown index stays valid.
  static const std::string empty;
  auto it = Registry().find(buildIndex);
  return it == Registry().end() ? empty : it->second.name;
}

std::vector<Builder> MakeBuildSteps(int buildIndex) {
  auto it = Registry().find(buildIndex);
  // Calling an empty std::function would throw, so a missing factory gives no steps.
  if (it == Registry().end() || !it->second.makeSteps) return {};
  return it->second.makeSteps();
}

namespace {
bool CheckInBuildList(int buildIndex) {
  if (IsRegistered(buildIndex)) return true;
  Log::Error("Scene with build index {} couldn't be loaded because it is not in the build list",
             buildIndex);
  return false;
}
}  // namespace

void LoadScene(int buildIndex) {
  if (CheckInBuildList(buildIndex)) Engine::Get().RequestSceneLoad(buildIndex);
}

void LoadScene(const std::string& name) {
  int index = IndexOfName(name);
  if (index < 0) {
    Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
    return;
  }
  LoadScene(index);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
  // Callers must test for null: an unknown index yields no operation to poll.
  if (!CheckInBuildList(buildIndex)) return nullptr;
  return Engine::Get().StartBackgroundLoad(buildIndex);
}

Scene* GetActiveScene() { return Engine::Get().ActiveScene(); }
Scene* PersistentScene() { return Engine::Get().Persistent(); }

}  // namespace SceneManager
}  // namespace cc
