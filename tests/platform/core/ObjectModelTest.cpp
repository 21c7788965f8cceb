// Objects, components, lifecycle order, weak references, destroy, activation and messages.
#include <gtest/gtest.h>

#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

// Records every callback into a shared journal.
struct Journal : Component {
  std::vector<std::string>* log = nullptr;
  std::string id = "j";
  int configured = 0;  // set by a builder before Awake when built deferred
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
  auto* j = go->AddComponent<Journal>();
  j->log = &log;  // set after Awake: runtime AddComponent awakes at once
  EXPECT_TRUE(log.empty());
  log.clear();
  h.Frames(2);  // 2 frames of 1/60 s: one 0.02 s physics step happens in the second
  std::vector<std::string> expected = {"j:Start", "j:Update", "j:LateUpdate", "j:FixedUpdate",
                                       "j:Update", "j:LateUpdate"};
  EXPECT_EQ(log, expected);
  log.clear();
  go->SetActive(false);
  Destroy(go);
  EXPECT_EQ(log, (std::vector<std::string>{"j:OnDisable"}));
  h.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"j:OnDisable", "j:OnDestroy"}));
}

TEST(ObjectModel, TemplatesAwakeAfterTheirFieldsAreSet) {
  std::vector<std::string> log;  // outlives the harness: teardown callbacks still write to it
  test::GameHarness h(test::HarnessOptions::Bare());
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
  EXPECT_EQ(go->GetComponent<Journal>()->seenInAwake, 7);
  EXPECT_EQ(log, (std::vector<std::string>{"j:Awake", "j:OnEnable", "k:Awake", "k:OnEnable"}));
  EXPECT_EQ(go->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(Resources::Instantiate("test/missing"), nullptr);
  EXPECT_EQ(h.log().Count(LogLevel::Error, "test/missing"), 1);
}

TEST(ObjectModel, RefsEmptyOnceTargetIsGone) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* go = GameObject::Create("a");
  auto* child = GameObject::Create("b", &go->transform());
  Ref<GameObject> ref(go);
  Ref<GameObject> childRef(child);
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
  DestroyImmediate(other);
  EXPECT_EQ(GameObject::Find("c"), nullptr);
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
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"j:OnDisable", "j:OnEnable"}));
  // An object created inactive awakes only when first activated.
  auto* sleeper = GameObject::Create("sleeper");
  sleeper->SetActive(false);
  auto* s = sleeper->AddComponent<Journal>();
  s->log = &log;
  s->id = "s";
  log.clear();
  h.Frame();
  EXPECT_TRUE(log.empty() || Without(log, "j:").empty());
  sleeper->SetActive(true);
  h.Frame();
  auto sLog = Without(Without(Without(Without(log, "j:"), "Update"), "LateUpdate"), "Fixed");
  EXPECT_EQ(sLog, (std::vector<std::string>{"s:Awake", "s:OnEnable", "s:Start"}));
}

TEST(ObjectModel, FindByNameTagAndType) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* car = GameObject::Create("PlayerCar");
  car->tag = "Car";
  car->AddComponent<Journal>();
  auto* pivot = GameObject::Create("Pivot", &car->transform());
  pivot->tag = "CameraPivot";
  EXPECT_EQ(GameObject::FindWithTag("Car"), car);
  EXPECT_EQ(GameObject::Find("Pivot"), pivot);
  EXPECT_EQ(car->transform().Find("Pivot"), &pivot->transform());
  EXPECT_EQ(FindObjectOfType<Journal>(), car->GetComponent<Journal>());
  EXPECT_EQ(pivot->GetComponentInParent<Journal>(), car->GetComponent<Journal>());
  EXPECT_EQ(car->GetComponentInChildren<Transform>(), &car->transform());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("CameraPivot").size(), 1u);
}

struct Receiver : Component {
  int last = 0;
  int calls = 0;
  void Awake() override {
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
  go->SendMessage("LoadLevel", 2);
  EXPECT_EQ(a->last, 2);
  EXPECT_EQ(b->calls, 1);
  go->SendMessage("NoSuchMessage");
  EXPECT_EQ(h.log().Count(LogLevel::Error, "NoSuchMessage"), 1);
}

TEST(ObjectModel, TransformsComposeThroughTheHierarchy) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* parent = GameObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Euler(0, 90, 0));
  auto* child = GameObject::Create("child", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Re-parenting keeps the world pose by default.
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 11, 1e-4);
  EXPECT_NEAR(child->transform().eulerAngles().y, 90, 1e-3);
}

}  // namespace
}  // namespace cc
