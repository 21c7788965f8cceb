// Scene activation, persistent objects, background loads and random/noise ranges.
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::ClearRegistry();
    for (int i = 0; i < 3; ++i)
      SceneManager::Register(i, i == 2 ? "Third" : "", [i](Scene&) {
        GameObject::Create("content" + std::to_string(i));
      });
  }
  void TearDown() override { SceneManager::ClearRegistry(); }
  test::HarnessOptions Options() {
    test::HarnessOptions o;
    o.registerContent = false;
    o.backgroundLoadSeconds = 1.0f;
    return o;
  }
};

TEST_F(SceneLoad, LoadsReplaceTheSceneAndKeepPersistentObjects) {
  test::GameHarness h(Options());
  EXPECT_EQ(h.ActiveScene(), 0);
  EXPECT_EQ(h.log().Count(LogLevel::Info, "scene 0 active"), 1);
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

TEST_F(SceneLoad, BackgroundLoadReportsProgressThenActivates) {
  test::GameHarness h(Options());
  auto op = SceneManager::LoadSceneAsync(1);
  ASSERT_TRUE(op);
  h.Seconds(0.5);
  EXPECT_NEAR(op->progress, 0.45, 0.02);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(h.ActiveScene(), 0);
  h.Seconds(0.55);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(h.ActiveScene(), 1);
  // Two loads at once both complete, one after the other.
  auto a = SceneManager::LoadSceneAsync(2);
  auto b = SceneManager::LoadSceneAsync(0);
  h.Seconds(1.2);
  EXPECT_TRUE(a->isDone && b->isDone);
  EXPECT_EQ(h.ActiveScene(), 0);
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
