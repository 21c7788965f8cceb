#pragma once
// A sphere collider. A non-uniform object scale uses its largest axis for the radius.
#include "platform/physics/Collider.h"

namespace cc {

class SphereCollider : public Collider {
 public:
  /// Centre in the object's own space, metres.
  const Vec3& center() const { return centre; }
  void SetCenter(const Vec3& value);
  /// Radius in metres before the object's scale.
  float radius() const { return sphereRadius; }
  void SetRadius(float value);

  void BuildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  Vec3 centre{0, 0, 0};
  float sphereRadius = 0.5f;
};

}  // namespace cc
