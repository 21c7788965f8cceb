// The render test scene, drawn for real: it is what a person looks at to judge the
// renderer, so the test also leaves its picture behind (CC_RENDER_OUT).
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "content/RenderTestScene.h"
#include "flow/Scenes.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace cc::test {
namespace {

using RenderTestScene = GlFixture;

TEST_F(RenderTestScene, DrawsShadowsRingSparksAndUi) {
  SceneManager::ClearRegistry();
  content::RegisterRenderTestScene(22);
  ASSERT_EQ(SceneManager::IndexOfName(flow::kRenderTestName), flow::kRenderTestScene);
  SceneManager::LoadScene(flow::kRenderTestName);
  Frames(12);
  Image img = Shot("render_test_scene.png");
  auto* sparks = GameObject::Find("Sparks")->GetComponent<ParticleSystem>();
  EXPECT_GT(sparks->particleCount(), 0);
  EXPECT_GT(LastFrameStats().particles, 0);
  EXPECT_GT(LastFrameStats().shadowCasters, 0);
  EXPECT_GT(LastFrameStats().uiVertices, 0);
  SceneManager::ClearRegistry();
}

// The phone's GL flavour runs the same shaders and gives the same picture.
class RenderTestSceneGles : public GlFixture {
 protected:
  void SetUp() override {}
};

TEST_F(RenderTestSceneGles, GlesDrawsTheSamePictureAsDesktopGl) {
  Image pictures[2];
  std::string descriptions[2];
  for (int gles = 0; gles < 2; ++gles) {
    engine.reset();
    Open(gles == 1);
    if (!engine) return;  // skipped
    descriptions[gles] = GraphicsDescription();
    SceneManager::ClearRegistry();
    content::RegisterRenderTestScene(22);
    SceneManager::LoadScene(flow::kRenderTestScene);
    Frames(4);
    pictures[gles] = Shot(gles ? "render_test_gles.png" : "");
    SceneManager::ClearRegistry();
  }
  EXPECT_NE(descriptions[1].find("OpenGL ES"), std::string::npos) << descriptions[1];
  ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
  int different = 0;
  for (size_t i = 0; i < pictures[0].rgba.size(); ++i)
    if (std::abs(pictures[0].rgba[i] - pictures[1].rgba[i]) > 8) ++different;
  EXPECT_LT(different, static_cast<int>(pictures[0].rgba.size() / 200)) << "more than a few stray pixels differ";
}

}  // namespace
}  // namespace cc::test
