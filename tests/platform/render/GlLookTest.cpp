// The look of the world on real frames: textures laid by world position, the shadow pass
// left out when only flat ground would cast, the wide shadow map kept for a second frame,
// the sky's lower band meeting fogged ground, clouds and sun, and the speed-line overlay.
#include <gtest/gtest.h>

#include <cmath>

#include "GlFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/ShadowCascades.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/Texture.h"

namespace cc::test {
namespace {

using GlLook = GlFixture;

GameObject* MakeMesh(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vec3 pos,
                     Vec3 euler = {0, 0, 0}) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>(std::move(mat));
  go->transform().SetPositionAndRotation(pos, Euler(euler));
  return go;
}

Camera* MakeCamera(Vec3 pos, Vec3 euler, CameraClearFlags clear = CameraClearFlags::Skybox) {
  GameObject* go = GameObject::Create("Main Camera");
  Camera* cam = go->AddComponent<Camera>();
  cam->clearFlags = clear;
  cam->backgroundColor = Color::Black();
  go->transform().SetPositionAndRotation(pos, Euler(euler));
  return cam;
}

Light* MakeSun(LightShadows shadows) {
  GameObject* go = GameObject::Create("Directional light");
  Light* l = go->AddComponent<Light>();
  l->shadows = shadows;
  go->transform().SetEulerAngles({50, 30, 0});
  return l;
}

int Sum(const Rgb& c) { return c.r + c.g + c.b; }

int DifferentPixels(const Image& a, const Image& b, int by, int fromRow = 0, int toRow = -1) {
  if (toRow < 0) toRow = a.height;
  int n = 0;
  for (int y = fromRow; y < toRow; ++y)
    for (int x = 0; x < a.width; ++x)
      if (std::abs(Sum(PixelAt(b, x, y)) - Sum(PixelAt(a, x, y))) > by) ++n;
  return n;
}

// A follow camera's view: a box 8 m ahead and another 45 m ahead, the sun low on the
// right so each throws its shadow to the left across the ground.
struct ShadowStreet {
  Camera* camera;
  GameObject* farBox;
};
ShadowStreet MakeShadowStreet() {
  RenderSettings::Current().defaultReflectionMode = ReflectionMode::Custom;
  Camera* cam = MakeCamera({0, 2.5f, -6}, {12, 0, 0});
  Light* sun = MakeSun(LightShadows::Soft);
  sun->transform().SetEulerAngles({40, -90, 0});
  MakeMesh("Ground", MeshBuilders::Plane(300, 300), std::make_shared<Material>(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f)),
           {0, 0, 60});
  auto paint = std::make_shared<Material>(ShaderKind::Lit, Color(0.2f, 0.3f, 0.8f));
  MakeMesh("Near box", MeshBuilders::Box({1, 1.2f, 1}), paint, {1.5f, 0.6f, 2});
  return {cam, MakeMesh("Far box", MeshBuilders::Box({4, 6, 4}), paint, {6, 3, 45})};
}

TEST_F(GlLook, WorldTilingRepeatsByPositionWhateverTheMeshSize) {
  // Looking straight down on a 40 m plane whose picture is half black, half white: laid by
  // the mesh it shows once across the whole plane; laid by world position it repeats
  // every `tileMetres`, so the row across the view crosses twice that many edges a repeat.
  Camera* cam = MakeCamera({0, 20, 0}, {90, 0, 0}, CameraClearFlags::SolidColor);
  cam->orthographic = true;
  cam->orthographicSize = 5;  // 10 m tall, 17.8 m wide at 320 × 180
  auto halves = std::make_shared<Texture2D>(2, 1);
  halves->SetPixel(0, 0, Color::Black());
  halves->SetPixel(1, 0, Color::White());
  halves->filterMode = FilterMode::Point;
  halves->wrapMode = WrapMode::Repeat;
  halves->Apply();
  auto material = std::make_shared<Material>(ShaderKind::Unlit, Color::White());
  material->mainTexture = halves;
  MakeMesh("Plane", MeshBuilders::Plane(40, 40), material, {0, 0, 0});
  const float viewWidth = 10.0f * kGlWidth / kGlHeight;
  struct Case {
    float tileMetres;
    int minEdges, maxEdges;
  } cases[] = {{0, 1, 1}, {4, static_cast<int>(viewWidth / 2) - 1, static_cast<int>(viewWidth / 2) + 1},
               {1, static_cast<int>(viewWidth * 2) - 1, static_cast<int>(viewWidth * 2) + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tileMetres);
    material->worldTileMetres = c.tileMetres;
    Frames(1);
    Image img = Shot();
    int edges = 0;
    for (int x = 1; x < img.width; ++x)
      if ((Sum(PixelAt(img, x, img.height / 2)) > 380) != (Sum(PixelAt(img, x - 1, img.height / 2)) > 380)) ++edges;
    EXPECT_GE(edges, c.minEdges);
    EXPECT_LE(edges, c.maxEdges);
  }
}

TEST_F(GlLook, ShadowPassIsLeftOutWhenOnlyFlatGroundWouldCast) {
  RenderSettings::Current().defaultReflectionMode = ReflectionMode::Custom;
  MakeCamera({0, 8, -12}, {30, 0, 0});
  Light* sun = MakeSun(LightShadows::Soft);
  MakeMesh("Ground", MeshBuilders::Plane(80, 80), std::make_shared<Material>(ShaderKind::Lit, Color(0.7f, 0.7f, 0.7f)),
           {0, 0, 0});
  Frames(2);
  EXPECT_EQ(LastFrameStats().shadowPasses, 0);
  EXPECT_EQ(LastFrameStats().shadowPassesSkipped, 1);
  Image skipped = Shot();
  sun->shadows = LightShadows::None;
  Frames(1);
  EXPECT_EQ(DifferentPixels(skipped, Shot(), 3), 0) << "the ground looks as it does with no shadows at all";

  // Anything that stands up brings the pass back: a box, or a flat board tilted into a ramp.
  sun->shadows = LightShadows::Soft;
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 euler;
  } cases[] = {{"box", MeshBuilders::Box({2, 2, 2}), {0, 0, 0}}, {"ramp", MeshBuilders::Plane(3, 4), {-20, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = MakeMesh(c.name, c.mesh, std::make_shared<Material>(ShaderKind::Lit), {0, 1.2f, 2}, c.euler);
    Frames(2);
    EXPECT_EQ(LastFrameStats().shadowPasses, 1);
    EXPECT_EQ(LastFrameStats().shadowPassesSkipped, 0);
    Destroy(go);
    Frames(1);
  }
}

TEST_F(GlLook, AnExtraViewWithoutShadowsCostsNoShadowPass) {
  RenderSettings::Current().defaultReflectionMode = ReflectionMode::Custom;
  MakeCamera({0, 8, -12}, {30, 0, 0});
  MakeSun(LightShadows::Soft);
  MakeMesh("Ground", MeshBuilders::Plane(80, 80), std::make_shared<Material>(ShaderKind::Lit), {0, 0, 0});
  MakeMesh("Box", MeshBuilders::Box({2, 2, 2}), std::make_shared<Material>(ShaderKind::Lit), {0, 1, 2});
  GameObject* mapHolder = GameObject::Create("Map Camera");
  mapHolder->transform().SetPositionAndRotation({0, 60, 0}, Euler(90, 0, 0));
  auto* map = mapHolder->AddComponent<Camera>();
  map->orthographic = true;
  map->orthographicSize = 30;
  map->targetTexture = std::make_shared<RenderTexture>(64, 64);
  Frames(2);
  EXPECT_EQ(LastFrameStats().shadowPasses, 2) << "each view with shadows makes its own pass";
  map->renderShadows = false;
  Frames(2);
  EXPECT_EQ(LastFrameStats().shadowPasses, 1);
}

// A map seen from straight above has its corners farther from the camera than its middle;
// with its fog switched off the ground is one colour from the middle out to the corners.
TEST_F(GlLook, AViewWithoutFogShowsItsCornersClear) {
  RenderSettings::Current().defaultReflectionMode = ReflectionMode::Custom;
  RenderSettings::Current().fogStartDistance = 60;
  RenderSettings::Current().fogEndDistance = 140;
  Camera* map = MakeCamera({0, 50, 0}, {90, 0, 0});
  map->orthographic = true;
  map->orthographicSize = 60;
  // Unlit, so no highlight tells the middle from the corners; only fog can.
  MakeMesh("Ground", MeshBuilders::Plane(500, 500), std::make_shared<Material>(ShaderKind::Unlit, Color(0.3f, 0.6f, 0.2f)),
           {0, 0, 0});
  auto cornerAgainstMiddle = [&](bool fog) {
    map->renderFog = fog;
    Frames(2);
    const Image img = Shot(fog ? "fog_on_map.png" : "fog_off_map.png");
    const Rgb middle = PixelAt(img, img.width / 2, img.height / 2), corner = PixelAt(img, 2, 2);
    return std::abs(middle.r - corner.r) + std::abs(middle.g - corner.g) + std::abs(middle.b - corner.b);
  };
  EXPECT_GT(cornerAgainstMiddle(true), 30) << "the corners are in the fog";
  EXPECT_LE(cornerAgainstMiddle(false), 1);
}

TEST_F(GlLook, MediumQualityDrawsHardShadowEdgesForEveryLight) {
  RenderSettings::Current().defaultReflectionMode = ReflectionMode::Custom;
  MakeCamera({0, 8, -10}, {35, 0, 0});
  Light* sun = MakeSun(LightShadows::Soft);
  MakeMesh("Ground", MeshBuilders::Plane(60, 60), std::make_shared<Material>(ShaderKind::Lit, Color(0.7f, 0.7f, 0.7f)),
           {0, 0, 0});
  MakeMesh("Tower", MeshBuilders::Box({2, 5, 2}), std::make_shared<Material>(ShaderKind::Lit), {0, 2.5f, 2});
  auto render = [&](int quality, LightShadows shadows) {
    SetQualityLevel(quality);
    sun->shadows = shadows;
    Frames(2);
    return Shot();
  };
  EXPECT_EQ(DifferentPixels(render(1, LightShadows::Soft), render(1, LightShadows::Hard), 3), 0);
  EXPECT_GT(DifferentPixels(render(2, LightShadows::Soft), render(2, LightShadows::Hard), 3), 0);
}

TEST_F(GlLook, ShadowsAreSharpNearTheCameraAndStillFallFarAway) {
  const ShadowStreet street = MakeShadowStreet();
  Camera* cam = street.camera;
  GameObject* farBox = street.farBox;
  Frames(2);
  ASSERT_EQ(LastFrameStats().shadowPasses, 1);
  Image both = Shot("shadow_cascades.png");

  // Across the near shadow's far edge, on the ground row through the box's middle: the
  // step from shadow to sunlit ground takes at most two pixels of a 320-pixel-wide view
  // (one wide map over the whole shadowed view took four).
  const Vec3 edgeRow = cam->WorldToScreenPoint({0, 0, 2});
  const int row = both.height - 1 - static_cast<int>(edgeRow.y);
  const int boxLeft = static_cast<int>(cam->WorldToScreenPoint({1.0f, 0, 2}).x);
  int lit = 0, dark = 1 << 20;
  for (int x = 2; x < boxLeft - 2; ++x) {
    lit = std::max(lit, Sum(PixelAt(both, x, row)));
    dark = std::min(dark, Sum(PixelAt(both, x, row)));
  }
  ASSERT_GT(lit - dark, 120) << "the near box shades the ground beside it";
  int between = 0;
  for (int x = 2; x < boxLeft - 2; ++x) {
    const int v = Sum(PixelAt(both, x, row));
    if (v > dark + (lit - dark) / 6 && v < lit - (lit - dark) / 6) ++between;
  }
  EXPECT_LE(between, 2 * both.width / kGlWidth) << "a soft but sharp edge near the car";

  // Far away the wide map still casts: the far box's shadow goes with the box.
  Destroy(farBox);
  // The box goes at the end of the next frame, and the wide map it leaves may serve one
  // frame more: by then a fresh one has been drawn.
  Frames(1 + kWideCascadeLifetime);
  EXPECT_GT(DifferentPixels(both, Shot(), 60), 40) << "the far box's shadow and body";
  int shadedFar = 0;
  Image without = Shot();
  const int farRow = both.height - 1 - static_cast<int>(cam->WorldToScreenPoint({0, 0, 45}).y);
  for (int y = farRow - 2; y <= farRow + 2; ++y)
    for (int x = 0; x < static_cast<int>(cam->WorldToScreenPoint({4, 0, 45}).x); ++x)
      if (Sum(PixelAt(without, x, y)) - Sum(PixelAt(both, x, y)) > 60) ++shadedFar;
  EXPECT_GT(shadedFar, 10) << "ground left of the far box lies in its shadow";
}

// The wide map is drawn every other frame; in between, the one of the frame before serves
// with the fit it was drawn for, so a moving camera sees the far shadows where a fresh map
// puts them. A camera cut draws both maps at once.
TEST_F(GlLook, TheWideShadowMapServesTwoFramesWithoutMovingTheFarShadows) {
  Camera* cam = MakeShadowStreet().camera;
  auto toFreshFrame = [&] {
    for (int i = 0; i < 3 && LastFrameStats().shadowMapsDrawn != 2; ++i) Frames(1);
    ASSERT_EQ(LastFrameStats().shadowMapsDrawn, 2);
    ASSERT_EQ(LastFrameStats().shadowMapsReused, 0);
  };
  Frames(1);
  toFreshFrame();
  const Image before = Shot();
  // A car's frame of travel, sideways so the far shadow lands on other pixels.
  cam->transform().SetPosition({0.5f, 2.5f, -5.6f});
  Frames(1);
  EXPECT_EQ(LastFrameStats().shadowMapsDrawn, 1) << "the sharp map only";
  EXPECT_EQ(LastFrameStats().shadowMapsReused, 1);
  const Image reused = Shot("shadow_wide_reused.png");
  Frames(1);
  EXPECT_EQ(LastFrameStats().shadowMapsDrawn, 2);
  const Image fresh = Shot();
  const int area = fresh.width * fresh.height;
  EXPECT_GT(DifferentPixels(before, fresh, 30), area / 100) << "the view has moved";
  EXPECT_LE(DifferentPixels(reused, fresh, 30), area / 1000) << "the kept map puts the shadows where a new one does";

  toFreshFrame();
  cam->transform().SetPosition({80, 2.5f, 40});
  Frames(1);
  EXPECT_EQ(LastFrameStats().shadowMapsDrawn, 2) << "a cut leaves nothing to reuse";
}

TEST_F(GlLook, SkyBelowTheHorizonMeetsFoggedGroundWithoutASeam) {
  RenderSettings& rs = RenderSettings::Current();
  rs.sky.sunGlow = 0;
  rs.sky.sunDiscDegrees = 0;
  rs.sky.cloudCover = 0;
  Camera* cam = MakeCamera({0, 2, 0}, {12, 0, 0});  // the horizon runs across the upper part
  cam->farClipPlane = 900;
  const int horizonRow = static_cast<int>(cam->WorldToScreenPoint({0, 2, 800}).y);
  const int horizonFromTop = kGlHeight - 1 - horizonRow;
  ASSERT_GT(horizonFromTop, 20);
  ASSERT_LT(horizonFromTop, kGlHeight - 40);
  const Rgb horizon{static_cast<int>(rs.sky.horizon.r * 255), static_cast<int>(rs.sky.horizon.g * 255),
                    static_cast<int>(rs.sky.horizon.b * 255)};

  // Past the world's edge: the sky straight below is a lighter band, never a dark underside.
  Frames(1);
  Image empty = Shot("sky_underside.png");
  for (int y = horizonFromTop + 4; y < kGlHeight; y += 8)
    EXPECT_GT(Sum(PixelAt(empty, kGlWidth / 2, y)), Sum(horizon) * 3 / 4) << "row " << y;

  // A large dark ground: fogged, it fades into the horizon band just below the skyline;
  // without fog it shows its own colour there, a hard line against the sky.
  MakeMesh("Ground", MeshBuilders::Plane(1600, 1600), std::make_shared<Material>(ShaderKind::Lit, Color(0.2f, 0.25f, 0.15f)),
           {0, 0, 0});
  auto seam = [&]() {
    Frames(1);
    Image img = Shot();
    const Rgb above = PixelAt(img, kGlWidth / 2, horizonFromTop - 3), below = PixelAt(img, kGlWidth / 2, horizonFromTop + 2);
    return std::abs(Sum(above) - Sum(below));
  };
  rs.fog = true;
  rs.fogStartDistance = 10;
  rs.fogEndDistance = 100;  // the ground two rows below the skyline lies beyond it
  EXPECT_LT(seam(), 40) << "fogged far ground meets the sky";
  rs.fog = false;
  EXPECT_GT(seam(), 150) << "without fog the same ground shows a line";
}

TEST_F(GlLook, CloudsCoverOnlyTheSkyAndTheSunShowsItsDisc) {
  RenderSettings& rs = RenderSettings::Current();
  rs.sky.sunGlow = 0;
  MakeCamera({0, 2, 0}, {-25, 0, 0});  // looking up, the horizon low in the view
  rs.sky.cloudCover = 0;
  Frames(1);
  Image clear = Shot();
  rs.sky.cloudCover = 1;
  Frames(1);
  Image overcast = Shot("sky_overcast.png");
  const int area = kGlWidth * kGlHeight;
  EXPECT_GT(DifferentPixels(clear, overcast, 30, 0, kGlHeight / 2), area / 6) << "clouds fill the upper sky";

  // The sun's disc, looked at straight on, is near white; with no disc it is sky blue.
  rs.sky.cloudCover = 0;
  GameObject* sunObject = GameObject::Create("Directional light");
  sunObject->AddComponent<Light>();
  sunObject->transform().SetEulerAngles({25, 180, 0});  // shines towards the camera from 25° up
  Frames(1);
  Image withDisc = Shot("sun_disc.png");
  rs.sky.sunDiscDegrees = 0;
  Frames(1);
  Image noDisc = Shot();
  const Rgb centre = PixelAt(withDisc, kGlWidth / 2, kGlHeight / 2);
  EXPECT_GT(Sum(centre), 720);
  EXPECT_LT(Sum(PixelAt(noDisc, kGlWidth / 2, kGlHeight / 2)), Sum(centre) - 60);
}

TEST_F(GlLook, SpeedLinesStreakTheEdgesAndSpareTheCentre) {
  MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor);
  MakeMesh("Wall", MeshBuilders::Quad(40, 40), std::make_shared<Material>(ShaderKind::Unlit, Color(0.2f, 0.3f, 0.4f)),
           {0, 0, 10});
  Frames(1);
  Image plain = Shot();
  GameObject* overlay = GameObject::Create("Speed lines");
  SpeedLines* lines = overlay->AddComponent<SpeedLines>();
  Frames(1);
  EXPECT_EQ(DifferentPixels(plain, Shot(), 0), 0) << "intensity 0 draws nothing";
  lines->intensity = 1;
  Frames(1);
  Image streaked = Shot("speed_lines.png");
  EXPECT_GT(DifferentPixels(plain, streaked, 30), kGlWidth * kGlHeight / 40) << "streaks at the edges";
  int centreChanged = 0;
  for (int y = kGlHeight / 2 - 20; y < kGlHeight / 2 + 20; ++y)
    for (int x = kGlWidth / 2 - 30; x < kGlWidth / 2 + 30; ++x)
      if (Sum(PixelAt(streaked, x, y)) != Sum(PixelAt(plain, x, y))) ++centreChanged;
  EXPECT_EQ(centreChanged, 0) << "the middle of the view, where the car is, stays clear";
}

}  // namespace
}  // namespace cc::test
