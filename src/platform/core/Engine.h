#pragma once
// The engine: owns the scenes, runs the frame in a fixed order and hosts the systems
// (physics, rendering, audio, input) that plug into that order.
//
// One frame:
//   systems' BeginFrame (input) → Start of new components → fixed steps (each: FixedUpdate,
//   systems' FixedStep (physics + contacts), sequences waiting for the step) → Update →
//   sequences waiting a frame, seconds or a condition → scheduled calls → LateUpdate →
//   systems' LateFrame (audio) and Render → sequences waiting for the end of the frame →
//   deferred destroys → background loads and a pending scene activation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"

namespace cc {

/// A part of the engine that takes part in every frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of the frame, before any game code (input polling).
  virtual void BeginFrame() {}
  /// One physics step of `dt` seconds, after FixedUpdate.
  virtual void FixedStep(float /*dt*/) {}
  /// After LateUpdate (audio, listeners).
  virtual void LateFrame() {}
  /// Draws the frame.
  virtual void Render() {}
  /// A scene was built and activated.
  virtual void SceneActivated(Scene&) {}
};

struct EngineSettings {
  uint32_t randomSeed = 12345;
  /// Most physics steps run in one frame; a slower frame makes the game run slow.
  int maxFixedStepsPerFrame = 8;
  /// Longest game time one frame may advance, seconds.
  float maxDeltaTime = 1.0f / 3.0f;
};

class Engine {
 public:
  explicit Engine(const EngineSettings& settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine. Exactly one exists while the game or a test runs.
  static Engine& Get();
  static bool Exists();

  /// Runs one frame that took `unscaledSeconds` of real time.
  void Frame(float unscaledSeconds);

  /// Adds a system; lower `order` runs first in each phase.
  template <class T>
  T* AddSystem(std::unique_ptr<T> system, int order = 0) {
    T* raw = system.get();
    InsertSystem(std::type_index(typeid(T)), std::move(system), order);
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    return static_cast<T*>(FindSystem(std::type_index(typeid(T))));
  }

  // Used by the object model (not game code).
  Scene* ActiveScene() const { return activeScene.get(); }
  Scene* Persistent() const { return persistentScene.get(); }
  Scene* BuildTarget() const;
  GameObject* NewObject(std::string name, Scene* scene);
  /// Attaches a component; it takes part only in the update `phases` its type implements.
  void AttachComponent(GameObject& go, std::unique_ptr<Component> component,
                       UpdatePhases phases = kAllUpdatePhases);
  void SetObjectActive(GameObject& go, bool value);
  void SetComponentEnabled(Component& c, bool value);
  void DestroyLater(Object* object, float delay);
  void DestroyNow(Object* object);
  void MoveToScene(GameObject& root, Scene& scene);
  void BeginBuild();
  void EndBuild();
  Coroutine StartSequence(Component& owner, Sequence sequence);
  void StopSequence(uint64_t id);
  void StopSequencesOf(const Component& owner);
  void ScheduleCall(Component& owner, const std::string& name, float delay, float rate,
                    std::function<void()> call);
  void CancelCalls(const Component* owner, const std::string* name);
  bool HasCall(const Component& owner, const std::string& name) const;
  void RequestSceneLoad(int buildIndex);
  std::shared_ptr<AsyncOperation> StartBackgroundLoad(int buildIndex);
  std::vector<GameObject*> LoadedObjects() const;
  void ApplicationPause(bool paused);

  // Time state, read through cc::Time.
  struct Clock {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  Clock& clock() { return timeState; }
  float backgroundLoadSeconds = 2.5f;

 private:
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
    int order;
  };
  struct ScheduledCall {
    uint32_t ownerSlot, ownerGeneration;
    std::string name;
    std::function<void()> call;
    double due;
    float rate;  // <= 0: once
    bool cancelled = false;
  };
  struct DelayedDestroy {
    uint32_t slot, generation;
    double due;
  };

  void InsertSystem(std::type_index type, std::unique_ptr<EngineSystem> system, int order);
  EngineSystem* FindSystem(std::type_index type) const;
  void RunStarts();
  template <void (Component::*Callback)()>
  void ForEachBehaviour(const std::vector<Ref<Component>>& list);
  void ResumeWaiting(WaitKind kind);
  void RunScheduledCalls();
  void FlushDestroys();
  void ProcessLoads();
  void ActivateScene(int buildIndex);
  void DestroyObjectTree(GameObject& go);
  void DestroyComponentNow(Component& c);
  void Awaken(Component& c);
  void RunEnable(Component& c);
  void RunDisable(Component& c);
  void PropagateActive(GameObject& go, bool nowActive);
  void CompactBehaviours();

  EngineSettings settings;
  Clock timeState;
  std::vector<SystemEntry> systems;
  std::unique_ptr<Scene> activeScene;
  std::unique_ptr<Scene> persistentScene;
  Scene* buildScene = nullptr;
  std::vector<Ref<Component>> behaviours;  // every component, in creation order
  // The components whose type implements each phase, in creation order like `behaviours`:
  // a frame visits only those, and the order of calls stays the order of creation.
  std::vector<Ref<Component>> fixedUpdaters, updaters, lateUpdaters;
  // Storage reused from frame to frame, so a steady frame allocates nothing.
  std::vector<Ref<Component>> startBatch;
  std::vector<Ref<Object>> destroyBatch;
  std::vector<Ref<Component>> startQueue;
  int buildDepth = 0;
  std::vector<Ref<Component>> pendingAwake;
  std::vector<std::unique_ptr<SequenceRunner>> runners;
  uint64_t nextSequenceId = 1;
  int runnerDepth = 0;
  std::vector<ScheduledCall> calls;
  std::vector<Ref<Object>> destroyQueue;
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<std::shared_ptr<AsyncOperation>> loads;
  int pendingSceneLoad = -1;
  size_t deadBehaviours = 0;
};

}  // namespace cc
