// The surface pictures drawn in code and the shared materials built on them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/Surfaces.h"
#include "platform/render/SurfaceTextures.h"
#include "platform/render/Texture.h"

namespace cc {
namespace {

// Checks the generated surface pictures for seams, repeatable output and lane paint, then the
// materials that hand those pictures out. The picture tests reduce pixels to brightness with Luma;
// ColumnStep and RowStep average the brightness change between neighbouring columns or rows, and
// the tiling test compares the change at the wrap with the largest one inside. The material test
// compares the returned pointers to see what separate calls share. A new Surface value gets the
// tiling check only once it is listed in this array.
constexpr Surface kAllKinds[] = {Surface::Asphalt, Surface::Kerb,  Surface::Grass,    Surface::Dirt,   Surface::Concrete,
                                 Surface::Brick,   Surface::Metal, Surface::Wood,     Surface::Crate,  Surface::Tread,
                                 Surface::CarPaint, Surface::Carbon, Surface::Glass,  Surface::Chevron};

// The weights add up to 1, so channels in 0..1 give a brightness in 0..1: white gives 1 and pure
// green 0.59. The 0.01 and 0.6 limits in the tests are on this scale.
float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Mean brightness step between columns x and x+1 (wrapping), over every row.
float ColumnStep(const Texture2D& t, int x) {
  float sum = 0;
  // The modulo makes the first column the neighbour of the last: at width 128, x = 127 is compared
  // with column 0. One function can therefore measure both the inside steps and the wrap.
  for (int y = 0; y < t.height(); ++y) sum += std::fabs(Luma(t.GetPixel(x, y)) - Luma(t.GetPixel((x + 1) % t.width(), y)));
  return sum / t.height();
}
float RowStep(const Texture2D& t, int y) {
  float sum = 0;
  for (int x = 0; x < t.width(); ++x) sum += std::fabs(Luma(t.GetPixel(x, y)) - Luma(t.GetPixel(x, (y + 1) % t.height())));
  return sum / t.width();
}

// A picture repeated across a road must not show where one copy meets the next: the step
// across the wrap is no bigger than the largest step between neighbours inside it.
TEST(SurfaceTextures, EveryKindTilesWithoutASeamAndIsTheSameEachTime) {
  for (Surface kind : kAllKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto t = MakeSurfaceTexture(kind);
    ASSERT_EQ(t->width(), 128);
    EXPECT_EQ(t->wrapMode, WrapMode::Repeat);
    EXPECT_EQ(t->filterMode, FilterMode::Trilinear);
    EXPECT_GT(t->anisotropy, 1);
    float insideColumns = 0, insideRows = 0;
    // Stops one short of the width, because i = 127 would measure the wrap itself and put a seam
    // into the very limit it is checked against.
    for (int i = 0; i < t->width() - 1; ++i) insideColumns = std::max(insideColumns, ColumnStep(*t, i));
    for (int i = 0; i < t->height() - 1; ++i) insideRows = std::max(insideRows, RowStep(*t, i));
    EXPECT_LE(ColumnStep(*t, t->width() - 1), insideColumns + 0.01f) << "seam where the picture wraps left to right";
    EXPECT_LE(RowStep(*t, t->height() - 1), insideRows + 0.01f) << "seam where the picture wraps top to bottom";
    EXPECT_EQ(MakeSurfaceTexture(kind)->pixels, t->pixels) << "made the same way every launch";
  }
}

TEST(SurfaceTextures, AsphaltCarriesLaneLinesOnlyWhenAsked) {
  SurfaceTextureOptions marked;
  marked.laneMarkings = true;
  auto lines = MakeSurfaceTexture(Surface::Asphalt, marked);
  auto plain = MakeSurfaceTexture(Surface::Asphalt);
  const int n = lines->width();
  auto at = [&](const Texture2D& t, float u, float v) {
    // v counts in the opposite direction to the pixel rows, so v = 0.3 reads row 89 of 128, and u
    // = 0.04 reads column 5. Keep v above 0, since v = 0 would ask for row 128, one past the last.
    return Luma(t.GetPixel(static_cast<int>(u * n), static_cast<int>((1 - v) * n)));
  };
  struct Case {
    const char* where;
    float u, v;
    bool painted;
  } cases[] = {{"left edge line", 0.04f, 0.3f, true},   {"right edge line", 0.96f, 0.8f, true},
               {"centre dash", 0.5f, 0.25f, true},      {"gap between dashes", 0.5f, 0.75f, false},
               {"lane between the lines", 0.27f, 0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Comparing with the flag tests both directions: paint must be bright, and the gap and the
    // bare lane must stay dark.
    EXPECT_EQ(at(*lines, c.u, c.v) > 0.6f, c.painted);
    EXPECT_LT(at(*plain, c.u, c.v), 0.6f) << "plain asphalt has no paint";
  }
}

TEST(Surfaces, MaterialsAreSharedTexturedAndTiledAsAsked) {
  auto road = SurfaceMaterial(Surface::Asphalt);
  EXPECT_EQ(SurfaceMaterial(Surface::Asphalt), road) << "same kind and options: one material";
  ASSERT_TRUE(road->mainTexture);
  EXPECT_EQ(road->worldTileMetres, 0);

  SurfaceOptions tiled;
  tiled.tileMetres = 4;
  auto tiledRoad = SurfaceMaterial(Surface::Asphalt, tiled);
  EXPECT_NE(tiledRoad, road);
  EXPECT_EQ(tiledRoad->worldTileMetres, 4);
  EXPECT_NE(tiledRoad->mainTexture, road->mainTexture) << "world-laid asphalt goes without lane lines";

  SurfaceOptions red;
  red.tint = Color(1, 0, 0, 1);
  auto paint = SurfaceMaterial(Surface::CarPaint, red);
  EXPECT_EQ(paint->color(), Color(1, 0, 0, 1)) << "the tint is the paint's colour";
  EXPECT_GT(paint->metallic(), 0) << "paint mirrors the sky where reflections are drawn";
  // Brick keeps its picture when tiled, unlike asphalt above, where tiling also switches to the
  // picture without lines.
  EXPECT_EQ(SurfaceMaterial(Surface::Brick)->mainTexture, SurfaceMaterial(Surface::Brick, tiled)->mainTexture)
      << "one picture per kind, shared by its materials";

  auto glass = SurfaceMaterial(Surface::Glass);
  EXPECT_EQ(glass->shader, ShaderKind::Transparent);
  EXPECT_LT(glass->color().a, 1);
  SurfaceOptions negative;
  negative.tileMetres = -3;
  EXPECT_EQ(SurfaceMaterial(Surface::Grass, negative)->worldTileMetres, 0) << "a negative repeat means mesh coordinates";
}

}  // namespace
}  // namespace cc
