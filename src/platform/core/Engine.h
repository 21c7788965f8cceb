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
//
// Scene loads build the new scene while the old one still runs (see Scene.h). A direct load
// builds all its steps at the end of the frame that asked for it and activates at once; a
// background load builds a few steps per frame and activates when built, but not before its
// loading screen has been up for `minLoadingScreenSeconds`.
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
  /// Real time one frame may spend building a background scene load, seconds; at least one
  /// build step runs each frame. 0 runs exactly one step a frame, so a load takes the same
  /// number of frames on every machine (headless runs repeat exactly). 6 ms leaves a 60 Hz
  /// frame room to draw the loading screen.
  float loadBudgetSeconds = 0.006f;
  /// Shortest time a loading screen stays up, unscaled seconds. A load that is ready sooner
  /// waits this long so its screen does not flash for a frame. 0.15 s (nine frames at 60 Hz)
  /// reads as a deliberate card; the card also stays on screen while the new scene's first
  /// frame is drawn (100-200 ms on the software renderer), so a longer hold would only slow
  /// every load down.
  float minLoadingScreenSeconds = 0.15f;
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
  /// The active scene; while a build step runs, the scene being built (so the builder finds
  /// its own objects, as if it were already loaded).
  Scene* ActiveScene() const { return buildScene ? buildScene : activeScene.get(); }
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
  /// Builds and activates a requested direct load now instead of at the end of the next
  /// frame, so the first frame of a run already shows the first scene.
  void FinishPendingLoad();
  /// True while a background load is queued or building, or a direct load is requested.
  bool LoadInProgress() const { return !loads.empty() || pendingSceneLoad >= 0; }
  /// The frame (Time::frameCount) at whose end a scene last became active; -1 before any.
  int64_t LastActivationFrame() const { return lastActivationFrame; }
  /// Longest background load so far, in real seconds from its start ("LoadLevel") to the
  /// end of the new scene's first frame (drawn and shown); 0 before any.
  double LongestLoadSeconds() const { return longestLoadSeconds; }
  std::vector<GameObject*> LoadedObjects() const;
  /// Tells every awoken component that the application was paused (true) or resumed.
  void ApplicationPause(bool paused);

  // Time state, read through cc::Time.
  struct Clock {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  Clock& clock() { return timeState; }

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
  struct BackgroundLoad {
    std::shared_ptr<AsyncOperation> operation;
    double startedWall;  // steady-clock seconds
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
  void AdvanceBackgroundLoad();
  void LoadNow(int buildIndex);
  std::unique_ptr<Scene> NewStagingScene(int buildIndex);
  void RunBuildStep(Scene& scene, const SceneManager::Builder& step);
  void ActivateScene(std::unique_ptr<Scene> scene);
  void DestroyScene(Scene& scene);
  void DeferAwake(Component& c);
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
  // PropagateActive's working lists, kept between calls. A callback can switch objects on or
  // off again: each call works above the entries of the calls it runs inside and leaves
  // the lists as it found them.
  std::vector<GameObject*> propagateStack;
  std::vector<Ref<GameObject>> propagateOrder;
  std::vector<Ref<Component>> propagateComponents;
  std::vector<Ref<Object>> destroyBatch;
  // DestroyObjectTree's working lists and FlushDestroys' due list, kept between frames.
  std::vector<Ref<GameObject>> destroyKids;
  std::vector<Ref<Component>> destroyComps;
  std::vector<DelayedDestroy> dueDestroys;
  std::vector<Ref<Component>> startQueue;
  int buildDepth = 0;
  std::vector<Ref<Component>> pendingAwake;
  std::vector<std::unique_ptr<SequenceRunner>> runners;
  // Runners of ended sequences, reset and kept for the next start (their addresses stay
  // put: a running frame's promise points at its runner).
  std::vector<std::unique_ptr<SequenceRunner>> spareRunners;
  uint64_t nextSequenceId = 1;
  int runnerDepth = 0;
  std::vector<ScheduledCall> calls;
  std::vector<Ref<Object>> destroyQueue;
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<BackgroundLoad> loads;  // in start order; the first one is building
  std::unique_ptr<Scene> staged;     // the first load's scene while it is built
  std::vector<SceneManager::Builder> stagedSteps;
  size_t stagedStepsDone = 0;
  int pendingSceneLoad = -1;
  int64_t lastActivationFrame = -1;
  double measuringLoadSince = -1;  // steady-clock start of a load whose first frame is due
  double longestLoadSeconds = 0;
  size_t deadBehaviours = 0;
};

}  // namespace cc
