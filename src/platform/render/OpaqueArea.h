#pragma once
// Where a picture shows anything at all. The UI draws a picture only over this part, so a
// screen-sized overlay that is clear in the middle (the speed streaks) costs a blend of its
// frame rather than of every pixel of the screen.
#include <cstdint>

namespace cc {

/// Texel rectangles of a picture, x from the left, y from the top, ends exclusive.
struct OpaqueArea {
  /// The bounds of the texels whose alpha is above 0; empty when the whole picture is clear.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// A rectangle of clear texels inside the bounds, grown from their middle; empty when the
  /// middle texel shows something.
  int holeX0 = 0, holeY0 = 0, holeX1 = 0, holeY1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool HasHole() const { return holeX1 > holeX0 && holeY1 > holeY0; }
};

/// Finds the area of 8-bit RGBA pixels, rows top to bottom. Costs a pass over the picture
/// and a walk round the hole: meant for once per picture, not per frame.
OpaqueArea FindOpaqueArea(const uint8_t* rgba, int width, int height);

}  // namespace cc
