// The renderer's distance cuts on real frames: an object swaps to its coarser meshes as it
// goes away and is left out once wholly in fog, a mesh laid out in runs draws each run in
// its band, so a fine batch and its stand-in share the ground between them with nothing
// drawn twice or missed, and the shadow pass follows the same bands.
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowCascades.h"

namespace cc::test {
namespace {

using GlDrawDistance = GlFixture;

GameObject* MakeMesh(const char* name, std::shared_ptr<Mesh> mesh, Vec3 pos) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>(std::make_shared<Material>(ShaderKind::Lit, Color(0.8f, 0.3f, 0.2f)));
  go->transform().SetPosition(pos);
  return go;
}

Camera* MakeCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  Camera* cam = go->AddComponent<Camera>();
  cam->farClipPlane = 2000;
  go->transform().SetPosition({0, 2, 0});  // looking along +z
  return cam;
}

// Two boxes a metre wide, one `nearZ` and one `farZ` metres down +z, each its own run.
std::shared_ptr<Mesh> TwoRuns(float nearZ, float farZ) {
  auto m = std::make_shared<Mesh>();
  for (float z : {nearZ, farZ}) {
    const auto box = MeshBuilders::Box({1, 1, 1});
    MeshChunk run;
    run.firstIndex = static_cast<uint32_t>(m->triangles.size());
    run.indexCount = static_cast<uint32_t>(box->triangles.size());
    run.bounds = Bounds({0, 1, z}, {1, 1, 1});
    run.anchor = {0, 1, z};
    const auto base = static_cast<uint32_t>(m->vertices.size());
    for (const Vec3& v : box->vertices) m->vertices.push_back(v + Vec3(0, 1, z));
    m->normals.insert(m->normals.end(), box->normals.begin(), box->normals.end());
    for (uint32_t i : box->triangles) m->triangles.push_back(base + i);
    m->runs.push_back(run);
  }
  m->RecalculateBounds();
  return m;
}

TEST_F(GlDrawDistance, AnObjectSwapsToCoarserMeshesWithDistanceAndGoesInTheFog) {
  RenderSettings::Current().fogStartDistance = 100;
  RenderSettings::Current().fogEndDistance = 400;
  MakeCamera();
  const auto fine = MeshBuilders::Torus(2.9f, 0.28f, 48, 12), middle = MeshBuilders::Torus(2.9f, 0.28f, 24, 8),
             coarse = MeshBuilders::Torus(2.9f, 0.28f, 16, 6);
  GameObject* ring = MakeMesh("Ring", fine, {0, 2, 10});
  auto* filter = ring->GetComponent<MeshFilter>();
  filter->AddCoarserMesh(coarse, 130);  // out of order on purpose
  filter->AddCoarserMesh(middle, 45);
  struct Case {
    float z;
    int triangles;
  } cases[] = {{10, fine->triangleCount()},    {60, middle->triangleCount()}, {200, coarse->triangleCount()},
               {60, middle->triangleCount()},  {44, middle->triangleCount()},  // held just inside the switch
               {30, fine->triangleCount()},    {450, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    ring->transform().SetPosition({0, 2, c.z});
    Frames(1);
    EXPECT_EQ(LastFrameStats().triangles, c.triangles);
  }
  // Fog off: nothing is left out for distance alone.
  RenderSettings::Current().fog = false;
  Frames(1);
  EXPECT_EQ(LastFrameStats().triangles, coarse->triangleCount());
  // An own (dented) mesh is always drawn as it is: the stand-ins would not show its dents.
  filter->mesh();
  Frames(1);
  EXPECT_EQ(LastFrameStats().triangles, fine->triangleCount());
}

TEST_F(GlDrawDistance, AFineBatchAndItsStandInShareTheGroundRunByRun) {
  RenderSettings::Current().fog = false;
  MakeCamera();
  Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->shadows = LightShadows::Hard;
  sun->transform().SetEulerAngles({50, 180, 0});  // from ahead, so casters down +z shade what is near
  const int box = MeshBuilders::Box({1, 1, 1})->triangleCount();
  // The fine shapes are drawn up to 50 m, the stand-ins from there; one pair near, one far.
  GameObject* fine = MakeMesh("Fine", TwoRuns(20, 70), {0, 0, 0});
  GameObject* standIn = MakeMesh("Coarse", TwoRuns(20, 70), {0, 0, 0});
  fine->GetComponent<MeshRenderer>()->drawDistance = 50;
  standIn->GetComponent<MeshRenderer>()->drawFrom = 50;
  Frames(1);
  EXPECT_EQ(LastFrameStats().triangles, 2 * box) << "the near fine box and the far stand-in";
  // Walk the camera out past the near pair: both are stand-ins now.
  Camera::main()->transform().SetPosition({0, 2, -40});
  Frames(1);
  EXPECT_EQ(LastFrameStats().triangles, 2 * box);
  standIn->SetActive(false);
  Frames(1);
  EXPECT_EQ(LastFrameStats().triangles, 0) << "the fine batch draws neither box from 60 m and 110 m";
  // The shadow maps draw what the camera's band draws: back near, the fine batch casts its
  // near box only.
  Camera::main()->transform().SetPosition({0, 2, 0});
  Frames(1);
  EXPECT_EQ(LastFrameStats().triangles, box);
  ASSERT_GT(LastFrameStats().shadowPasses, 0);
  const int64_t inBand = LastFrameStats().shadowTriangles;
  EXPECT_GT(inBand, 0);
  EXPECT_LE(inBand, box * QualitySettings::ShadowCascades());
  ASSERT_EQ(LastFrameStats().shadowMapsDrawn, QualitySettings::ShadowCascades()) << "the walk back redraws every map";
  // Without the band the far box, upsun of the view, casts too, once the wide map of the
  // frame before is drawn again rather than used once more.
  fine->GetComponent<MeshRenderer>()->drawDistance = 0;
  int64_t outOfBand = 0;
  for (int frame = 0; frame < kWideCascadeLifetime; ++frame) {
    Frames(1);
    if (LastFrameStats().shadowMapsDrawn == QualitySettings::ShadowCascades())
      outOfBand = LastFrameStats().shadowTriangles;
  }
  EXPECT_GT(outOfBand, inBand);
}

}  // namespace
}  // namespace cc::test
