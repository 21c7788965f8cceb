// The part of a picture the UI draws: bounds of what shows, and the clear hole inside.
#include "platform/render/OpaqueArea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace cc::test {
namespace {

std::vector<uint8_t> Picture(int w, int h, const std::function<int(int, int)>& alphaAt) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgba[static_cast<size_t>((y * w + x) * 4 + 3)] = static_cast<uint8_t>(alphaAt(x, y));
  return rgba;
}

TEST(OpaqueArea, BoundsAndHoleOfTypicalPictures) {
  struct Case {
    const char* name;
    std::function<int(int, int)> alphaAt;  // 40 × 20 texels
    OpaqueArea expected;
  };
  const Case cases[] = {
      {"clear", [](int, int) { return 0; }, {}},
      {"solid", [](int, int) { return 255; }, {0, 0, 40, 20, 0, 0, 0, 0}},
      // Alpha 1 still shows: only exact 0 is left out.
      {"one faint texel", [](int x, int y) { return x == 30 && y == 4 ? 1 : 0; }, {30, 4, 31, 5, 0, 0, 0, 0}},
      {"frame two texels wide",
       [](int x, int y) { return x < 2 || y < 2 || x >= 38 || y >= 18 ? 200 : 0; },
       {0, 0, 40, 20, 2, 2, 38, 18}},
      // A clear ellipse: the hole stays inside it and reaches most of the largest square
      // inside it (x 10..30, y 5..15), and the corners show.
      {"clear ellipse",
       [](int x, int y) {
         const float u = (x + 0.5f) / 20 - 1, v = (y + 0.5f) / 10 - 1;
         return u * u + v * v < 0.5f ? 0 : 90;
       },
       {0, 0, 40, 20, 12, 5, 28, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> rgba = Picture(40, 20, c.alphaAt);
    const OpaqueArea a = FindOpaqueArea(rgba.data(), 40, 20);
    const OpaqueArea& e = c.expected;
    EXPECT_EQ(a.Empty(), e.Empty());
    if (!e.Empty()) {
      EXPECT_EQ(a.x0, e.x0);
      EXPECT_EQ(a.y0, e.y0);
      EXPECT_EQ(a.x1, e.x1);
      EXPECT_EQ(a.y1, e.y1);
    }
    EXPECT_EQ(a.HasHole(), e.HasHole());
    if (e.HasHole()) {
      // The hole holds only clear texels and reaches at least the expected size.
      for (int y = a.holeY0; y < a.holeY1; ++y)
        for (int x = a.holeX0; x < a.holeX1; ++x) ASSERT_EQ(c.alphaAt(x, y), 0) << x << "," << y;
      EXPECT_LE(a.holeX0, e.holeX0);
      EXPECT_LE(a.holeY0, e.holeY0);
      EXPECT_GE(a.holeX1, e.holeX1);
      EXPECT_GE(a.holeY1, e.holeY1);
    }
  }
}

TEST(OpaqueArea, NoPixelsGiveNothing) {
  EXPECT_TRUE(FindOpaqueArea(nullptr, 4, 4).Empty());
  const std::vector<uint8_t> one(4, 255);
  EXPECT_TRUE(FindOpaqueArea(one.data(), 0, 1).Empty());
}

}  // namespace
}  // namespace cc::test
