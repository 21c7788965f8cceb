// Objects, components, lifecycle order, weak references, destroy, activation and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "flow/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "support/AllocationScope.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

// Records every callback into a shared journal.
struct Journal : Component {
  // Left null, the component keeps quiet, so whatever runs before a test sets this pointer goes
  // unrecorded.
  std::vector<std::string>* log = nullptr;
  std::string id = "j";
  int configured = 0;  // set by a builder before Awake when built deferred
  // Stays -1 until Awake runs, so a component that has not woken can be told apart from one that
  // woke with configured still 0.
  int seenInAwake = -1;
  void Note(const std::string& what) {
    if (log) log->push_back(id + ":" + what);
  }
  void Awake() override {
    seenInAwake = configured;
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Drops every entry that contains the text anywhere, not just exact matches: "Update" also removes
// "j:LateUpdate" and "j:FixedUpdate", and "j:" removes all that component j wrote. The order of
// the rest is kept.
std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& what) {
  std::vector<std::string> out;
  for (auto& l : log)
    if (l.find(what) == std::string::npos) out.push_back(l);
  return out;
}

TEST(ObjectModel, LifecycleRunsInOrderAcrossFrames) {
  std::vector<std::string> log;  // outlives the harness: teardown callbacks still write to it
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* go = GameObject::Create("thing");
  // Awake and OnEnable run inside this call, while log is still null, which is why neither shows
  // up in the expected list below.
  auto* j = go->AddComponent<Journal>();
  j->log = &log;  // set after Awake: runtime AddComponent awakes at once
  EXPECT_TRUE(log.empty());
  log.clear();
  h.Frames(2);  // 2 frames of 1/60 s: one 0.02 s physics step happens in the second
  // Start comes once, just before the first Update. After one frame 0.0167 s has built up, less
  // than a 0.02 s step; after two it is 0.0333 s, so the step falls in the second frame, ahead of
  // that frame's Update.
  std::vector<std::string> expected = {"j:Start", "j:Update", "j:LateUpdate", "j:FixedUpdate",
                                       "j:Update", "j:LateUpdate"};
  EXPECT_EQ(log, expected);
  log.clear();
  // Switching off reports OnDisable at once. Destroying the object afterwards must not report it a
  // second time, and OnDestroy has to wait for the end of the frame.
  go->SetActive(false);
  Destroy(go);
  EXPECT_EQ(log, (std::vector<std::string>{"j:OnDisable"}));
  h.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"j:OnDisable", "j:OnDestroy"}));
}

TEST(ObjectModel, TemplatesAwakeAfterTheirFieldsAreSet) {
  std::vector<std::string> log;  // outlives the harness: teardown callbacks still write to it
  test::GameHarness h(test::HarnessOptions::Bare());
  // The builder runs inside Instantiate with its objects held asleep, so fields set after
  // AddComponent are in place before Awake. The same code run outside a builder would wake each
  // Journal before log and configured were set.
  Resources::RegisterPrefab("test/journal", [&log] {
    auto* go = GameObject::Create("journal");
    auto* j = go->AddComponent<Journal>();
    j->log = &log;
    j->configured = 7;
    auto* child = GameObject::Create("child", &go->transform());
    auto* k = child->AddComponent<Journal>();
    k->log = &log;
    k->id = "k";
    return go;
  });
  GameObject* go = Resources::Instantiate("test/journal", {1, 2, 3}, kQuatIdentity);
  ASSERT_NE(go, nullptr);
  // Awake copies configured into seenInAwake: 7 proves the field was set first, where 0 would mean
  // Awake ran too early.
  EXPECT_EQ(go->GetComponent<Journal>()->seenInAwake, 7);
  // Each object finishes both Awake and OnEnable before its child begins, rather than all Awakes
  // running first.
  EXPECT_EQ(log, (std::vector<std::string>{"j:Awake", "j:OnEnable", "k:Awake", "k:OnEnable"}));
  EXPECT_EQ(go->transform().position(), Vec3(1, 2, 3));
  // An unregistered path gives null and exactly one logged error that names the path.
  EXPECT_EQ(Resources::Instantiate("test/missing"), nullptr);
  EXPECT_EQ(h.log().Count(LogLevel::Error, "test/missing"), 1);
}

TEST(ObjectModel, RefsEmptyOnceTargetIsGone) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* go = GameObject::Create("a");
  auto* child = GameObject::Create("b", &go->transform());
  Ref<GameObject> ref(go);
  Ref<GameObject> childRef(child);
  // Sits on the child, so this handle checks that a component goes away when only its object's
  // parent was destroyed.
  Ref<Journal> comp(child->AddComponent<Journal>());
  Destroy(go);
  EXPECT_TRUE(ref);  // deferred: still there until the end of the frame
  EXPECT_TRUE(ref->IsDestroying());
  h.Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(comp);
  // A new object reusing the slot does not revive the old handle.
  auto* other = GameObject::Create("c");
  EXPECT_FALSE(ref);
  // Takes effect within the call, so the lookup by name fails without another frame having to run.
  DestroyImmediate(other);
  EXPECT_EQ(GameObject::Find("c"), nullptr);
}

// Destroys another object at once from its OnDestroy, as a car's part does with what it
// holds.
struct TakesAlong : Component {
  // A weak handle rather than a raw pointer: if the other object has already gone, Get returns
  // null and OnDestroy does nothing.
  Ref<GameObject> along;
  void OnDestroy() override {
    if (GameObject* g = along.Get()) DestroyImmediate(g);
  }
};

struct Plain : Component {};

// A root with two children, each with a grandchild, and a component on every object.
GameObject* MakeTree(const char* name) {
  // Builds five objects with one Plain each: the root, two children and two grandchildren.
  auto* root = GameObject::Create(name);
  root->AddComponent<Plain>();
  for (int i = 0; i < 2; ++i) {
    auto* child = GameObject::Create("child", &root->transform());
    child->AddComponent<Plain>();
    GameObject::Create("grandchild", &child->transform())->AddComponent<Plain>();
  }
  return root;
}

// The first half checks that destroying a tree from within another tree's destruction leaves
// nothing behind; the second half checks that repeated destruction reuses the engine's storage.
TEST(ObjectModel, DestroyingTreesFreesEveryPartAndAllocatesNothingOnceWarm) {
  std::vector<std::string> log;
  test::GameHarness h(test::HarnessOptions::Bare());
  // A destroy whose callback destroys a second tree at once, from inside the first's walk.
  GameObject* first = MakeTree("first");
  GameObject* second = MakeTree("second");
  Transform* firstChild = first->transform().Children()[0];
  // Hooked in on a child, not the root, so the second tree is destroyed while the first is only
  // partly taken down.
  firstChild->gameObject().AddComponent<TakesAlong>()->along = Ref<GameObject>(second);
  // One level below the grandchildren, so its OnDestroy shows that the nested destroy neither cut
  // the walk short nor made it visit an object twice.
  auto* j = GameObject::Create("last", firstChild->Children()[0])->AddComponent<Journal>();
  j->log = &log;
  std::vector<Ref<GameObject>> everything;
  // Gathers weak handles to both trees before anything is destroyed: 2 roots, 4 children and 4
  // grandchildren, 10 in all. The object "last" is not among them; the journal answers for it.
  for (GameObject* root : {first, second}) {
    everything.emplace_back(root);
    for (Transform* c : root->transform().Children()) {
      everything.emplace_back(&c->gameObject());
      for (Transform* g : c->Children()) everything.emplace_back(&g->gameObject());
    }
  }
  Destroy(first);
  h.Frame();
  for (const Ref<GameObject>& r : everything) EXPECT_FALSE(r);
  EXPECT_EQ(GameObject::Find("second"), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "j:OnDestroy"), 1);
  EXPECT_EQ(log.back(), "j:OnDestroy");

  // Once the engine's lists have grown, destroying (now or after a delay) costs no
  // allocation: trees built beforehand, destroyed inside the scope.
  Destroy(MakeTree("warm"));
  // The delay is shorter than a 1/60 s frame, so the three frames that follow are enough to
  // exercise the delayed path as well as the immediate one.
  Destroy(MakeTree("warm later"), 0.01f);
  h.Frames(3);
  std::vector<GameObject*> trees;
  for (int i = 0; i < 6; ++i) trees.push_back(MakeTree("tree"));
  // Gives the new trees their first frame before counting begins, so work done for freshly created
  // components is not charged to destruction.
  h.Frame();
  // Has to come after the trees and the vector are built, since their own allocations would
  // otherwise be counted.
  test::AllocationScope scope;
  // Takes the six trees in pairs: 0, 2 and 4 are destroyed at the end of the frame, 1, 3 and 5
  // after the delay. Two frames per pair let the delay run out.
  for (int i = 0; i < 6; i += 2) {
    Destroy(trees[static_cast<size_t>(i)]);
    Destroy(trees[static_cast<size_t>(i) + 1], 0.01f);
    h.Frames(2);
  }
  EXPECT_EQ(scope.Count(), 0u);
  // Guards the zero above: without this, a destroy that did nothing would also allocate nothing
  // and pass.
  EXPECT_EQ(GameObject::Find("tree"), nullptr);
}

TEST(ObjectModel, DeactivatingAParentDisablesChildrenAndKeepsTheirOwnFlag) {
  std::vector<std::string> log;  // outlives the harness: teardown callbacks still write to it
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", &parent->transform());
  auto* j = child->AddComponent<Journal>();
  j->log = &log;
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  // Find skips objects that are inactive in the hierarchy, even when their own flag is on.
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  parent->SetActive(true);
  // Coming back on brings OnEnable but no second Awake.
  EXPECT_EQ(log, (std::vector<std::string>{"j:OnDisable", "j:OnEnable"}));
  // An object created inactive awakes only when first activated.
  auto* sleeper = GameObject::Create("sleeper");
  sleeper->SetActive(false);
  auto* s = sleeper->AddComponent<Journal>();
  s->log = &log;
  s->id = "s";
  log.clear();
  h.Frame();
  // The child's Journal is active and goes on writing its updates, so only entries from other ids
  // count here: the sleeper must have written nothing.
  EXPECT_TRUE(log.empty() || Without(log, "j:").empty());
  sleeper->SetActive(true);
  h.Frame();
  // Removes the other Journal's entries and all update phases, leaving just the sleeper's one-time
  // callbacks to compare.
  auto sLog = Without(Without(Without(Without(log, "j:"), "Update"), "LateUpdate"), "Fixed");
  EXPECT_EQ(sLog, (std::vector<std::string>{"s:Awake", "s:OnEnable", "s:Start"}));
}

TEST(ObjectModel, FindByNameTagAndType) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* car = GameObject::Create("PlayerCar");
  car->tag = flow::tags::kCar;
  car->AddComponent<Journal>();
  auto* pivot = GameObject::Create("Pivot", &car->transform());
  pivot->tag = flow::tags::kCameraPivot;
  EXPECT_EQ(GameObject::FindWithTag(flow::tags::kCar), car);
  EXPECT_EQ(GameObject::Find("Pivot"), pivot);
  EXPECT_EQ(car->transform().Find("Pivot"), &pivot->transform());
  // Just one Journal exists in this scene, so the search by type has a single possible answer.
  EXPECT_EQ(FindObjectOfType<Journal>(), car->GetComponent<Journal>());
  EXPECT_EQ(pivot->GetComponentInParent<Journal>(), car->GetComponent<Journal>());
  // The search begins at the object itself, so the car's own Transform wins over the Pivot's.
  EXPECT_EQ(car->GetComponentInChildren<Transform>(), &car->transform());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag(flow::tags::kCameraPivot).size(), 1u);
}

struct Receiver : Component {
  int last = 0;
  int calls = 0;
  void Awake() override {
    // The name is spelled out here while the test sends flow::messages::kLoadLevel, so the handler
    // is reached only as long as the two texts agree.
    OnMessage("LoadLevel", [this](const MessageArg& a) {
      last = a.Int();
      ++calls;
    });
  }
};

TEST(ObjectModel, NamedMessagesReachEveryHandlerOnTheObject) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* go = GameObject::Create("screen");
  auto* a = go->AddComponent<Receiver>();
  auto* b = go->AddComponent<Receiver>();
  // Both receivers sit on one object. Checking the value on one and the call count on the other
  // shows that delivery does not stop at the first handler.
  go->SendMessage(flow::messages::kLoadLevel, 2);
  EXPECT_EQ(a->last, 2);
  EXPECT_EQ(b->calls, 1);
  // A message that no component handles is reported as one error instead of being dropped
  // silently.
  go->SendMessage("NoSuchMessage");
  EXPECT_EQ(h.log().Count(LogLevel::Error, "NoSuchMessage"), 1);
}

// Writes "<id>:<phase>" for the phases its type implements; the rest stay Component's.
struct UpdatesOnly : Component {
  // Used without a null check, unlike Journal's, so it must be set before the first frame runs.
  std::vector<std::string>* log = nullptr;
  std::string id;
  void Update() override { log->push_back(id + ":Update"); }
};
struct FixedOnly : Component {
  std::vector<std::string>* log = nullptr;
  std::string id;
  void FixedUpdate() override { log->push_back(id + ":Fixed"); }
};
// Implements LateUpdate only through its base class.
struct InheritsLate : FixedOnly {
  void LateUpdate() override { log->push_back(id + ":Late"); }
};
struct Idle : Component {};

TEST(ObjectModel, EachPhaseCallsItsImplementersInCreationOrder) {
  std::vector<std::string> log;
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* go = GameObject::Create("mixed");
  // Generic because the component types share no base that holds log and id; any type with both
  // fields will do. Setting them after AddComponent is early enough, as these types write only
  // from the frame phases.
  auto add = [&](auto* c, const char* id) {
    c->log = &log;
    c->id = id;
  };
  add(go->AddComponent<UpdatesOnly>(), "u1");
  add(go->AddComponent<InheritsLate>(), "i1");
  go->AddComponent<Idle>();
  // Placed on another object between two components of "mixed", so the expected order can only
  // come from creation across all objects, not from going object by object.
  add(GameObject::Create("other")->AddComponent<FixedOnly>(), "f1");
  add(go->AddComponent<UpdatesOnly>(), "u2");
  // Attached without a static type: takes part in every phase, and still calls the right ones.
  auto late = std::make_unique<InheritsLate>();
  add(late.get(), "i2");
  // Ownership moves to the engine here, which is why the fields are filled in through late before
  // this call.
  Engine::Get().AttachComponent(*go, std::move(late));
  h.Frames(2);  // the second frame holds the first 0.02 s step
  log.clear();
  h.Frame();  // with one step again
  // All fixed updates come first, then updates, then late updates, each group in creation order.
  // The Idle component adds nothing. Time left from two frames is 0.0133 s; a third makes 0.03 s,
  // enough for one step and not two.
  std::vector<std::string> expected = {"i1:Fixed", "f1:Fixed", "i2:Fixed", "u1:Update",
                                       "u2:Update", "i1:Late",  "i2:Late"};
  EXPECT_EQ(log, expected);
}

TEST(ObjectModel, HierarchyFlagFollowsActivationAndReparenting) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* off = GameObject::Create("off");
  off->SetActive(false);
  auto* on = GameObject::Create("on");
  auto* child = GameObject::Create("child", &on->transform());
  auto* grandchild = GameObject::Create("grandchild", &child->transform());
  auto* sleeper = GameObject::Create("sleeper", &child->transform());
  sleeper->SetActive(false);
  // Also checks the sleeper each time: its own flag is off, so no change further up may bring it
  // in.
  auto expect = [&](bool c, bool g, const char* when) {
    EXPECT_EQ(child->activeInHierarchy(), c) << when;
    EXPECT_EQ(grandchild->activeInHierarchy(), g) << when;
    EXPECT_FALSE(sleeper->activeInHierarchy()) << when << ": switched off itself";
  };
  // The steps build on one another, so their order matters. Each gives the state expected for
  // child and grandchild after it; for example, "that parent switched on" relies on the move under
  // "off" just before it.
  const struct {
    const char* when;
    std::function<void()> act;
    bool child, grandchild;
  } steps[] = {
      {"built under an active root", [] {}, true, true},
      {"moved under an inactive parent", [&] { child->transform().SetParent(&off->transform()); }, false, false},
      {"that parent switched on", [&] { off->SetActive(true); }, true, true},
      {"that parent switched off", [&] { off->SetActive(false); }, false, false},
      {"moved to the root", [&] { child->transform().SetParent(nullptr); }, true, true},
      {"switched off itself", [&] { child->SetActive(false); }, false, false},
      {"moved back under an active parent while off", [&] { child->transform().SetParent(&on->transform()); }, false, false},
      {"switched on again", [&] { child->SetActive(true); }, true, true},
      {"its root switched off", [&] { on->SetActive(false); }, false, false},
  };
  for (const auto& step : steps) {
    step.act();
    expect(step.child, step.grandchild, step.when);
  }
  // Switched on under a root that is off, it stays out until the root comes back.
  sleeper->SetActive(true);
  EXPECT_FALSE(sleeper->activeInHierarchy());
  on->SetActive(true);
  EXPECT_TRUE(sleeper->activeInHierarchy());
  EXPECT_TRUE(grandchild->activeInHierarchy());
}

// The world matrix and rotation recomputed from the local values up the chain, uncached.
Mat4 ComposedFromLocals(const Transform& t) {
  // Scale applies first, then rotation, then translation, since the rightmost matrix acts on the
  // point first.
  Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
               glm::scale(Mat4(1.0f), t.localScale());
  // Recursion ends at a transform without a parent, whose local matrix is already its world
  // matrix.
  return t.parent() ? ComposedFromLocals(*t.parent()) * local : local;
}
Quat RotationFromLocals(const Transform& t) {
  // Multiplies rotations only, so scale in the chain has no effect on the result.
  return t.parent() ? RotationFromLocals(*t.parent()) * t.localRotation() : t.localRotation();
}

TEST(ObjectModel, CachedWorldPoseFollowsEveryChangeAboveIt) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", &root->transform());
  auto* leaf = GameObject::Create("leaf", &mid->transform());
  auto* elsewhere = GameObject::Create("elsewhere");
  elsewhere->transform().SetPosition({-5, 2, 7});
  elsewhere->transform().SetEulerAngles({0, -30, 10});
  mid->transform().SetLocalPosition({1, 0, 2});
  leaf->transform().SetLocalPosition({0, 1, 3});
  Transform& t = leaf->transform();
  // Changes accumulate from entry to entry, so each one is checked against the pose left by those
  // before it. They cover edits above, at and below the re-parented level, as a cache could miss
  // any one of them.
  const struct {
    const char* change;
    std::function<void()> act;
  } changes[] = {
      {"nothing", [] {}},
      {"root moved", [&] { root->transform().SetPosition({10, 0, -4}); }},
      {"root turned", [&] { root->transform().SetRotation(Euler(0, 90, 0)); }},
      {"root scaled", [&] { root->transform().SetLocalScale({2, 1, 0.5f}); }},
      {"mid turned locally", [&] { mid->transform().SetLocalEulerAngles({20, 0, 0}); }},
      {"mid moved in world space", [&] { mid->transform().Translate({0, 3, 0}, true); }},
      {"leaf moved under an unchanged parent", [&] { t.SetLocalPosition({2, 2, 2}); }},
      {"mid re-parented keeping its world pose", [&] { mid->transform().SetParent(&elsewhere->transform()); }},
      {"new parent moved", [&] { elsewhere->transform().SetPosition({0, -1, 0}); }},
      {"mid re-parented keeping its local pose", [&] { mid->transform().SetParent(&root->transform(), false); }},
      {"mid made a root", [&] { mid->transform().SetParent(nullptr); }},
      {"old root moved after the split", [&] { root->transform().SetPosition({100, 100, 100}); }},
  };
  for (const auto& c : changes) {
    (void)t.position();  // fill the cache before each change
    c.act();
    // Worked out after the change from local values alone, so a stale cached matrix cannot slip
    // into the expected side.
    const Mat4 expected = ComposedFromLocals(t);
    const Mat4 actual = t.localToWorldMatrix();
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) EXPECT_NEAR(actual[col][row], expected[col][row], 1e-4f) << c.change;
    // Column 3 of the matrix holds the translation, which is the world position.
    EXPECT_NEAR(Distance(t.position(), Vec3(expected[3])), 0, 1e-4f) << c.change;
    EXPECT_NEAR(Distance(t.TransformPoint({1, 2, 3}), Vec3(expected * glm::vec4(1, 2, 3, 1))), 0, 1e-4f) << c.change;
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), glm::normalize(RotationFromLocals(t)))), 1, 1e-5f) << c.change;
  }
  // The one that moved away is no longer carried by the old root.
  EXPECT_EQ(t.parent(), &mid->transform());
  EXPECT_EQ(mid->transform().parent(), nullptr);
}

TEST(ObjectModel, TransformsComposeThroughTheHierarchy) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* parent = GameObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Euler(0, 90, 0));
  auto* child = GameObject::Create("child", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // The 90 degree turn about y carries the child's local +z onto world +x, so (0, 0, 1) lands at
  // 10 + 1 = 11 on x and 0 on z.
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Re-parenting keeps the world pose by default.
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 11, 1e-4);
  // The child had no turn of its own, so keeping its world pose means taking the parent's 90
  // degrees into its own rotation.
  EXPECT_NEAR(child->transform().eulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace cc
