#pragma once
// A box collider: `size` metres along the object's axes, centred on `center` (object space).
// The object's scale stretches it.
#include "platform/physics/Collider.h"

namespace cc {

class BoxCollider : public Collider {
 public:
  /// Centre in the object's own space, metres.
  const Vec3& center() const { return centre; }
  void SetCenter(const Vec3& value);
  /// Full size along x, y, z in the object's own space, metres.
  const Vec3& size() const { return boxSize; }
  void SetSize(const Vec3& value);

  void BuildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  Vec3 centre{0, 0, 0};
  Vec3 boxSize{1, 1, 1};
};

}  // namespace cc
