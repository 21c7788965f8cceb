#include "platform/render/OpaqueArea.h"

#include <cstddef>

namespace cc {

OpaqueArea FindOpaqueArea(const uint8_t* rgba, int width, int height) {
  OpaqueArea area;
  if (!rgba || width <= 0 || height <= 0) return area;
  auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3]; };
  int x0 = width, y0 = height, x1 = 0, y1 = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (alpha(x, y) > 0) {
        if (x < x0) x0 = x;
        if (x + 1 > x1) x1 = x + 1;
        if (y < y0) y0 = y;
        y1 = y + 1;
      }
  if (x1 <= x0) return area;  // nothing shows
  area.x0 = x0, area.y0 = y0, area.x1 = x1, area.y1 = y1;

  // Grow a clear rectangle from the middle one side at a time, in turn, while the next row
  // or column along that side is clear: overlays are clear round their middle.
  const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  if (alpha(cx, cy) > 0) return area;
  int hx0 = cx, hy0 = cy, hx1 = cx + 1, hy1 = cy + 1;
  auto rowClear = [&](int y) {
    for (int x = hx0; x < hx1; ++x)
      if (alpha(x, y) > 0) return false;
    return true;
  };
  auto columnClear = [&](int x) {
    for (int y = hy0; y < hy1; ++y)
      if (alpha(x, y) > 0) return false;
    return true;
  };
  bool left = true, right = true, top = true, bottom = true;
  while (left || right || top || bottom) {
    if (left) left = hx0 > x0 && columnClear(hx0 - 1) && (--hx0, true);
    if (right) right = hx1 < x1 && columnClear(hx1) && (++hx1, true);
    if (top) top = hy0 > y0 && rowClear(hy0 - 1) && (--hy0, true);
    if (bottom) bottom = hy1 < y1 && rowClear(hy1) && (++hy1, true);
  }
  area.holeX0 = hx0, area.holeY0 = hy0, area.holeX1 = hx1, area.holeY1 = hy1;
  return area;
}

}  // namespace cc
