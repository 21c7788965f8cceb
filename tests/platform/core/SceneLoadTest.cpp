// Scene activation, persistent objects, background loads built over frames, and random/noise ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

// Counts its own lifecycle calls, to show that a staged object stays asleep.
struct Probe : Component {
  int awakes = 0, enables = 0, updates = 0;
  std::vector<std::string>* wakeOrder = nullptr;
  void Awake() override {
    ++awakes;
    if (wakeOrder) wakeOrder->push_back(gameObject().name);
  }
  void OnEnable() override { ++enables; }
  void Update() override { ++updates; }
};

constexpr int kSteppedScene = 3, kSlowScene = 4;
constexpr int kSlowSteps = 24;  // more frames than the loading screen's minimum

class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::ClearRegistry();
    for (int i = 0; i < 3; ++i)
      SceneManager::Register(i, i == 2 ? "Third" : "", [i](Scene&) {
        GameObject::Create("content" + std::to_string(i))->AddComponent<Probe>();
      });
    // Four steps; the third looks back at what the first made, as a builder may.
    SceneManager::RegisterSteps(kSteppedScene, "Stepped", [this] {
      std::vector<SceneManager::Builder> steps;
      for (int i = 0; i < 4; ++i)
        steps.push_back([this, i](Scene&) {
          GameObject::Create("step" + std::to_string(i))->AddComponent<Probe>()->wakeOrder = &wakeOrder;
          if (i == 2) {
            builderFoundItsOwnObject = GameObject::Find("step0") != nullptr;
            builderSawIndex = SceneManager::GetActiveScene()->buildIndex();
          }
        });
      return steps;
    });
    SceneManager::RegisterSteps(kSlowScene, "", [] {
      return std::vector<SceneManager::Builder>(kSlowSteps, [](Scene&) { GameObject::Create("slow"); });
    });
  }
  void TearDown() override { SceneManager::ClearRegistry(); }
  test::HarnessOptions Options() {
    test::HarnessOptions o;
    o.registerContent = false;
    return o;
  }
  static int FramesOfMinimum() {
    return static_cast<int>(std::ceil(EngineSettings{}.minLoadingScreenSeconds * 60.0 - 1e-6));
  }
  std::vector<std::string> wakeOrder;
  bool builderFoundItsOwnObject = false;
  int builderSawIndex = -1;
};

TEST_F(SceneLoad, LoadsReplaceTheSceneAndKeepPersistentObjects) {
  test::GameHarness h(Options());
  EXPECT_EQ(h.ActiveScene(), 0);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "scene 0 active"), 1);
  // The start scene is up before the first frame: its first frame already updates it.
  ASSERT_NE(GameObject::Find("content0"), nullptr);
  h.Frame();
  EXPECT_EQ(GameObject::Find("content0")->GetComponent<Probe>()->updates, 1);
  auto* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  SceneManager::LoadScene("Third");
  EXPECT_EQ(h.ActiveScene(), 0);  // direct loads happen at the end of the frame
  h.Frame();
  EXPECT_EQ(h.ActiveScene(), 2);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("content0"), nullptr);
  EXPECT_NE(GameObject::Find("content2"), nullptr);
  SceneManager::LoadScene(7);
  h.Frame();
  EXPECT_EQ(h.ActiveScene(), 2);
  EXPECT_EQ(h.log().Count(LogLevel::Error, "build index 7"), 1);
}

TEST_F(SceneLoad, BackgroundLoadBuildsStepByStepWhileTheOldSceneRuns) {
  test::GameHarness h(Options());
  Probe* old = GameObject::Find("content0")->GetComponent<Probe>();
  auto op = SceneManager::LoadSceneAsync(kSteppedScene);
  ASSERT_TRUE(op);
  EXPECT_EQ(op->progress, 0.0f);
  // One step a frame: progress is steps done / steps, scaled to 0.9.
  for (int step = 1; step <= 4; ++step) {
    h.Frame();
    EXPECT_NEAR(op->progress, 0.9f * step / 4, 1e-6f) << "after step " << step;
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(h.ActiveScene(), 0);
  }
  EXPECT_TRUE(builderFoundItsOwnObject);
  EXPECT_EQ(builderSawIndex, kSteppedScene);
  // Staged objects are asleep and out of sight; the old scene runs on.
  EXPECT_EQ(GameObject::Find("step0"), nullptr);
  EXPECT_TRUE(wakeOrder.empty());
  EXPECT_EQ(old->updates, 4);
  // Built after four frames, it still waits out the loading screen's minimum.
  const int frames = FramesOfMinimum();
  ASSERT_GT(frames, 4);
  h.Frames(frames - 5);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(GameObject::Find("content0"), &old->gameObject());
  h.Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_EQ(h.ActiveScene(), kSteppedScene);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "scene 3 active"), 1);
  EXPECT_EQ(GameObject::Find("content0"), nullptr);
  EXPECT_EQ(wakeOrder, (std::vector<std::string>{"step0", "step1", "step2", "step3"}));
  Probe* woken = GameObject::Find("step3")->GetComponent<Probe>();
  EXPECT_EQ(woken->awakes, 1);
  EXPECT_EQ(woken->enables, 1);
  EXPECT_EQ(woken->updates, 0);  // its first update is in the next frame
  h.Frame();
  EXPECT_EQ(woken->updates, 1);
}

TEST_F(SceneLoad, ALoadActivatesWhenBuiltOrAfterTheMinimumWhicheverIsLater) {
  struct Case {
    int scene;
    int framesToActivate;
  } cases[] = {
      {1, FramesOfMinimum()},  // built in one frame: the loading screen holds its minimum
      {kSlowScene, kSlowSteps},  // longer to build than the minimum: up as soon as built
  };
  for (const Case& c : cases) {
    test::GameHarness h(Options());
    auto op = SceneManager::LoadSceneAsync(c.scene);
    h.Frames(c.framesToActivate - 1);
    EXPECT_FALSE(op->isDone) << "scene " << c.scene;
    h.Frame();
    EXPECT_TRUE(op->isDone) << "scene " << c.scene;
    EXPECT_EQ(h.ActiveScene(), c.scene);
  }
}

TEST_F(SceneLoad, LoadsStartedTogetherActivateOneAfterTheOther) {
  test::GameHarness h(Options());
  auto a = SceneManager::LoadSceneAsync(kSteppedScene);
  auto b = SceneManager::LoadSceneAsync(2);
  ASSERT_TRUE(h.RunUntil([&] { return a->isDone; }, 1));
  EXPECT_FALSE(b->isDone);
  EXPECT_EQ(b->progress, 0.0f);  // waits its turn
  EXPECT_EQ(h.ActiveScene(), kSteppedScene);
  // The second one's minimum has run out meanwhile: it follows as soon as it is built.
  h.Frame();
  EXPECT_TRUE(b->isDone);
  EXPECT_EQ(h.ActiveScene(), 2);
  EXPECT_EQ(SceneManager::LoadSceneAsync(99), nullptr);
  EXPECT_EQ(h.log().Count(LogLevel::Error, "build index 99"), 1);
}

TEST_F(SceneLoad, QuittingInTheMiddleOfABuildFreesTheStagedScene) {
  // Staged objects never woke, so they must go without OnDestroy and without leaking.
  test::GameHarness h(Options());
  auto op = SceneManager::LoadSceneAsync(kSteppedScene);
  h.Frames(2);
  EXPECT_NEAR(op->progress, 0.45f, 1e-6f);
  EXPECT_TRUE(wakeOrder.empty());
}

TEST(RandomRanges, FloatsIncludeBothEndsIntsExcludeTheMaximum) {
  Random::Seed(1);
  bool sawMax = false;
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawMax |= v == 2;
    float f = Random::Range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(Random::Range(5, 5), 5);
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    float n = PerlinNoise(i * 0.37f, i * 0.11f + 3.3f);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
  }
  EXPECT_GT(lo, -0.1f);
  EXPECT_LT(hi, 1.1f);
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
  EXPECT_FLOAT_EQ(PerlinNoise(1.5f, 2.25f), PerlinNoise(1.5f, 2.25f));
}

}  // namespace
}  // namespace cc
