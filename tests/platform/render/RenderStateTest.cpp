// Render components as plain state, as headless runs use them: cameras' screen mapping and
// draw order, materials and renderers' shared versus own copies, lights, quality levels,
// cubemaps, textures, and what the graphics calls say without a renderer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "flow/Tags.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/Cubemap.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace cc {
namespace {

// Each test runs on a new fixture and so on a new Engine, which is why tests can begin by
// expecting no main camera and no sun. Screen size and quality level are set through global calls
// instead, so the fixture sets one before a test and puts the other back after it.
class RenderState : public ::testing::Test {
 protected:
  // The expected pixels below rest on this size: its centre is (640, 360) and its top edge is y =
  // 720.
  void SetUp() override { Screen::SetSize(1280, 720); }
  // Runs even when an ASSERT ends the test early. Without it, the -3 that QualityLevels sets last
  // would carry over into later tests in the same process.
  void TearDown() override { SetQualityLevel(2); }
  Engine engine;
};

// Angles are in degrees, and with the default of zero the camera looks along +z. The camera
// belongs to its GameObject, so callers must not delete the pointer.
Camera* CameraAt(const std::string& name, Vec3 pos, Vec3 euler = {0, 0, 0}) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPositionAndRotation(pos, Euler(euler));
  return go->AddComponent<Camera>();
}

// The tolerance applies to each axis by itself, not to the distance between the points.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(RenderState, WorldToScreenUsesBottomLeftPixelsAndDepthInMetres) {
  Camera* cam = CameraAt("Main Camera", {0, 1, -10});
  // The point is level with the camera and 10 m in front of it (from z = -10 to 0), so it lands on
  // the screen's centre with a depth of 10.
  ExpectNear(cam->WorldToScreenPoint({0, 1, 0}), {640, 360, 10});
  Vec3 right = cam->WorldToScreenPoint({2, 1, 0});
  EXPECT_GT(right.x, 640);  // +x is to the right of a camera looking along +z
  Vec3 up = cam->WorldToScreenPoint({0, 3, 0});
  EXPECT_GT(up.y, 360);  // y grows upwards from the bottom edge
  EXPECT_LT(cam->WorldToScreenPoint({0, 1, -20}).z, 0) << "behind the camera";
  // The top edge of the view at 10 m is tan(30°)·10 above the axis.
  Vec3 top = cam->WorldToScreenPoint({0, 1 + std::tan(30 * kDeg2Rad) * 10, 0});
  // The point lies about 5.77 m above the axis, so this holds only while a new camera's vertical
  // field of view is 60°, 30° to either side.
  EXPECT_NEAR(top.y, 720, 0.05f);
  // Viewport x and y are fractions of the view, but z is still the depth in metres.
  ExpectNear(cam->WorldToViewportPoint({0, 1, 0}), {0.5f, 0.5f, 10});
}

TEST_F(RenderState, ScreenAndWorldPointsRoundTrip) {
  Camera* persp = CameraAt("P", {3, 2, -5}, {15, 30, 0});
  // Turned 90° about x, this camera looks straight down from a height of 20 m.
  Camera* ortho = CameraAt("O", {0, 20, 0}, {90, 0, 0});
  ortho->orthographic = true;
  ortho->orthographicSize = 15;
  ortho->rect = {0.75f, 0.75f, 0.25f, 0.25f};  // a minimap corner
  // With an orthographic half-height of 15, the point at z = 30 falls outside the minimap's view.
  // It must still round trip, so neither conversion may clamp to the visible area.
  const Vec3 points[] = {{0, 0, 0}, {4, 1, 6}, {-3, 0.5f, 12}, {10, -2, 30}};
  for (Camera* cam : {persp, ortho}) {
    for (const Vec3& p : points) {
      Vec3 s = cam->WorldToScreenPoint(p);
      // The z of the screen point carries the depth, without which a pixel would stand for a whole
      // line of world points.
      ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
    }
  }
  Vec3 centre = ortho->WorldToScreenPoint({0, 0, 0});
  // The rect starts at 0.75 and is 0.25 wide, so its middle is at 0.75 + 0.125 = 0.875 of the
  // screen: pixel (1120, 630).
  EXPECT_NEAR(centre.x, 1280 * 0.875f, 0.01f);
  EXPECT_NEAR(centre.y, 720 * 0.875f, 0.01f);
  ViewRay ray = persp->ScreenPointToRay({640, 360});
  ExpectNear(ray.direction, persp->transform().forward());
}

TEST_F(RenderState, TargetTextureSetsTheCamerasPixels) {
  Camera* cam = CameraAt("C", {0, 0, 0});
  cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
  EXPECT_EQ(cam->pixelWidth(), 256);
  EXPECT_EQ(cam->pixelHeight(), 128);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // The centre is now half of 256 × 128; the 1280 × 720 screen no longer counts for this camera.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {128, 64, 5});
}

TEST_F(RenderState, MainCameraAndDrawOrder) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* named = CameraAt("Main Camera", {0, 0, 0});
  EXPECT_EQ(Camera::main(), named);
  Camera* tagged = CameraAt("Chase cam", {0, 0, 0});
  tagged->gameObject().tag = flow::tags::kMainCamera;
  EXPECT_EQ(Camera::main(), tagged) << "the tag wins over the name";
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), named);
  tagged->SetEnabled(true);

  named->depth = 5;
  tagged->depth = -1;
  Camera* minimap = CameraAt("Minimap", {0, 50, 0});
  // The highest depth of the three, so sorting by depth alone would put the minimap last. The
  // other two were created in the opposite order to their depths, so creation order would not pass
  // either.
  minimap->depth = 10;
  minimap->targetTexture = std::make_shared<RenderTexture>(64, 64);
  std::vector<Camera*> order = Camera::allCameras();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], minimap) << "targets draw before the screen";
  EXPECT_EQ(order[1], tagged);
  EXPECT_EQ(order[2], named);
  minimap->gameObject().SetActive(false);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST_F(RenderState, MaterialProperties) {
  Material m(ShaderKind::Lit, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(m.GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(m.HasProperty("_SpecColor"));
  EXPECT_TRUE(m.HasProperty("_EmissionColor"));
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 0, 1));
  m.SetColor("_EmissionColor", Color(1, 0, 0, 1));
  m.SetColor("_SpecColor", Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(m.emissionColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(m.GetColor("_SpecColor"), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FALSE(m.HasProperty("_RimColor"));
  // Reading a colour that was never set gives the clear colour, not an error.
  EXPECT_EQ(m.GetColor("_RimColor"), Color::Clear());
  m.SetColor("_RimColor", Color::Blue());
  EXPECT_TRUE(m.HasProperty("_RimColor"));
  EXPECT_EQ(m.GetColor("_RimColor"), Color::Blue());
  // Setting by property name and reading through the accessor must reach the same value.
  m.SetFloat("_Glossiness", 0.9f);
  EXPECT_FLOAT_EQ(m.glossiness(), 0.9f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Unknown"), 0);
  // The clone takes along colours set by name, such as _RimColor, and later changes to it do not
  // reach the original.
  auto copy = m.Clone();
  copy->SetColor(Color::Green());
  EXPECT_EQ(m.color(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(copy->GetColor("_RimColor"), Color::Blue());
}

TEST_F(RenderState, RendererOwnMaterialIsCopiedOnceAndSharedStaysShared) {
  auto shared = std::make_shared<Material>(ShaderKind::Lit, Color::Red());
  GameObject* a = GameObject::Create("A");
  a->AddComponent<MeshFilter>(MeshBuilders::Box({1, 1, 1}));
  auto* ra = a->AddComponent<MeshRenderer>(shared);
  GameObject* b = GameObject::Create("B");
  auto* rb = b->AddComponent<MeshRenderer>(shared);
  // The first call to material() makes the renderer's own copy; later calls must return that same
  // copy, or edits made through an earlier pointer would be lost.
  Material* own = ra->material();
  own->SetColor("_EmissionColor", Color(1, 0, 0, 1));
  EXPECT_EQ(ra->material(), own);
  EXPECT_EQ(shared->emissionColor(), Color(0, 0, 0, 1)) << "the shared material is untouched";
  EXPECT_EQ(rb->sharedMaterial(), shared);
  // Swapping in a shared material (as ring highlights do) drops the own copy.
  ra->SetSharedMaterial(shared);
  EXPECT_FALSE(ra->HasOwnMaterial());
  EXPECT_EQ(ra->sharedMaterial(), shared);
}

TEST_F(RenderState, RendererBoundsAreInWorldSpace) {
  GameObject* go = GameObject::Create("Car");
  go->AddComponent<MeshFilter>(MeshBuilders::Box({2, 1, 4}));
  auto* r = go->AddComponent<MeshRenderer>();
  // A quarter turn about y swaps the box's x and z extents: 2 × 1 × 4 becomes 4 × 1 × 2 in world
  // space.
  go->transform().SetPositionAndRotation({10, 0.5f, 0}, Euler(0, 90, 0));
  Bounds b = r->bounds();
  ExpectNear(b.center, {10, 0.5f, 0});
  ExpectNear(b.size(), {4, 1, 2});
  GameObject* bare = GameObject::Create("Bare");
  bare->transform().SetPosition({1, 2, 3});
  // With no mesh to measure, the bounds are still centred on the object's position.
  ExpectNear(bare->AddComponent<MeshRenderer>()->bounds().center, {1, 2, 3});
}

TEST_F(RenderState, SunIsTheBrightestEnabledDirectionalLight) {
  EXPECT_EQ(Light::Sun(), nullptr);
  auto* dim = GameObject::Create("Directional Light")->AddComponent<Light>();
  dim->intensity = 0.4f;
  auto* bright = GameObject::Create("Directional light")->AddComponent<Light>();
  bright->intensity = 1.2f;
  auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
  lamp->type = LightType::Point;
  // Brighter than both directional lights, so choosing by intensity alone would pick the lamp.
  lamp->intensity = 5;
  EXPECT_EQ(Light::Sun(), bright);
  bright->gameObject().SetActive(false);
  EXPECT_EQ(Light::Sun(), dim);
}

TEST_F(RenderState, QualityLevels) {
  struct Case {
    int level;
    bool shadows, reflections;
    int mapSize;
    bool softShadows;
    int anisotropy;
  };
  // Levels out of range act like the nearest end, 5 as 2 and -3 as 0, yet QualityLevel() returns
  // the number as it was set.
  const Case cases[] = {{0, false, false, 0, false, 1}, {1, true, false, 1024, false, 2}, {2, true, true, 2048, true, 4},
                        {5, true, true, 2048, true, 4},   {-3, false, false, 0, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetQualityLevel(c.level, true);
    EXPECT_EQ(QualityLevel(), c.level) << "the level reads back as set";
    EXPECT_EQ(QualitySettings::ShadowsAllowed(), c.shadows);
    EXPECT_EQ(QualitySettings::ReflectionsAllowed(), c.reflections);
    EXPECT_EQ(QualitySettings::ShadowMapSize(), c.mapSize);
    EXPECT_EQ(QualitySettings::SoftShadowsAllowed(), c.softShadows);
    EXPECT_EQ(QualitySettings::MaxAnisotropy(), c.anisotropy);
  }
}

// Fog must be complete before the far plane, or things pop in there; and it takes the
// horizon's colour unless a scene asks for its own.
TEST(RenderSettingsFog, EndsInsideTheFarPlaneAndFollowsTheSky) {
  RenderSettings rs;
  rs.fogStartDistance = 80;
  rs.fogEndDistance = 400;
  // The fog's end is held to 97% of the far plane: 300 gives 291. Where the start would then lie
  // past the end it moves to 95% of it: for 60 the end is 58.2 and the start 55.29. A far plane of
  // 0 still gets an end of 0.1.
  struct Case {
    float farPlane;
    float start, end;
  } cases[] = {{1000, 80, 400}, {300, 80, 291}, {60, 55.29f, 58.2f}, {0, 0.095f, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.farPlane);
    const Vec2 range = rs.FogRange(c.farPlane);
    EXPECT_NEAR(range.x, c.start, 0.01f);
    EXPECT_NEAR(range.y, c.end, 0.01f);
    // Needed besides the two checks above: in the last case their 0.01 tolerance is wider than the
    // 0.005 between start and end.
    EXPECT_LT(range.x, range.y);
  }
  rs.sky.horizon = Color(0.9f, 0.5f, 0.3f, 1);
  EXPECT_EQ(rs.FogColor(), rs.sky.horizon);
  rs.fogFollowsSky = false;
  rs.fogColor = Color(0.1f, 0.1f, 0.1f, 1);
  EXPECT_EQ(rs.FogColor(), rs.fogColor);
}

TEST(Cubemap, LookupsFindTheTexelTheyWereMadeFor) {
  Cubemap cube(8);
  int counter = 0;
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint8_t* p = &cube.faces[f][(y * 8 + x) * 4];
        // The 6 × 8 × 8 = 384 texels do not fit in one byte, so red holds the low byte and green
        // the high one: texel 300 is stored as 44 and 1.
        p[0] = static_cast<uint8_t>(counter & 255), p[1] = static_cast<uint8_t>(counter >> 8);
        ++counter;
      }
  counter = 0;
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x, ++counter) {
        Color c = cube.Sample(Cubemap::TexelDirection(f, x, y, 8));
        // Adding 0.5 rounds each channel back to its byte. The number must match exactly, so a
        // lookup through a texel's own direction may not blend in its neighbours.
        ASSERT_EQ(static_cast<int>(c.r * 255 + 0.5f) + 256 * static_cast<int>(c.g * 255 + 0.5f), counter)
            << "face " << f << " texel " << x << "," << y;
      }
  // Texel (4, 4) of 8 lies just beside the face's centre, so its direction is almost straight
  // along the face's axis.
  EXPECT_GT(Cubemap::TexelDirection(2, 4, 4, 8).y, 0.9f) << "face 2 looks up";
}

TEST(Cubemap, StudioResourceIsRegisteredAndLitFromAbove) {
  RegisterRenderAssets();
  // Registering a second time must leave the resource loadable.
  RegisterRenderAssets();
  auto cube = Resources::Load<Cubemap>("HDRStudioCubeMap");
  ASSERT_NE(cube, nullptr);
  Color up = cube->Sample({0, 1, 0}), down = cube->Sample({0, -1, 0});
  EXPECT_GT(up.r, down.r + 0.3f);
}

TEST(Texture, PixelsAndVersions) {
  Image img;
  img.width = 2, img.height = 1;
  img.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  auto t = Texture2D::FromImage(img);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->GetPixel(1, 0).b, 1.0f);
  EXPECT_NEAR(t->GetPixel(1, 0).a, 128 / 255.0f, 1e-6f);
  const uint64_t v = t->Version();
  t->SetPixel(0, 0, Color::Green());
  t->Apply();
  // Checked only after both SetPixel and Apply, so the test does not say which of them raises the
  // version.
  EXPECT_GT(t->Version(), v);
  EXPECT_EQ(t->GetPixel(0, 0), Color::Green());
  t->SetPixel(5, 5, Color::Red());  // outside: ignored
  RenderTexture rt(0, -4);
  EXPECT_EQ(rt.width(), 1) << "sizes are at least one pixel";
}

TEST_F(RenderState, GraphicsCallsWithoutARendererFailWithAReason) {
  Log::Capture capture;
  EXPECT_FALSE(GraphicsInstalled());
  EXPECT_FALSE(SaveScreenshot("/tmp/never.png"));
  Camera* cam = CameraAt("C", {0, 0, 0});
  EXPECT_FALSE(RenderToPng(*cam, 64, 64, "/tmp/never.png"));
  // One error from each of the two calls above. The capture has to exist before them to count
  // both.
  EXPECT_EQ(capture.Count(LogLevel::Error, "without graphics"), 2);
  EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
  EXPECT_TRUE(GraphicsDescription().empty());
}

TEST(WritePng, RefusesEmptyPicturesAndBadPaths) {
  Log::Capture capture;
  Image empty;
  EXPECT_FALSE(WritePng(empty, "/tmp/empty.png"));
  Image one;
  one.width = one.height = 1;
  one.rgba = {1, 2, 3, 255};
  EXPECT_FALSE(WritePng(one, "/no/such/folder/x.png"));
  // Two writes have failed but only one logs this message: the empty picture is refused without
  // it.
  EXPECT_EQ(capture.Count(LogLevel::Error, "Could not write"), 1);
  const std::string path = ::testing::TempDir() + "/one.png";
  EXPECT_TRUE(WritePng(one, path));
  EXPECT_TRUE(std::filesystem::exists(path));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace cc
