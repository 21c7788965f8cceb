// The GL backend drawing real frames: meshes, lights and shadows, sky, particles, blur,
// render targets, screenshots.
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cc::test {
namespace {

GameObject* MakeMesh(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vec3 pos) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>(std::move(mat));
  go->transform().SetPosition(pos);
  return go;
}

Camera* MakeCamera(Vec3 pos, Vec3 lookAt) {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  Camera* cam = go->AddComponent<Camera>();
  go->transform().SetPosition(pos);
  go->transform().LookAt(lookAt);
  return cam;
}

Light* MakeSun(Vec3 euler, LightShadows shadows) {
  GameObject* go = GameObject::Create("Directional light");
  Light* l = go->AddComponent<Light>();
  l->shadows = shadows;
  go->transform().SetEulerAngles(euler);
  return l;
}

using GlRender = GlFixture;

TEST_F(GlRender, LitBoxOnGroundWithShadow) {
  MakeCamera({0, 4, -8}, {0, 0, 0});
  MakeSun({50, 30, 0}, LightShadows::Soft);
  MakeMesh("Ground", MeshBuilders::Plane(40, 40), std::make_shared<Material>(ShaderKind::Lit, Color(0.6f, 0.6f, 0.6f)), {0, 0, 0});
  MakeMesh("Box", MeshBuilders::Box({2, 2, 2}), std::make_shared<Material>(ShaderKind::Lit, Color(0.9f, 0.1f, 0.1f)), {0, 1, 0});
  Frames(3);
  Image img = Shot("lit_box.png");
  ASSERT_GT(img.width, 0);
  Rgb centre = PixelAt(img, img.width / 2, img.height / 2);
  EXPECT_GT(centre.r, centre.g + 40) << "the red box is in the middle";
}

}  // namespace
}  // namespace cc::test
