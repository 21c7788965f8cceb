// What a view leaves out before drawing: boxes wholly in complete fog, boxes smaller than a
// pixel or two, and which of a fine shape and its coarse stand-in draws at a distance, with
// the detail level held round a switch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/render/DrawDistance.h"

namespace cc {
namespace {

// A camera at the origin with fog complete at 400 m, 720 pixels high with a 60° field of
// view (about 623 pixels a metre at one metre).
DrawDistanceView View() {
  DrawDistanceView v;
  v.eye = {0, 0, 0};
  v.fogEnd = 400;
  v.pixelsPerMetre = 720 / (2 * std::tan(30 * kDeg2Rad));
  v.minPixels = 1.5f;
  return v;
}

TEST(DrawDistance, BoxesWhollyInFogOrBelowAPixelAreLeftOut) {
  struct Case {
    const char* what;
    Vec3 centre, size;
    float fogEnd, pixelsPerMetre;
    bool drawn;
  } cases[] = {
      {"a house well inside the fog", {0, 0, 200}, {10, 8, 10}, 400, -1, true},
      // The nearest face is what counts: a box reaching back past the fog's end still shows.
      {"a long shed whose near end is inside", {0, 0, 420}, {10, 8, 50}, 400, -1, true},
      {"a box whose near face is at the fog's end", {0, 0, 405}, {10, 8, 10}, 400, -1, false},
      {"a box just short of the fog's end", {0, 0, 404.9f}, {10, 8, 10}, 400, -1, true},
      {"the same box with no fog", {0, 0, 405}, {10, 8, 10}, 0, -1, true},
      {"the eye inside a huge far box", {0, 0, 0}, {2000, 2000, 2000}, 400, -1, true},
      // 0.1 m across (0.17 m sphere) is about 1.5 px at 70 m.
      {"a bolt at 30 m", {0, 0, 30}, {0.1f, 0.1f, 0.1f}, 400, -1, true},
      {"a bolt at 120 m", {0, 0, 120}, {0.1f, 0.1f, 0.1f}, 400, -1, false},
      {"a bolt at 120 m in an orthographic view", {0, 0, 120}, {0.1f, 0.1f, 0.1f}, 400, 0, true},
      // A thin tall post is judged by its sphere, so it is not lost while its length shows.
      {"a lamp post at 300 m", {0, 3.5f, 300}, {0.16f, 7, 0.16f}, 400, -1, true},
      {"a flat plate seen edge on", {0, 0, 50}, {4, 0, 4}, 400, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawDistanceView view = View();
    view.fogEnd = c.fogEnd;
    if (c.pixelsPerMetre >= 0) view.pixelsPerMetre = c.pixelsPerMetre;
    EXPECT_EQ(WorthDrawing(Bounds(c.centre, c.size), view), c.drawn);
  }
  EXPECT_FLOAT_EQ(NearestDistance(Bounds({0, 0, 20}, {4, 4, 4}), {0, 0, 0}), 18);
  EXPECT_FLOAT_EQ(NearestDistance(Bounds({0, 0, 0}, {4, 4, 4}), {1, 1, 1}), 0);
}

TEST(DrawDistance, AFineShapeAndItsStandInNeverBothDrawNorBothMiss) {
  // The fine trees are drawn up to 170 m and the coarse ones from there; a prop alone stops
  // at 220 m.
  const float switchAt = 170;
  for (float d : {0.0f, 100.0f, 169.99f, 170.0f, 170.01f, 399.0f, 5000.0f}) {
    SCOPED_TRACE(d);
    const bool fine = InDrawBand(d, 0, switchAt), coarse = InDrawBand(d, switchAt, 0);
    EXPECT_NE(fine, coarse);
    EXPECT_EQ(fine, d < switchAt);
  }
  EXPECT_TRUE(InDrawBand(219, 0, 220));
  EXPECT_FALSE(InDrawBand(220, 0, 220));
  EXPECT_TRUE(InDrawBand(1e6f, 0, 0)) << "no limit draws at any distance";
}

TEST(DrawDistance, DetailLevelsSwitchByDistanceAndHoldNearASwitch) {
  const std::array<float, 2> switches = {45, 130};
  struct Case {
    const char* what;
    float distance;
    int previous;
    float hysteresis;
    int level;
  } cases[] = {
      {"first frame near", 10, -1, 5, 0},
      {"first frame past the first switch", 50, -1, 5, 1},
      {"first frame past the last switch", 500, -1, 5, 2},
      {"exactly at a switch goes coarser", 45, -1, 5, 1},
      {"fine kept just past the switch", 48, 0, 5, 0},
      {"fine given up past the band", 50.5f, 0, 5, 1},
      {"coarse kept just inside the switch", 41, 1, 5, 1},
      {"coarse given up inside the band", 39.5f, 1, 5, 0},
      {"a jump across both switches", 300, 0, 5, 2},
      {"a jump back from the far end", 5, 2, 5, 0},
      {"middle level held at its far edge", 134, 1, 5, 1},
      {"no band: the switch is exact", 46, 0, 0, 1},
      {"a negative band acts as none", 46, 0, -3, 1},
      {"a level from a longer list is ignored", 10, 7, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseDetail(c.distance, switches, c.previous, c.hysteresis), c.level);
  }
  EXPECT_EQ(ChooseDetail(1000, std::span<const float>(), 0, 5), 0) << "a mesh with no stand-ins stays itself";

  // Walking out and back across the first switch: the change happens once each way, at the
  // edges of the band, never back and forth.
  int level = -1, changes = 0;
  for (int step = 0; step <= 200; ++step) {
    const float d = step <= 100 ? 30 + 0.3f * step : 60 - 0.3f * (step - 100);
    const int next = ChooseDetail(d, switches, level, 4.5f);
    if (level >= 0 && next != level) ++changes;
    level = next;
  }
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace cc
