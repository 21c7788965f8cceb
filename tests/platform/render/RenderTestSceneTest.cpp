// The render test scene, drawn for real: it is what a person looks at to judge the
// renderer, so the test also leaves its picture behind (CC_RENDER_OUT).
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "content/RenderTestScene.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace cc::test {
namespace {

using RenderTestScene = GlFixture;

TEST_F(RenderTestScene, DrawsShadowsRingSparksAndUi) {
  SceneManager::ClearRegistry();
  content::RegisterRenderTestScene(22);
  ASSERT_EQ(SceneManager::IndexOfName("render-test"), 22);
  SceneManager::LoadScene("render-test");
  Frames(12);
  Image img = Shot("render_test_scene.png");
  auto* sparks = GameObject::Find("Sparks")->GetComponent<ParticleSystem>();
  EXPECT_GT(sparks->particleCount(), 0);
  EXPECT_GT(LastFrameStats().particles, 0);
  EXPECT_GT(LastFrameStats().shadowCasters, 0);
  EXPECT_GT(LastFrameStats().uiVertices, 0);
  SceneManager::ClearRegistry();
}

}  // namespace
}  // namespace cc::test
