#include "platform/math/Bounds.h"

#include <cmath>

namespace cc {

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  // The extents of a box under a linear map are the absolute column sums (Arvo's method).
  Bounds out;
  out.center = Vec3(m * Vec4(local.center, 1.0f));
  for (int row = 0; row < 3; ++row) {
    float e = 0;
    for (int col = 0; col < 3; ++col) e += std::fabs(m[col][row]) * local.extents[col];
    out.extents[row] = e;
  }
  return out;
}

}  // namespace cc
