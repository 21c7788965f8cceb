// The GL backend drawing real frames: shadows and quality, camera order, shading kinds,
// mesh uploads, render targets, blur, particles, reflections, screenshots, the window and
// moving bodies drawn between physics steps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "GlFixture.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Cubemap.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RadialBlur.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiFactory.h"

namespace cc::test {
namespace {

// Attaches a filter holding the mesh and a renderer holding the material. Both come in as shared
// pointers, so one material can serve several objects, as the sign and the crate do in the picture
// test.
GameObject* MakeMesh(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vec3 pos,
                     Vec3 euler = {0, 0, 0}) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshFilter>(std::move(mesh));
  go->AddComponent<MeshRenderer>(std::move(mat));
  go->transform().SetPositionAndRotation(pos, Euler(euler));
  return go;
}

// The clear mode defaults to the skybox, so tests that compare against an exact background pass
// SolidColor, with black as the default colour.
Camera* MakeCamera(const std::string& name, Vec3 pos, Vec3 lookAt, CameraClearFlags clear = CameraClearFlags::Skybox,
                   Color background = Color::Black()) {
  GameObject* go = GameObject::Create(name);
  Camera* cam = go->AddComponent<Camera>();
  cam->clearFlags = clear;
  cam->backgroundColor = background;
  go->transform().SetPosition(pos);
  // Must follow SetPosition, because the direction to the target is worked out from where the
  // camera stands.
  go->transform().LookAt(lookAt);
  return cam;
}

// Leaves the light's type at its default; the object's name has no effect on that. The one test
// that needs a point light sets the type itself.
Light* MakeSun(Vec3 euler, LightShadows shadows) {
  GameObject* go = GameObject::Create("Directional light");
  Light* l = go->AddComponent<Light>();
  l->shadows = shadows;
  go->transform().SetEulerAngles(euler);
  return l;
}

// Blacks out both ambient colours in the shared render settings, so a lit surface that no light or
// reflection reaches reads as 0, 0, 0.
void NoAmbient() {
  RenderSettings::Current().ambientSky = Color::Black();
  RenderSettings::Current().ambientGround = Color::Black();
}

// Runs from 0 for black to 765 for white, so the thresholds in the pixel counters below are spread
// over three channels: 60 is an average of 20 per channel.
int Sum(const Rgb& c) { return c.r + c.g + c.b; }

/// Pixels where `a` is darker than `b` by more than `by` (sum of channels).
int DarkerPixels(const Image& a, const Image& b, int by) {
  // The difference is signed, so pixels where `a` is brighter never count. With `by` at 60, sums
  // of 300 in `b` and 230 in `a` count, while 300 and 240 do not. The loops use the size of `a`,
  // so `b` must be at least as large.
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (Sum(PixelAt(b, x, y)) - Sum(PixelAt(a, x, y)) > by) ++n;
  return n;
}

// Counts changes in both directions, but compares channel sums only: pure red and pure blue both
// add up to 255 and count as equal.
int DifferentPixels(const Image& a, const Image& b, int by) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (std::abs(Sum(PixelAt(b, x, y)) - Sum(PixelAt(a, x, y))) > by) ++n;
  return n;
}

// Each channel has to be within the tolerance on its own, limits included. An expected 128 with a
// tolerance of 10 accepts 118 to 138.
bool Near(const Rgb& c, int r, int g, int b, int tol = 6) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

/// Width and height from a PNG file's header, or {0, 0}.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  // A missing file or one shorter than 24 bytes fails the read; otherwise the letters after the
  // first signature byte must match.
  if (!in.read(reinterpret_cast<char*>(h), 24) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  // PNG stores numbers with the highest byte first. Width starts at byte 16 and height at byte 20,
  // after the 8-byte signature and the first chunk's length and type. The bytes 0, 0, 7, 128 give
  // 7 * 256 + 128 = 1920.
  auto be = [&](int i) { return (h[i] << 24) | (h[i + 1] << 16) | (h[i + 2] << 8) | h[i + 3]; };
  return {be(16), be(20)};
}

using GlRender = GlFixture;

TEST_F(GlRender, ShadowsFollowQualityAndTheSunsSetting) {
  MakeCamera("Main Camera", {0, 8, -10}, {0, 0, 2});
  Light* sun = MakeSun({50, 160, 0}, LightShadows::Soft);  // shines towards the camera
  RenderSettings::Current().defaultReflectionMode = ReflectionMode::Custom;  // reflections off at every level
  MakeMesh("Ground", MeshBuilders::Plane(60, 60), std::make_shared<Material>(ShaderKind::Lit, Color(0.7f, 0.7f, 0.7f)),
           {0, 0, 0});
  MakeMesh("Tower", MeshBuilders::Box({2, 5, 2}), std::make_shared<Material>(ShaderKind::Lit, Color(0.3f, 0.4f, 0.9f)),
           {0, 2.5f, 2});
  // Changes only the quality level and the sun's shadow mode between pictures, so a difference
  // between two of them comes from those settings.
  auto render = [&](int quality, LightShadows shadows) {
    SetQualityLevel(quality);
    sun->shadows = shadows;
    Frames(2);
    return Shot();
  };
  Image soft = render(2, LightShadows::Soft);
  Image hard = render(2, LightShadows::Hard);
  Image none = render(2, LightShadows::None);
  // Asks for soft shadows at the lowest quality. The picture has to match the one without shadows,
  // which shows that quality overrules the light's own setting.
  Image low = render(0, LightShadows::Soft);
  EXPECT_TRUE(WritePng(soft, OutputPath("shadow_soft.png")));
  // The limit of area / 50 is two percent of the picture; at 320 by 180 that is 1152 pixels.
  const int area = soft.width * soft.height;
  EXPECT_GT(DarkerPixels(soft, none, 60), area / 50) << "a shadow falls on the ground";
  EXPECT_GT(DarkerPixels(hard, none, 60), area / 50);
  EXPECT_EQ(DifferentPixels(low, none, 3), 0) << "quality 0 draws no shadows";
  EXPECT_GT(DifferentPixels(soft, hard, 3), 0) << "soft edges differ from hard ones";
  EXPECT_GT(LastFrameStats().drawCalls, 0);
}

TEST_F(GlRender, CamerasDrawInDepthOrderIntoTheirRectangles) {
  // Both cameras stand in the same place with nothing to look at, so each one leaves just its
  // clear colour, and the colour of a pixel tells which camera drew there last.
  Camera* red = MakeCamera("Red", {0, 0, 0}, {0, 0, 1}, CameraClearFlags::SolidColor, Color::Red());
  Camera* blue = MakeCamera("Blue", {0, 0, 0}, {0, 0, 1}, CameraClearFlags::SolidColor, Color::Blue());
  // The rectangle is in fractions of the screen and covers the right half. The samples at a
  // quarter and three quarters of the width lie well inside each half.
  blue->rect = {0.5f, 0, 0.5f, 1};
  red->depth = 0;
  blue->depth = 1;
  Frames(1);
  Image img = Shot();
  EXPECT_TRUE(Near(PixelAt(img, img.width / 4, img.height / 2), 255, 0, 0));
  EXPECT_TRUE(Near(PixelAt(img, img.width * 3 / 4, img.height / 2), 0, 0, 255));
  blue->depth = -1;  // now the full red view draws last, over it
  Frames(1);
  img = Shot();
  EXPECT_TRUE(Near(PixelAt(img, img.width * 3 / 4, img.height / 2), 255, 0, 0));
}

TEST_F(GlRender, ShadingKinds) {
  NoAmbient();
  RenderSettings::Current().sky.sunGlow = 0;
  MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor);
  auto lit = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  auto unlit = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0));
  // The base colour is black, so the green that is expected can come only from the emission
  // colour.
  auto glow = std::make_shared<Material>(ShaderKind::Emissive, Color::Black());
  glow->SetColor("_EmissionColor", Color(0, 1, 0, 1));
  // An alpha of 0.5 over the black background halves a full blue of 255 to about 128, the value
  // checked below.
  auto glass = std::make_shared<Material>(ShaderKind::Transparent, Color(0, 0, 1, 0.5f));
  glass->SetColor("_EmissionColor", Color(0, 0, 1, 1));
  // The four quads are 1.5 wide and 1.6 apart, which leaves gaps of 0.1 and keeps the transparent
  // one over plain background.
  MakeMesh("Lit", MeshBuilders::Quad(1.5f, 1.5f), lit, {-2.4f, 0, 0});
  MakeMesh("Unlit", MeshBuilders::Quad(1.5f, 1.5f), unlit, {-0.8f, 0, 0});
  MakeMesh("Glow", MeshBuilders::Quad(1.5f, 1.5f), glow, {0.8f, 0, 0});
  MakeMesh("Glass", MeshBuilders::Quad(1.5f, 1.5f), glass, {2.4f, 0, 0});
  Frames(1);
  Image img = Shot("shading_kinds.png");
  // Screen points count y from the bottom while image rows count from the top, hence the flip: in
  // 180 rows, y = 90 becomes row 89. The lambda holds `img` by reference, so after the second shot
  // it reads the new picture.
  auto at = [&](float worldX) {
    Vec3 s = Camera::allCameras()[0]->WorldToScreenPoint({worldX, 0, 0});
    return PixelAt(img, static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
  };
  EXPECT_TRUE(Near(at(-2.4f), 0, 0, 0)) << "lit, with no light at all, is black";
  EXPECT_TRUE(Near(at(-0.8f), 255, 0, 0)) << "unlit shows its colour";
  EXPECT_TRUE(Near(at(0.8f), 0, 255, 0)) << "emissive glows";
  EXPECT_TRUE(Near(at(2.4f), 0, 0, 128, 10)) << "transparent blends half over black";

  // A light makes the lit quad bright, leaves the others as they were.
  GameObject* lamp = GameObject::Create("Lamp");
  Light* point = lamp->AddComponent<Light>();
  point->type = LightType::Point;
  // The range also reaches the unlit quad, about 2.6 units from the lamp, so its unchanged red
  // shows that it ignores light and not merely that it is out of reach.
  point->range = 20;
  lamp->transform().SetPosition({-2.4f, 0, -2});
  Frames(1);
  img = Shot();
  EXPECT_GT(Sum(at(-2.4f)), 150);
  EXPECT_TRUE(Near(at(-0.8f), 255, 0, 0));
}

TEST_F(GlRender, AMovingBodyIsDrawnFurtherOnInEveryFrame) {
  MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor);
  GameObject* card = MakeMesh("Card", MeshBuilders::Quad(1, 1), std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0)),
                              {-1.5f, 0, 0});
  card->AddComponent<BoxCollider>()->SetSize({1, 1, 0.1f});
  auto* body = card->AddComponent<Rigidbody>();
  // Without gravity the card moves sideways only and stays in view for the whole test.
  body->SetUseGravity(false);
  body->SetVelocity({6, 0, 0});  // about 3 pixels a frame here
  // Averages the x of all clearly red pixels, which gives the card's position to a fraction of a
  // pixel. It returns -1 when the card is not visible.
  auto centreX = [](const Image& img) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (PixelAt(img, x, y).r > 128) sum += x, ++n;
    return n > 0 ? sum / n : -1.0;
  };
  Frames(3);
  double last = centreX(Shot());
  // Rules out the -1 of an empty picture, which would make the first step look like a huge
  // movement.
  ASSERT_GT(last, 0);
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    const double x = centreX(Shot());
    // Drawn only at whole physics steps, every sixth frame would show no motion.
    EXPECT_GT(x - last, 1.5) << "frame " << i;
    last = x;
  }
}

TEST_F(GlRender, EditedMeshIsUploadedWhenMarkedDirty) {
  MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor);
  GameObject* go = MakeMesh("Panel", MeshBuilders::Quad(2, 2), std::make_shared<Material>(ShaderKind::Unlit), {0, 0, 0});
  // This is the mesh that the filter draws from, so editing its arrays changes the source data
  // directly, while the uploaded copy stays as it was until MarkDirty.
  Mesh* mesh = go->GetComponent<MeshFilter>()->mesh();
  Frames(1);
  Image before = Shot();
  const int cx = before.width / 2, cy = before.height / 2;
  ASSERT_TRUE(Near(PixelAt(before, cx, cy), 255, 255, 255));
  // The quad spans x from -1 to 1 and afterwards from 2 to 4, so the centre pixel turns black once
  // the new vertices are uploaded.
  for (Vec3& v : mesh->vertices) v.x += 3;  // slide the panel off the centre
  Frames(1);
  EXPECT_TRUE(Near(PixelAt(Shot(), cx, cy), 255, 255, 255)) << "not uploaded until marked";
  mesh->MarkDirty();
  Frames(1);
  EXPECT_TRUE(Near(PixelAt(Shot(), cx, cy), 0, 0, 0));
  // Growing the mesh (more vertices than the buffer had) also uploads.
  auto bigger = MeshBuilders::Box({1, 1, 1}, {3, 3, 3});
  // The four arrays are replaced together before marking: normals and texture coordinates go with
  // the vertices one to one, and triangles index into them. A frame drawn with only some of them
  // swapped would mix two meshes.
  mesh->vertices = bigger->vertices;
  mesh->normals = bigger->normals;
  mesh->uv = bigger->uv;
  mesh->triangles = bigger->triangles;
  mesh->MarkDirty();
  Frames(1);
  EXPECT_TRUE(Near(PixelAt(Shot(), cx, cy), 255, 255, 255));
}

TEST_F(GlRender, PicturesReadTheRightWayRoundOnMeshesAndInTheUi) {
  // Rows top to bottom: red, green / blue, white.
  auto picture = std::make_shared<Texture2D>(2, 2);
  // Point filtering keeps the four colours as hard quadrants instead of blending them across the
  // surface.
  picture->filterMode = FilterMode::Point;
  picture->SetPixel(0, 0, Color::Red());
  picture->SetPixel(1, 0, Color::Green());
  picture->SetPixel(0, 1, Color::Blue());
  picture->SetPixel(1, 1, Color::White());
  // Registers the texture under a name, which is how the UI sprite further down finds the same
  // picture.
  Resources::RegisterAsset("test quadrants", picture);
  auto mat = std::make_shared<Material>(ShaderKind::Unlit);
  mat->mainTexture = picture;
  Camera* cam = MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor);
  MakeMesh("Sign", MeshBuilders::Quad(2, 2), mat, {-1.5f, 0, 0});
  // The box is 2 deep and centred at z = 1, so its front face lies at z = 0, in the plane of the
  // quad, and the same sample points serve both.
  MakeMesh("Crate", MeshBuilders::Box({2, 2, 2}), mat, {1.5f, 0, 1});  // its -z face looks at the camera
  Frames(1);
  Image img = Shot();
  // Converts a world point to a pixel, flipping y because image rows start at the top.
  auto at = [&](Vec3 world) {
    Vec3 p = cam->WorldToScreenPoint(world);
    return PixelAt(img, static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
  };
  // Each quadrant is 1 unit wide, so an offset of 0.5 from the centre lands in the middle of a
  // colour.
  for (float cx : {-1.5f, 1.5f}) {
    SCOPED_TRACE(cx < 0 ? "quad" : "box face");
    EXPECT_TRUE(Near(at({cx - 0.5f, 0.5f, 0}), 255, 0, 0)) << "top left";
    EXPECT_TRUE(Near(at({cx + 0.5f, 0.5f, 0}), 0, 255, 0)) << "top right";
    EXPECT_TRUE(Near(at({cx - 0.5f, -0.5f, 0}), 0, 0, 255)) << "bottom left";
    EXPECT_TRUE(Near(at({cx + 0.5f, -0.5f, 0}), 255, 255, 255)) << "bottom right";
  }
  ui::Canvas* canvas = ui::CreateCanvas("Canvas");
  // Keeps one canvas unit equal to one pixel, so the pixel offsets used below hold at any window
  // size.
  canvas->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
  ui::CreateImage("Icon", &canvas->transform(), {40, 40}, {0, 60}, ui::Sprite("test quadrants"));
  Frames(1);
  img = Shot();
  // The icon is placed 60 units up, which is 60 rows fewer from the top. It is 40 wide with
  // quadrants of 20, so an offset of 10 hits the middle of one.
  const int x = img.width / 2, yTop = img.height / 2 - 60;  // the icon's centre, in rows from the top
  EXPECT_TRUE(Near(PixelAt(img, x - 10, yTop - 10), 255, 0, 0)) << "UI top left";
  EXPECT_TRUE(Near(PixelAt(img, x + 10, yTop + 10), 255, 255, 255)) << "UI bottom right";
}

TEST_F(GlRender, BrokenMeshIsSkippedWithAReason) {
  MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor);
  GameObject* go = MakeMesh("Broken", MeshBuilders::Quad(2, 2), std::make_shared<Material>(ShaderKind::Unlit), {0, 0, 0});
  // Points one corner at vertex 1000, far beyond the few that a quad has.
  go->GetComponent<MeshFilter>()->mesh()->triangles[1] = 1000;
  // Capturing starts before the first frame, since the message is expected once only. The second
  // frame is there to show that it is not repeated.
  Log::Capture capture;
  Frames(2);
  EXPECT_EQ(capture.Count(LogLevel::Error, "Mesh not drawn"), 1) << "said once, not every frame";
  Image img = Shot();
  EXPECT_TRUE(Near(PixelAt(img, img.width / 2, img.height / 2), 0, 0, 0));
}

TEST_F(GlRender, RenderTargetCameraFeedsAUiImage) {
  MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor);
  // The scene holds no meshes, so this camera's picture is nothing but its green clear colour.
  Camera* minimap = MakeCamera("Minimap", {0, 50, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, Color::Green());
  // With a target texture the camera no longer draws to the screen. The black pixel near the
  // corner checks this: green may appear only inside the UI image.
  minimap->targetTexture = std::make_shared<RenderTexture>(64, 64);
  Resources::RegisterAsset("test minimap", minimap->targetTexture);
  ui::Canvas* canvas = ui::CreateCanvas("Canvas");
  ui::CreateImage("Map", &canvas->transform(), {200, 200}, {0, 0}, ui::Sprite("test minimap"));
  // A single frame is enough, so the minimap has to be rendered before the UI that shows it is
  // drawn.
  Frames(1);
  Image img = Shot();
  EXPECT_TRUE(Near(PixelAt(img, img.width / 2, img.height / 2), 0, 255, 0));
  EXPECT_TRUE(Near(PixelAt(img, 2, 2), 0, 0, 0));
}

TEST_F(GlRender, RadialBlurSmearsTheEdgesAndSparesTheCentre) {
  Camera* cam = MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor);
  // Across the 12-unit quad each cell is 0.375 units wide, a fine, high-contrast pattern in which
  // even a small smear changes many pixels.
  auto checker = std::make_shared<Texture2D>(32, 32);
  checker->filterMode = FilterMode::Point;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) checker->SetPixel(x, y, ((x + y) & 1) ? Color::White() : Color::Black());
  auto mat = std::make_shared<Material>(ShaderKind::Unlit);
  mat->mainTexture = checker;
  MakeMesh("Checker", MeshBuilders::Quad(12, 12), mat, {0, 0, 0});
  RadialBlur* blur = cam->gameObject().AddComponent<RadialBlur>();
  // This shot is taken before the intensity is set and serves as the sharp reference.
  Frames(1);
  Image sharp = Shot();
  blur->intensity = 0.12f;
  Frames(1);
  Image smeared = Shot("radial_blur.png");
  const int w = sharp.width, h = sharp.height;
  // Counts clearly changed pixels in a rectangle whose right and bottom limits are excluded.
  auto changedIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (std::abs(Sum(PixelAt(sharp, x, y)) - Sum(PixelAt(smeared, x, y))) > 60) ++n;
    return n;
  };
  // At least a quarter of the corner block must change: at 320 by 180 the block is 53 by 30, so
  // more than 397 of its 1590 pixels.
  EXPECT_GT(changedIn(0, 0, w / 6, h / 6), (w / 6) * (h / 6) / 4) << "corners smear";
  EXPECT_EQ(changedIn(w / 2 - 2, h / 2 - 2, w / 2 + 2, h / 2 + 2), 0) << "the centre stays sharp";
}

TEST_F(GlRender, SparksShowWhilePlaying) {
  MakeCamera("Main Camera", {0, 0, -3}, {0, 0, 0}, CameraClearFlags::SolidColor);
  GameObject* go = GameObject::Create("Sparks");
  auto* sparks = go->AddComponent<ParticleSystem>(ParticleSystem::Sparks());
  // A frame with the component present but not yet played, to show that it emits nothing by
  // itself.
  Frames(1);
  auto bright = [&] {
    Image img = Shot();
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (PixelAt(img, x, y).r > 120) ++n;
    return n;
  };
  EXPECT_EQ(bright(), 0);
  // The sparks are aimed mostly along y, so -z is given as the up direction; an up vector parallel
  // to the aim would leave the rotation undefined.
  sparks->PlayAt({0, 0, 0}, LookRotation({0, 1, 0.2f}, {0, 0, -1}));
  Frames(2);
  EXPECT_GT(bright(), 20);
  EXPECT_GT(LastFrameStats().particles, 0);
  // Enough frames for the last spark to die, so the picture has to be fully dark again.
  Frames(60);
  EXPECT_EQ(bright(), 0);
}

TEST_F(GlRender, ParticlesSinkIntoTheFogLikeTheWorld) {
  // A large dot of opaque red held still in front of a black background, near the camera
  // or far in the fog: blended smoke takes the fog's colour, added light fades away.
  RenderSettings& rs = RenderSettings::Current();
  rs.fog = true;
  // Makes the fixed fog colour count. Multiplied by 255 it gives about 128, 153 and 179, the
  // values expected for the blended dot in full fog.
  rs.fogFollowsSky = false;
  rs.fogColor = Color(0.5f, 0.6f, 0.7f, 1);
  // Fog begins at 5 and is complete at 20, so the dots at 3 are untouched and those at 40 are
  // entirely fogged.
  rs.fogStartDistance = 5;
  rs.fogEndDistance = 20;
  Camera* cam = MakeCamera("Main Camera", {0, 0, 0}, {0, 0, 1}, CameraClearFlags::SolidColor);
  ParticleSettings still;
  // Equal minimum and maximum values take out the randomness, and a long life with no speed keeps
  // the dot in place while it is measured.
  still.lifetimeMin = still.lifetimeMax = 30;
  still.speedMin = still.speedMax = 0;
  still.startColor = still.endColor = Color(1, 0, 0, 1);
  // Blended particles end up in the fog colour, but added ones must end up black: adding
  // fog-coloured light would make distant sparks glow brighter than the fog.
  struct Case {
    const char* what;
    ParticleBlend blend;
    float distance;
    Rgb expected;
  } cases[] = {
      {"blended, near", ParticleBlend::Alpha, 3, {255, 0, 0}},
      {"blended, in full fog", ParticleBlend::Alpha, 40, {128, 153, 179}},
      {"added, near", ParticleBlend::Additive, 3, {255, 0, 0}},
      {"added, in full fog", ParticleBlend::Additive, 40, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    still.blend = c.blend;
    // Size over distance is 1 in each case, so the dot always covers the same part of the screen.
    still.sizeMin = still.sizeMax = c.distance;  // the same size on screen at each distance
    GameObject* go = GameObject::Create("Dot");
    go->transform().SetPosition({0, 0, c.distance});
    go->AddComponent<ParticleSystem>(still)->Emit(1);
    Frames(1);
    const Vec3 at = cam->WorldToScreenPoint({0, 0, c.distance});
    const Image img = Shot();
    const Rgb centre = PixelAt(img, static_cast<int>(at.x), img.height - 1 - static_cast<int>(at.y));
    EXPECT_TRUE(Near(centre, c.expected.r, c.expected.g, c.expected.b, 12))
        << centre.r << "," << centre.g << "," << centre.b;
    // The frame after Destroy lets the removal take effect, so that an old dot cannot cover the
    // next case's centre.
    Destroy(go);
    Frames(1);
  }
}

TEST_F(GlRender, ReflectionsFollowQualityAndTheCubemap) {
  NoAmbient();
  MakeCamera("Main Camera", {0, 0, -4}, {0, 0, 0}, CameraClearFlags::SolidColor);
  auto chrome = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  // Fully metallic and fully smooth, with no lights and no ambient, the ball can show nothing but
  // its reflection.
  chrome->SetFloat("_Metallic", 1);
  chrome->SetFloat("_Glossiness", 1);
  MakeMesh("Ball", MeshBuilders::Sphere(1, 32, 24), chrome, {0, 0, 0});
  auto red = std::make_shared<Cubemap>(4);
  // The same red in every direction makes the result independent of where the reflected ray
  // points.
  red->Fill([](const Vec3&) { return Color::Red(); });
  RenderSettings::Current().defaultReflectionMode = ReflectionMode::Custom;
  RenderSettings::Current().customReflection = red;
  // Runs a frame before reading the pixel, so a setting changed just before the call is already in
  // the picture.
  auto centre = [&] {
    Frames(1);
    Image img = Shot();
    return PixelAt(img, img.width / 2, img.height / 2);
  };
  EXPECT_TRUE(Near(centre(), 255, 0, 0, 12)) << "a mirror ball shows the red room";
  SetQualityLevel(0);
  EXPECT_TRUE(Near(centre(), 0, 0, 0, 12)) << "low quality reflects nothing";
  // Quality goes back up before the cubemap is removed; otherwise the black ball would prove
  // nothing about the missing cubemap.
  SetQualityLevel(2);
  RenderSettings::Current().customReflection = nullptr;
  EXPECT_TRUE(Near(centre(), 0, 0, 0, 12)) << "custom mode without a cubemap reflects nothing";
  // The camera itself clears to black, so this also shows that reflections take the sky from the
  // render settings and not from the camera's background.
  RenderSettings::Current().defaultReflectionMode = ReflectionMode::Skybox;
  EXPECT_GT(Sum(centre()), 100) << "the sky is reflected";
}

TEST_F(GlRender, ScreenshotsAndOffscreenRendersAreWrittenAtTheirSize) {
  Camera* cam = MakeCamera("Main Camera", {0, 2, -6}, {0, 0, 0});
  MakeMesh("Box", MeshBuilders::Box({1, 1, 1}), std::make_shared<Material>(), {0, 0, 0});
  const std::string shot = OutputPath("screenshot_test.png"), big = OutputPath("offscreen_test.png");
  // Removes files left by an earlier run, so that the sizes read below belong to pictures written
  // now.
  std::remove(shot.c_str());
  std::remove(big.c_str());
  {
    // Limited to this block, so the message about the missing frame stays apart from the capture
    // made later.
    Log::Capture capture;
    EXPECT_FALSE(SaveScreenshot(shot)) << "no frame yet";
    EXPECT_TRUE(capture.Contains("No frame"));
  }
  Frames(1);
  ASSERT_TRUE(SaveScreenshot(shot));
  // A screenshot takes the size of the screen, whereas the off-screen calls below use the size
  // they are given.
  EXPECT_EQ(PngSize(shot), std::make_pair(Screen::width(), Screen::height()));
  // Six times a 320×180 screen, as the screenshot tool asks for.
  ASSERT_TRUE(RenderToPng(*cam, 1920, 1080, big));
  EXPECT_EQ(PngSize(big), std::make_pair(1920, 1080));
  Image img;
  ASSERT_TRUE(RenderToImage(*cam, 64, 32, img));
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.rgba.size(), 64u * 32u * 4u);
  Log::Capture capture;
  // A width of 1048576 is beyond the allowed size, so the call has to fail and log the limit.
  EXPECT_FALSE(RenderToImage(*cam, 1 << 20, 16, img));
  EXPECT_TRUE(capture.Contains("allows up to"));
  EXPECT_FALSE(SaveScreenshot("/no/such/folder/shot.png"));
  Frames(1);  // the renderer carries on after an off-screen render
  EXPECT_TRUE(ReadLastFrame(img));
}

TEST_F(GlRender, WindowResizeReachesTheScreenSizeAndFullscreenToggles) {
  MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, CameraClearFlags::SolidColor, Color::Red());
  Frames(1);
  auto* system = engine->GetSystem<gl::GraphicsSystem>();
  ASSERT_NE(system, nullptr);
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 200, 100);
  // Collects the window's pending events into SDL's queue, so the resize is there when the next
  // frame runs.
  SDL_PumpEvents();
  Frames(1);
  EXPECT_EQ(Screen::width(), 200);
  EXPECT_EQ(Screen::height(), 100);
  Image img = Shot();
  EXPECT_EQ(img.width, 200);
  // The last pixel of the last row is red only if the drawing really covers the new size.
  EXPECT_TRUE(Near(PixelAt(img, 199, 99), 255, 0, 0));

  // Both key checks compare with this starting state, so they work whichever mode the window
  // opened in.
  const bool wasFullscreen = system->window().IsFullscreen();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&key);
  Frames(1);
  EXPECT_NE(system->window().IsFullscreen(), wasFullscreen) << "F11 switches fullscreen";
  // The same event is reused for the second key. SDL copied the first one into its queue, so
  // changing it here is harmless.
  key.key.keysym.sym = SDLK_RETURN;
  key.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&key);
  Frames(1);
  EXPECT_EQ(system->window().IsFullscreen(), wasFullscreen) << "Alt+Enter switches back";
  // Drops whatever the mode switches left in the queue, so no later test receives it.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// A picture larger than one render target is rendered in tiles: the stitched picture is
// the same as one render of that size (up to the shadows' per-tile fitting, which this
// scene keeps out by drawing without a sun).
TEST_F(GlRender, TiledRenderEqualsOneRender) {
  NoAmbient();
  Camera* cam = MakeCamera("Main Camera", {0, 2, -6}, {0, 0, 0}, CameraClearFlags::SolidColor, Color(0.1f, 0.2f, 0.3f, 1));
  auto red = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0, 1));
  auto green = std::make_shared<Material>(ShaderKind::Unlit, Color(0, 1, 0, 1));
  MakeMesh("Left", MeshBuilders::Box({1, 1, 1}), red, {-1.2f, 0, 0}, {0, 30, 0});
  MakeMesh("Right", MeshBuilders::Sphere(0.7f), green, {1.2f, 0.3f, 0});
  Frames(1);
  Image whole, tiled;
  ASSERT_TRUE(RenderToImage(*cam, 300, 170, whole));
  // With tiles of at most 64 pixels, this picture needs at least 5 columns and 3 rows, so there
  // are seams in both directions.
  ASSERT_TRUE(RenderToImageTiled(*cam, 300, 170, tiled, 64));
  // The sizes are checked first because the loop below indexes both pictures by the length of the
  // whole one.
  ASSERT_EQ(tiled.width, 300);
  ASSERT_EQ(tiled.height, 170);
  // Counts pixels, not channels: the break leaves a pixel after its first differing channel, and
  // alpha is not compared. The limit of 300 * 170 / 200 allows fewer than 255.
  int differing = 0;
  for (size_t i = 0; i < whole.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(whole.rgba[i + c]) - int(tiled.rgba[i + c])) > 8) {
        ++differing;
        break;
      }
  // Edges of triangles may round differently where tiles meet; the picture is the same.
  EXPECT_LT(differing, 300 * 170 / 200) << "pixels that differ";
  // A width of 1 is the full view. If a tile's narrower window stayed behind, later frames would
  // show only that piece of the scene.
  EXPECT_EQ(cam->projectionWindow.width, 1.0f) << "the camera is left as it was";
}

}  // namespace
}  // namespace cc::test
