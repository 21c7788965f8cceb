// Splitting a picture too large for one render target into tiles.
#include <gtest/gtest.h>

#include "platform/render/Graphics.h"

namespace cc {
namespace {

// Plans tiles for several picture sizes and side limits, then checks the tile count, each tile's
// size against the limit, and that the areas add up to the picture's.
TEST(RenderTiles, FewestTilesCoverThePictureExactly) {
  // With a limit of 64, 300 across needs 5 columns and 170 down needs 3 rows, hence 15 tiles.
  struct Case {
    int width, height, limit;
    size_t tiles;
  } cases[] = {{100, 50, 100, 1}, {101, 50, 100, 2}, {7680, 4320, 16384, 1}, {6480, 14040, 8192, 2}, {300, 170, 64, 15}};
  for (const Case& c : cases) {
    const auto tiles = PlanRenderTiles(c.width, c.height, c.limit);
    EXPECT_EQ(tiles.size(), c.tiles) << c.width << "x" << c.height;
    long area = 0;
    for (const RenderTile& t : tiles) {
      EXPECT_LE(t.width, c.limit);
      EXPECT_LE(t.height, c.limit);
      EXPECT_GE(t.x, 0);
      EXPECT_LE(t.x + t.width, c.width);
      EXPECT_LE(t.y + t.height, c.height);
      area += static_cast<long>(t.width) * t.height;
    }
    EXPECT_EQ(area, static_cast<long>(c.width) * c.height) << "no gaps, no overlaps";
  }
  EXPECT_TRUE(PlanRenderTiles(0, 10, 10).empty());
}

}  // namespace
}  // namespace cc
