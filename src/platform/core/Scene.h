#pragma once
// Scenes: the fixed list of scenes by build index, loading (direct or in the background
// with progress) and the scene that survives loads.
//
// A scene is built by a list of steps. A background load runs them into a staging scene,
// a few per frame within a small time budget, while the current scene (with its loading
// screen) keeps running and drawing. Staged objects are neither updated, drawn, found nor
// awoken: their Awake runs when the finished scene replaces the current one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace cc {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : sceneName(std::move(name)), index(buildIndex) {}
  ~Scene();
  const std::string& name() const { return sceneName; }
  int buildIndex() const { return index; }
  /// Objects in creation order (children included).
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class Engine;
  friend class GameObject;
  std::string sceneName;
  int index;
  std::vector<std::unique_ptr<GameObject>> objects;
  /// True while the scene is being built in the background and is not yet the active one.
  bool staging = false;
  /// Components of staged objects, in the order they were added, awoken at activation.
  std::vector<Ref<Component>> stagedAwake;
};

/// A background scene load. Progress runs 0..0.9 while loading (build steps done / steps,
/// scaled to 0.9); the scene activates as soon as it is built, and `isDone` turns true with
/// the activation (progress 1).
struct AsyncOperation {
  int buildIndex = -1;
  float progress = 0;
  bool isDone = false;
  double startedAt = 0;  // unscaled seconds
};

namespace SceneManager {

/// One step of building a scene: creates some of its objects.
using Builder = std::function<void(Scene&)>;
/// Makes the steps for one build of a scene; state the steps share lives in their captures
/// and is fresh for every load.
using StepsFactory = std::function<std::vector<Builder>()>;

/// Registers the scene at `buildIndex`, built in one step; an empty name registers it by
/// index only.
void Register(int buildIndex, std::string name, Builder build);
/// Registers a scene built in several steps, so a background load spreads it over frames
/// and its progress moves step by step.
void RegisterSteps(int buildIndex, std::string name, StepsFactory makeSteps);
/// Clears the list (tests that build their own scene lists).
void ClearRegistry();
int SceneCount();
/// Build index of the scene with that name, or -1.
int IndexOfName(const std::string& name);
bool IsRegistered(int buildIndex);
const std::string& NameOf(int buildIndex);

/// Loads a scene directly: the current scene is replaced at the end of this frame.
/// An unknown index or name logs an error and changes nothing.
void LoadScene(int buildIndex);
void LoadScene(const std::string& name);
/// Starts a background load: the scene is built over the next frames and activates as soon
/// as it is ready (and the loading screen has been up for the short minimum, see Engine.h).
/// Loads started together are built and activated one after the other.
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

/// Fresh build steps of a registered scene; empty for an unknown index (used by the engine).
std::vector<Builder> MakeBuildSteps(int buildIndex);

Scene* GetActiveScene();
/// The scene that holds objects marked to survive loads.
Scene* PersistentScene();

}  // namespace SceneManager

}  // namespace cc
