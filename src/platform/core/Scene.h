#pragma once
// Scenes: the fixed list of scenes by build index, loading (direct or in the background
// with progress) and the scene that survives loads.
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
};

/// A background scene load. Progress runs 0..0.9 while loading; the scene activates at
/// once when ready, and `isDone` turns true with the activation.
struct AsyncOperation {
  int buildIndex = -1;
  float progress = 0;
  bool isDone = false;
  double startedAt = 0;  // unscaled seconds
};

namespace SceneManager {

using Builder = std::function<void(Scene&)>;

/// Registers the scene at `buildIndex`; an empty name registers it by index only.
void Register(int buildIndex, std::string name, Builder build);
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
/// Starts a background load; the scene activates when its progress completes.
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
/// Unscaled seconds a background load takes (the loading screen's time on screen).
void SetBackgroundLoadSeconds(float seconds);
float BackgroundLoadSeconds();

/// The registered builder of a scene, or null (used by the engine).
const Builder* FindBuilder(int buildIndex);

Scene* GetActiveScene();
/// The scene that holds objects marked to survive loads.
Scene* PersistentScene();

}  // namespace SceneManager

}  // namespace cc
