#pragma once
// An axis-aligned box: what a collider, a mesh or a renderer occupies.
#include <algorithm>

#include "platform/math/Math.h"

namespace cc {

struct Bounds {
  Vec3 center{0, 0, 0};
  /// Half the size on each axis.
  Vec3 extents{0, 0, 0};

  Bounds() = default;
  Bounds(const Vec3& centre, const Vec3& size) : center(centre), extents(size * 0.5f) {}

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  void SetMinMax(const Vec3& lo, const Vec3& hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  /// Inside or on the surface.
  bool Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& o) const {
    Vec3 d = glm::abs(o.center - center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  /// The point of the box nearest to `p` (p itself when inside).
  Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }
  float SqrDistance(const Vec3& p) const { return SqrMagnitude(ClosestPoint(p) - p); }
  /// Grows the box to hold `p`.
  void Encapsulate(const Vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
  void Expand(float amount) { extents += Vec3(amount * 0.5f); }
};

/// The axis-aligned box around `local` after `matrix` (scale, rotation, translation).
Bounds TransformBounds(const Bounds& local, const Mat4& matrix);

}  // namespace cc
