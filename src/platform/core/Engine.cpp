/*
 * Runs the game: it owns the scenes, their objects and the engine systems, and calls every
 * component callback. Frame drives a whole frame, from the clock through fixed steps, updates and
 * drawing to queued destroys and scene loads. A new component passes from AttachComponent through
 * DeferAwake, Awaken and RunEnable into the start queue, which RunStarts empties. Callbacks can
 * re-enter most of these methods, so the walks that run them use indices, Refs or swapped-out
 * lists instead of iterators into live ones. Stopping and cancelling only set flags, and the
 * entries are swept once the walk is over.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace cc {
namespace {
// Set by the constructor and cleared as the destructor's last step, so Get still works in
// callbacks that run during teardown.
Engine* gEngine = nullptr;
// The float 0.02f widened, so a frame of exactly Time::fixedDeltaTime() runs exactly one step.
constexpr double kFixedStep = static_cast<double>(0.02f);

// A monotonic clock, so only differences mean anything. It times the load budget and load
// durations, never game time.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(const EngineSettings& s) : settings(s) {
  CC_ASSERT(!gEngine, "only one engine runs at a time");
  gEngine = this;
  Random::Seed(settings.randomSeed);
  // Switching a whole car or menu on or off walks it without growing these lists.
  propagateStack.reserve(256);
  propagateOrder.reserve(1024);
  propagateComponents.reserve(1024);
  // Destroying a wrecked car or a wave of props, and starting what replaces it, works in
  // these lists; they start with room for a busy frame and keep what they grow to.
  destroyQueue.reserve(256);
  destroyBatch.reserve(256);
  delayedDestroys.reserve(64);
  dueDestroys.reserve(64);
  destroyKids.reserve(256);
  destroyComps.reserve(1024);
  startQueue.reserve(256);
  startBatch.reserve(256);
  // Sequences start on impacts, rings and popups: their runners come from here.
  constexpr size_t kSpareRunners = 64;
  runners.reserve(kSpareRunners * 2);
  spareRunners.reserve(kSpareRunners * 2);
  for (size_t i = 0; i < kSpareRunners; ++i) spareRunners.push_back(std::make_unique<SequenceRunner>());
  // Both scenes carry index -1 because no build index made them. ActivateScene replaces only the
  // active one, so objects in the persistent scene outlive every load.
  persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  activeScene = std::make_unique<Scene>("Untitled", -1);
}

// Sequences go first so no coroutine frame outlives the objects it uses. Scenes follow while the
// systems still exist, because OnDisable and OnDestroy run here and may call them.
Engine::~Engine() {
  for (auto& r : runners) r->stopped = true;
  runners.clear();
  for (Scene* scene : {staged.get(), activeScene.get(), persistentScene.get()})
    if (scene) DestroyScene(*scene);
  staged.reset();
  activeScene.reset();
  persistentScene.reset();
  while (!systems.empty()) systems.pop_back();  // later systems may use earlier ones
  gEngine = nullptr;
}

Engine& Engine::Get() {
  CC_ASSERT(gEngine, "no engine is running");
  return *gEngine;
}

bool Engine::Exists() { return gEngine != nullptr; }

// Keeps the list sorted by ascending order, and equal orders keep their insertion order. With 0
// and 100 present, 50 lands between them and a second 100 goes last.
void Engine::InsertSystem(std::type_index type, std::unique_ptr<EngineSystem> system, int order) {
  auto it = std::find_if(systems.begin(), systems.end(),
                         [&](const SystemEntry& e) { return e.order > order; });
  systems.insert(it, SystemEntry{type, std::move(system), order});
}

// Matches only the exact type stored at insertion; a base class does not find a derived system.
EngineSystem* Engine::FindSystem(std::type_index type) const {
  for (auto& e : systems)
    if (e.type == type) return e.system.get();
  return nullptr;
}

// RunBuildStep sets buildScene for the length of a step; outside one the target is the active
// scene.
Scene* Engine::BuildTarget() const { return buildScene ? buildScene : activeScene.get(); }

// The scene owns the new object and the returned pointer does not. The transform is wired up by
// hand, not through AttachComponent, so it enters none of the update lists.
GameObject* Engine::NewObject(std::string name, Scene* scene) {
  std::unique_ptr<GameObject> go(new GameObject());
  go->name = std::move(name);
  go->ownerScene = scene;
  auto transform = std::make_unique<Transform>();
  transform->owner = go.get();
  transform->ownerTransform = transform.get();
  // Marked as already through its lifecycle, so no later activation tries to wake or start it.
  transform->awoken = transform->started = transform->enabledCalled = true;
  go->transformComponent = transform.get();
  go->components.push_back(std::move(transform));
  GameObject* raw = go.get();
  scene->objects.push_back(std::move(go));
  return raw;
}

// The object takes ownership, and the lists hold only Refs. The phase bits choose the lists: 5 (1
// + 4) means FixedUpdate and LateUpdate but no Update.
void Engine::AttachComponent(GameObject& go, std::unique_ptr<Component> component, UpdatePhases phases) {
  Component* c = component.get();
  c->owner = &go;
  c->ownerTransform = go.transformComponent;
  go.components.push_back(std::move(component));
  behaviours.emplace_back(c);
  if (phases & kFixedUpdatePhase) fixedUpdaters.emplace_back(c);
  if (phases & kUpdatePhase) updaters.emplace_back(c);
  if (phases & kLateUpdatePhase) lateUpdaters.emplace_back(c);
  // On an inactive object the component just waits: PropagateActive finds it not awoken once the
  // object becomes active.
  if (!go.activeInHierarchy()) return;
  DeferAwake(*c);
}

// The staging test must come first. Build steps also raise buildDepth, so EndBuild would otherwise
// wake parts of a scene that is not active yet.
void Engine::DeferAwake(Component& c) {
  // Staged objects wake with their scene; others at the end of the build they belong to.
  if (c.owner->ownerScene && c.owner->ownerScene->staging)
    c.owner->ownerScene->stagedAwake.emplace_back(&c);
  else if (buildDepth > 0)
    pendingAwake.emplace_back(&c);
  else
    Awaken(c);
}

void Engine::Awaken(Component& c) {
  if (c.awoken) return;
  Ref<Component> ref(&c);
  // Set before the callback, so a nested attempt to wake the component returns at the top.
  c.awoken = true;
  c.Awake();
  // Awake may have destroyed or disabled the component or switched its object off. The Ref is
  // tested first because `c` may no longer exist.
  if (ref && c.enabled && !c.IsDestroying() && c.owner->activeInHierarchy()) RunEnable(c);
}

// enabledCalled pairs each OnEnable with one OnDisable, whichever of the component or its object
// is switched.
void Engine::RunEnable(Component& c) {
  if (c.enabledCalled) return;
  c.enabledCalled = true;
  Ref<Component> ref(&c);
  c.OnEnable();
  // startQueued prevents a second entry when the component is toggled several times before its
  // Start.
  if (ref && !c.started && !c.startQueued) {
    c.startQueued = true;
    startQueue.emplace_back(&c);
  }
}

void Engine::RunDisable(Component& c) {
  if (!c.enabledCalled) return;
  c.enabledCalled = false;
  c.OnDisable();
}

void Engine::BeginBuild() { ++buildDepth; }

// Only the outermost call wakes anything: going from depth 2 to 1 returns early.
void Engine::EndBuild() {
  CC_ASSERT(buildDepth > 0, "EndBuild without a matching BeginBuild");
  if (--buildDepth > 0) return;
  std::vector<Ref<Component>> pending;
  // Swapped out because an Awake may open a build of its own, whose EndBuild would work on
  // pendingAwake during this walk.
  pending.swap(pendingAwake);
  for (auto& ref : pending)
    if (Component* c = ref.Get(); c && !c->awoken && !c->IsDestroying() && c->owner->activeInHierarchy())
      Awaken(*c);
}

void Engine::SetComponentEnabled(Component& c, bool value) {
  if (c.enabled == value) return;
  c.enabled = value;
  // Before Awake, or on an inactive object, only the flag is kept; Awaken and PropagateActive read
  // it later.
  if (!c.awoken || !c.owner->activeInHierarchy()) return;
  if (value)
    RunEnable(c);
  else
    RunDisable(c);
}

void Engine::SetObjectActive(GameObject& go, bool value) {
  if (go.active == value) return;
  bool was = go.activeInHierarchy();
  go.active = value;
  go.RefreshActiveInHierarchy();
  bool now = go.activeInHierarchy();
  // Under an inactive parent the object's own flag changes but its state in the hierarchy does
  // not, so no callbacks run.
  if (was != now) PropagateActive(go, now);
}

// The order and component buffers are shared with nested calls. Each call works above the size it
// found and trims back to it at the end.
void Engine::PropagateActive(GameObject& go, bool nowActive) {
  // Parents before children, skipping subtrees that stay inactive on their own.
  const size_t orderBase = propagateOrder.size();
  // Clearing is fine even in a nested call, since the stack is used only before any callback runs.
  propagateStack.clear();
  propagateStack.push_back(&go);
  while (!propagateStack.empty()) {
    GameObject* g = propagateStack.back();
    propagateStack.pop_back();
    propagateOrder.emplace_back(g);
    auto& kids = g->transform().Children();
    // Pushed in reverse so they pop in child order: for children A, B the stack gets B, then A,
    // and A is visited first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if ((*it)->gameObject().active) propagateStack.push_back(&(*it)->gameObject());
  }
  const size_t orderEnd = propagateOrder.size();
  // By index: a nested call may grow the lists (and move them) while this one walks them.
  for (size_t i = orderBase; i < orderEnd; ++i) {
    GameObject* g = propagateOrder[i].Get();
    if (!g) continue;
    const size_t compBase = propagateComponents.size();
    for (auto& c : g->components)
      if (c.get() != g->transformComponent) propagateComponents.emplace_back(c.get());
    const size_t compEnd = propagateComponents.size();
    for (size_t k = compBase; k < compEnd; ++k) {
      Component* c = propagateComponents[k].Get();
      if (!c || c->IsDestroying()) continue;
      if (nowActive) {
        if (!g->activeInHierarchy()) break;  // a callback switched it off again
        // A component that has never awoken gets its Awake now even when it is disabled; Awaken
        // holds back only OnEnable.
        if (!c->awoken) {
          DeferAwake(*c);
        } else if (c->enabled) {
          RunEnable(*c);
        }
      } else {
        // Switching an object off ends its components' sequences, disabled components included.
        // Disabling a single component through SetComponentEnabled leaves its sequences running.
        StopSequencesOf(*c);
        if (c->awoken && c->enabled) RunDisable(*c);
      }
    }
    propagateComponents.resize(compBase);
  }
  propagateOrder.resize(orderBase);
}

void Engine::RunStarts() {
  // Repeats until nothing is queued, so components created by a Start are started in this same
  // call.
  while (!startQueue.empty()) {
    // Swapping keeps both buffers' capacity; Start may queue more into the emptied one.
    std::vector<Ref<Component>>& queue = startBatch;
    queue.clear();
    queue.swap(startQueue);
    for (auto& ref : queue) {
      Component* c = ref.Get();
      if (!c || c->started) continue;
      // Cleared before the active test; otherwise a component skipped here could never be queued
      // again by RunEnable.
      c->startQueued = false;
      if (!c->IsActiveAndEnabled()) continue;  // queued again when next enabled
      c->started = true;
      c->Start();
    }
  }
}

// The callback is a template argument so each phase's loop makes a plain virtual call.
template <void (Component::*Callback)()>
void Engine::ForEachBehaviour(const std::vector<Ref<Component>>& list) {
  // Components added by a callback wait for the next pass; the list may grow meanwhile.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i].Get();
    // Destroyed components leave empty Refs behind until CompactBehaviours runs, so indices stay
    // valid during the walk.
    if (!c) continue;
    if (!c->started || !c->enabled || c->IsDestroying() || !c->owner->activeInHierarchy()) continue;
    (c->*Callback)();
  }
}

// The body runs at once, up to its first wait, before this returns.
Coroutine Engine::StartSequence(Component& owner, Sequence sequence) {
  if (!sequence.Valid()) return {};
  if (!owner.owner->activeInHierarchy() || owner.IsDestroying()) {
    Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
               owner.owner->name);
    return {};
  }
  std::unique_ptr<SequenceRunner> runner;
  if (spareRunners.empty()) {
    runner = std::make_unique<SequenceRunner>();
  } else {
    runner = std::move(spareRunners.back());
    spareRunners.pop_back();
  }
  SequenceRunner* r = runner.get();
  // Ids only count up while runners are reused, so a handle kept from an ended sequence does not
  // stop the one now using its runner.
  r->id = nextSequenceId++;
  // Slot and generation are stored in place of a pointer, so ResumeWaiting can tell that the owner
  // is gone even if its slot was reused.
  r->ownerSlot = owner.SlotIndex();
  r->ownerGeneration = owner.Generation();
  r->root = std::move(sequence);
  r->root.handle.promise().runner = r;
  r->leaf = r->root.handle;
  runners.push_back(std::move(runner));
  // Non-zero while sequence code is running. ResumeWaiting recycles runners only at zero, so a
  // frame is not destroyed while it executes.
  ++runnerDepth;
  r->leaf.resume();
  --runnerDepth;
  return {r->id};
}

// Only marks the runner, because a sequence may stop itself from inside its own frame. An unknown
// id does nothing.
void Engine::StopSequence(uint64_t id) {
  for (auto& r : runners)
    if (r->id == id) r->stopped = true;
}

void Engine::StopSequencesOf(const Component& owner) {
  for (auto& r : runners)
    if (r->ownerSlot == owner.SlotIndex() && r->ownerGeneration == owner.Generation()) r->stopped = true;
}

void Engine::ResumeWaiting(WaitKind kind) {
  // Sequences started during this pass have already run to their first wait, so they are left for
  // a later pass.
  size_t n = runners.size();
  for (size_t i = 0; i < n; ++i) {
    SequenceRunner* r = runners[i].get();
    if (r->stopped || r->finished) continue;
    bool due = false;
    if (kind == WaitKind::NextFrame) {
      // The per-frame pass serves every wait that is checked once per frame.
      switch (r->wait) {
        case WaitKind::NextFrame: due = true; break;
        // The small tolerance absorbs rounding in the summed times, which could otherwise delay a
        // wait by a frame.
        case WaitKind::Seconds: due = timeState.time >= r->resumeAt - 1e-9; break;
        case WaitKind::RealSeconds: due = timeState.unscaledTime >= r->resumeAt - 1e-9; break;
        case WaitKind::Until: due = r->condition && r->condition(); break;
        default: break;
      }
    } else {
      due = r->wait == kind;
    }
    if (!due) continue;
    const detail::ObjectSlot& slot = detail::Slot(r->ownerSlot);
    auto* owner = static_cast<Component*>(slot.object);
    if (slot.generation != r->ownerGeneration || !owner || owner->IsDestroying()) {
      r->stopped = true;
      continue;
    }
    // Cleared before resuming, since the resumed code records its next wait in the same fields.
    r->wait = WaitKind::None;
    r->condition = nullptr;
    ++runnerDepth;
    r->leaf.resume();
    --runnerDepth;
  }
  if (runnerDepth == 0) {
    // Ended runners go back to the spares in place of being freed; the kept ones keep
    // their order.
    size_t kept = 0;
    // Compacts in place: with A ended and B, C alive, B moves to 0, C to 1, and the list shrinks
    // to two.
    for (size_t i = 0; i < runners.size(); ++i) {
      if (!runners[i]->stopped && !runners[i]->finished) {
        if (kept != i) runners[kept] = std::move(runners[i]);
        ++kept;
        continue;
      }
      std::unique_ptr<SequenceRunner> ended = std::move(runners[i]);
      *ended = SequenceRunner{};  // destroys the frame and the wait condition
      spareRunners.push_back(std::move(ended));
    }
    runners.resize(kept);
  }
}

// A negative delay counts as zero, and a rate of zero or less runs the call once. A call scheduled
// by another scheduled call waits for the next frame's pass.
void Engine::ScheduleCall(Component& owner, const std::string& name, float delay, float rate,
                          std::function<void()> call) {
  calls.push_back(ScheduledCall{owner.SlotIndex(), owner.Generation(), name, std::move(call),
                                timeState.time + std::max(0.0f, delay), rate});
}

// A null name cancels all calls of the owner. Entries are only marked, as RunScheduledCalls may be
// walking the list.
void Engine::CancelCalls(const Component* owner, const std::string* name) {
  for (auto& c : calls)
    if (c.ownerSlot == owner->SlotIndex() && c.ownerGeneration == owner->Generation() &&
        (!name || c.name == *name))
      c.cancelled = true;
}

// A one-shot call is marked cancelled before it runs, so from inside its own callable this does
// not count it.
bool Engine::HasCall(const Component& owner, const std::string& name) const {
  return std::any_of(calls.begin(), calls.end(), [&](const ScheduledCall& c) {
    return !c.cancelled && c.ownerSlot == owner.SlotIndex() &&
           c.ownerGeneration == owner.Generation() && c.name == name;
  });
}

void Engine::RunScheduledCalls() {
  size_t n = calls.size();
  for (size_t i = 0; i < n; ++i) {
    if (calls[i].cancelled) continue;
    const detail::ObjectSlot& slot = detail::Slot(calls[i].ownerSlot);
    if (slot.generation != calls[i].ownerGeneration || !slot.object) {
      calls[i].cancelled = true;
      continue;
    }
    if (timeState.time < calls[i].due - 1e-9) continue;
    // Moved out, not copied (a copy may allocate): the call may schedule more and so move
    // the list. A repeating call gets its callable back afterwards at the same index, since
    // the list only grows at the end until the erase below.
    std::function<void()> call = std::move(calls[i].call);
    // The next due time builds on the last one, so repeats do not drift: due at 1.0 with rate 0.5
    // and run at 1.02, it is next due at 1.5. Each pass runs a call at most once, even when it is
    // several periods behind.
    const bool repeats = calls[i].rate > 0;
    if (repeats)
      calls[i].due += calls[i].rate;
    else
      calls[i].cancelled = true;
    call();
    if (repeats) calls[i].call = std::move(call);
  }
  std::erase_if(calls, [](const ScheduledCall& c) { return c.cancelled; });
}

void Engine::DestroyLater(Object* object, float delay) {
  // The delay is in scaled game time. The object is not marked as destroying until the delay is
  // over.
  if (delay > 0) {
    delayedDestroys.push_back({object->SlotIndex(), object->Generation(), timeState.time + delay});
    return;
  }
  if (object->destroying) return;
  if (auto* t = dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying the transform of '{}' is not permitted; destroy the object instead",
               t->gameObject().name);
    return;
  }
  // Marked at once, so a component gets no further updates although it is freed only at the flush.
  // The mark also makes a second request a no-op.
  object->destroying = true;
  destroyQueue.emplace_back(object);
}

void Engine::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectTree(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    // A transform goes only with its object, which keeps a raw pointer to it.
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Destroying the transform of '{}' is not permitted", c->gameObject().name);
      return;
    }
    DestroyComponentNow(*c);
  }
}

void Engine::DestroyComponentNow(Component& c) {
  Ref<Component> ref(&c);
  c.destroying = true;
  StopSequencesOf(c);
  CancelCalls(&c, nullptr);
  if (c.awoken && c.enabledCalled) RunDisable(c);
  // OnDisable may already have destroyed the component, so the Ref is tested before `c` is
  // touched.
  if (ref && c.awoken) c.OnDestroy();
  if (!ref) return;
  GameObject* go = c.owner;
  auto it = std::find_if(go->components.begin(), go->components.end(),
                         [&](auto& p) { return p.get() == &c; });
  // Erasing frees the component; its entries in the update lists become empty Refs, which
  // deadBehaviours counts.
  if (it != go->components.end()) go->components.erase(it);
  ++deadBehaviours;
}

// Children are destroyed completely before the object's own components. Those are handled last to
// first, and all are disabled before the first OnDestroy runs.
void Engine::DestroyObjectTree(GameObject& go) {
  Ref<GameObject> ref(&go);
  go.destroying = true;
  // The child and component lists live in kept buffers. A callback may destroy other objects
  // at once: each call works above the entries of the calls it runs inside and trims the
  // buffers back to where it found them.
  const size_t kidBase = destroyKids.size();
  for (Transform* t : go.transform().Children()) destroyKids.emplace_back(&t->gameObject());
  const size_t kidEnd = destroyKids.size();
  for (size_t i = kidBase; i < kidEnd; ++i)
    if (GameObject* child = destroyKids[i].Get()) DestroyObjectTree(*child);
  destroyKids.resize(kidBase);
  if (!ref) return;
  const size_t compBase = destroyComps.size();
  for (auto& c : go.components)
    if (c.get() != go.transformComponent) destroyComps.emplace_back(c.get());
  const size_t compEnd = destroyComps.size();
  // The decrement sits in the test so the unsigned index cannot wrap: with base 0 and end 3 it
  // visits 2, 1, 0.
  for (size_t i = compEnd; i-- > compBase;) {
    Component* c = destroyComps[i].Get();
    if (!c) continue;
    c->destroying = true;
    StopSequencesOf(*c);
    CancelCalls(c, nullptr);
    if (c->awoken && c->enabledCalled) RunDisable(*c);
  }
  for (size_t i = compEnd; i-- > compBase;)
    if (Component* c = destroyComps[i].Get(); c && c->awoken) c->OnDestroy();
  destroyComps.resize(compBase);
  // A callback may have destroyed this very object, in which case that nested call has done the
  // unlinking.
  if (!ref) return;
  deadBehaviours += compEnd - compBase;
  // Unlink from the hierarchy, then free.
  if (Transform* p = go.transform().parent()) std::erase(p->children, go.transformComponent);
  // Destroyed children removed themselves from this list, so what remains was attached during the
  // callbacks. These objects become roots and live on.
  for (Transform* t : go.transform().children) {
    t->parentTransform = nullptr;
    t->Touch();
  }
  go.transform().children.clear();
  Scene* scene = go.ownerScene;
  auto it = std::find_if(scene->objects.begin(), scene->objects.end(),
                         [&](auto& p) { return p.get() == &go; });
  if (it != scene->objects.end()) scene->objects.erase(it);
}

void Engine::FlushDestroys() {
  if (!delayedDestroys.empty()) {
    std::vector<DelayedDestroy>& due = dueDestroys;
    due.clear();
    std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) {
      if (timeState.time < d.due) return false;
      due.push_back(d);
      return true;
    });
    for (auto& d : due) {
      const detail::ObjectSlot& slot = detail::Slot(d.slot);
      // The object may have died during the delay and its slot been reused; a differing generation
      // drops the request.
      if (slot.generation == d.generation && slot.object) DestroyLater(slot.object, 0);
    }
  }
  // Loops until callbacks queue nothing more. An object already freed along with its parent shows
  // up as an empty Ref and is skipped.
  while (!destroyQueue.empty()) {
    std::vector<Ref<Object>>& queue = destroyBatch;
    queue.clear();
    queue.swap(destroyQueue);
    for (auto& ref : queue)
      if (Object* o = ref.Get()) DestroyNow(o);
  }
  CompactBehaviours();
}

void Engine::CompactBehaviours() {
  // Waits only while the dead are both fewer than 256 and under half the list. 100 dead of 1000
  // wait; 100 of 150, or 300 of any number, trigger the sweep.
  if (deadBehaviours < 256 && deadBehaviours * 2 < behaviours.size()) return;
  for (auto* list : {&behaviours, &fixedUpdaters, &updaters, &lateUpdaters})
    std::erase_if(*list, [](const Ref<Component>& r) { return !r; });
  deadBehaviours = 0;
}

// Walks the whole subtree, because every object sits in its scene's flat list, not only the roots.
void Engine::MoveToScene(GameObject& root, Scene& scene) {
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (Transform* t : g->transform().Children()) stack.push_back(&t->gameObject());
    Scene* from = g->ownerScene;
    if (from == &scene) continue;
    auto it = std::find_if(from->objects.begin(), from->objects.end(),
                           [&](auto& p) { return p.get() == g; });
    if (it == from->objects.end()) continue;
    // Only ownership moves; the object keeps its address, so pointers and Refs to it stay valid.
    scene.objects.push_back(std::move(*it));
    from->objects.erase(it);
    g->ownerScene = &scene;
  }
}

// Takes effect at the end of the frame. A later request in the same frame replaces this one, and a
// negative index means none.
void Engine::RequestSceneLoad(int buildIndex) { pendingSceneLoad = buildIndex; }

// Loads queue up and are worked on one at a time from the front. The caller shares the operation
// and watches its progress there.
std::shared_ptr<AsyncOperation> Engine::StartBackgroundLoad(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  op->startedAt = timeState.unscaledTime;
  loads.push_back({op, WallSeconds()});
  return op;
}

void Engine::FinishPendingLoad() {
  if (pendingSceneLoad < 0) return;
  int index = pendingSceneLoad;
  // Cleared before loading, so a load requested by an Awake in the new scene is kept for the next
  // frame.
  pendingSceneLoad = -1;
  LoadNow(index);
}

void Engine::ProcessLoads() {
  if (!loads.empty()) AdvanceBackgroundLoad();
  FinishPendingLoad();
}

std::unique_ptr<Scene> Engine::NewStagingScene(int buildIndex) {
  auto scene = std::make_unique<Scene>(SceneManager::NameOf(buildIndex), buildIndex);
  // Makes DeferAwake hold back the scene's components until ActivateScene.
  scene->staging = true;
  return scene;
}

void Engine::RunBuildStep(Scene& scene, const SceneManager::Builder& step) {
  // The previous target is restored afterwards, so one build step can run inside another.
  Scene* outer = buildScene;
  buildScene = &scene;
  BeginBuild();
  if (step) step(scene);
  EndBuild();
  buildScene = outer;
}

// Called once a frame while loads are queued; `staged` and the step counter carry the half-built
// scene from frame to frame.
void Engine::AdvanceBackgroundLoad() {
  AsyncOperation& op = *loads.front().operation;
  if (!staged) {
    if (!SceneManager::IsRegistered(op.buildIndex)) {
      Log::Error("Scene with build index {} couldn't be loaded because it is not in the build list",
                 op.buildIndex);
      // A load that cannot happen still reports completion, so whoever waits on it is not stuck.
      op.progress = 1.0f;
      op.isDone = true;
      loads.erase(loads.begin());
      return;
    }
    staged = NewStagingScene(op.buildIndex);
    stagedSteps = SceneManager::MakeBuildSteps(op.buildIndex);
    stagedStepsDone = 0;
  }
  // One step always; more while this frame's budget lasts.
  const double budgetStart = WallSeconds();
  while (stagedStepsDone < stagedSteps.size()) {
    RunBuildStep(*staged, stagedSteps[stagedStepsDone]);
    ++stagedStepsDone;
    // A budget of zero or less means exactly one step per frame.
    if (settings.loadBudgetSeconds <= 0 || WallSeconds() - budgetStart >= settings.loadBudgetSeconds) break;
  }
  // With 3 of 10 steps done, progress is 0.27. A scene without steps counts as built, which also
  // avoids dividing by zero.
  const bool built = stagedStepsDone >= stagedSteps.size();
  // Loading reports 0..0.9; the last tenth is the activation.
  op.progress = built ? 0.9f : 0.9f * static_cast<float>(stagedStepsDone) / static_cast<float>(stagedSteps.size());
  // Measured in unscaled time, so slow motion or a zero time scale does not prolong the loading
  // screen.
  const double shown = timeState.unscaledTime - op.startedAt;
  if (!built || shown < static_cast<double>(settings.minLoadingScreenSeconds) - 1e-9) return;

  // Taken off the queue before activation, because an Awake in the new scene may start another
  // load.
  BackgroundLoad load = std::move(loads.front());
  loads.erase(loads.begin());
  stagedSteps.clear();
  ActivateScene(std::move(staged));
  load.operation->progress = 1.0f;
  load.operation->isDone = true;
  measuringLoadSince = load.startedWall;
}

// Builds every step within this call, ignoring the budget. An unregistered index leaves the
// current scene in place.
void Engine::LoadNow(int buildIndex) {
  if (!SceneManager::IsRegistered(buildIndex)) {
    Log::Error("Scene with build index {} couldn't be loaded because it is not in the build list",
               buildIndex);
    return;
  }
  std::unique_ptr<Scene> scene = NewStagingScene(buildIndex);
  for (const SceneManager::Builder& step : SceneManager::MakeBuildSteps(buildIndex)) RunBuildStep(*scene, step);
  ActivateScene(std::move(scene));
}

void Engine::DestroyScene(Scene& scene) {
  for (GameObject* root : scene.RootObjects())
    if (Ref<GameObject> ref(root); ref) DestroyObjectTree(*root);
  // Frees whatever is left, such as objects the callbacks created in this scene.
  scene.objects.clear();
}

// The old scene's OnDisable and OnDestroy all run before the first Awake of the new one.
void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
  DestroyScene(*activeScene);
  activeScene = std::move(scene);
  activeScene->staging = false;
  std::vector<Ref<Component>> awake;
  awake.swap(activeScene->stagedAwake);
  for (auto& ref : awake)
    if (Component* c = ref.Get(); c && !c->awoken && !c->IsDestroying() && c->owner->activeInHierarchy())
      Awaken(*c);
  lastActivationFrame = timeState.frameCount;
  // A scene's physics steps fall on the same frames however the frames before it ran, so
  // a level repeats from the same inputs whether it was started from the menu or not.
  timeState.accumulator = 0;
  Log::Info("scene {} active", activeScene->buildIndex());
  // Systems hear of the scene after its Awakes but before its Starts, which run in the next frame.
  for (auto& e : systems) e.system->SceneActivated(*activeScene);
}

// Objects of a scene still being staged are left out.
std::vector<GameObject*> Engine::LoadedObjects() const {
  std::vector<GameObject*> out;
  out.reserve(activeScene->objects.size() + persistentScene->objects.size());
  for (auto& go : activeScene->objects) out.push_back(go.get());
  for (auto& go : persistentScene->objects) out.push_back(go.get());
  return out;
}

// Reaches disabled components and inactive objects too, as long as they have awoken.
void Engine::ApplicationPause(bool paused) {
  size_t n = behaviours.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = behaviours[i].Get(); c && c->awoken && !c->IsDestroying()) c->OnApplicationPause(paused);
}

void Engine::Frame(float unscaledSeconds) {
  Clock& c = timeState;
  c.unscaledDeltaTime = unscaledSeconds;
  c.unscaledTime += unscaledSeconds;
  // The cap applies to game time only. If it were 0.1, a 0.5 s hitch would advance game time by
  // 0.1 s times the scale, but unscaledTime by the full 0.5 s.
  c.deltaTime = std::min(unscaledSeconds, settings.maxDeltaTime) * c.timeScale;
  c.time += c.deltaTime;
  ++c.frameCount;

  for (auto& e : systems) e.system->BeginFrame();
  RunStarts();

  c.accumulator += c.deltaTime;
  int steps = 0;
  // An accumulator of 0.05 gives two steps and leaves 0.01, which DrawnPoses::fraction reads as
  // half a step. The tolerance keeps rounding from delaying a step that is due.
  while (c.accumulator >= kFixedStep - 1e-7 && steps < settings.maxFixedStepsPerFrame) {
    c.accumulator -= kFixedStep;
    ++steps;
    c.inFixedStep = true;
    c.fixedTime += kFixedStep;
    // Runs before the systems' step, so that step works with what game code has just set.
    ForEachBehaviour<&Component::FixedUpdate>(fixedUpdaters);
    for (auto& e : systems) e.system->FixedStep(static_cast<float>(kFixedStep));
    ResumeWaiting(WaitKind::FixedStep);
    c.inFixedStep = false;
    // Components created during a step get their Start before the next step's FixedUpdate.
    RunStarts();
  }
  // True only when the step limit ended the loop; the whole backlog is dropped.
  if (c.accumulator >= kFixedStep) c.accumulator = 0;  // too slow: let the game run slow

  RunStarts();
  ForEachBehaviour<&Component::Update>(updaters);
  ResumeWaiting(WaitKind::NextFrame);
  RunScheduledCalls();
  ForEachBehaviour<&Component::LateUpdate>(lateUpdaters);
  for (auto& e : systems) e.system->LateFrame();
  for (auto& e : systems) e.system->Render();
  // Activation happens at the very end of a frame, so the measurement closes one frame later,
  // after Render.
  if (measuringLoadSince >= 0 && lastActivationFrame < c.frameCount) {
    // The scene a background load brought in has had its first frame drawn and shown.
    longestLoadSeconds = std::max(longestLoadSeconds, WallSeconds() - measuringLoadSince);
    measuringLoadSince = -1;
  }
  ResumeWaiting(WaitKind::EndOfFrame);
  // Objects destroyed with DestroyLater during the frame exist until here, and are gone before a
  // new scene can be activated.
  FlushDestroys();
  ProcessLoads();
}

}  // namespace cc
