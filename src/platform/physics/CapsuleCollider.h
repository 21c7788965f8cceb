#pragma once
// A capsule collider: a cylinder with half-sphere caps along one of the object's axes.
// `height` is the full length including the caps.
#include "platform/physics/Collider.h"

namespace cc {

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  /// Centre in the object's own space, metres.
  const Vec3& center() const { return centre; }
  void SetCenter(const Vec3& value);
  /// Radius of the caps, metres before scale.
  float radius() const { return capsuleRadius; }
  void SetRadius(float value);
  /// End-to-end length including both caps, metres before scale; never below 2 × radius.
  float height() const { return capsuleHeight; }
  void SetHeight(float value);
  /// The object axis the capsule runs along (y by default).
  Axis direction() const { return axis; }
  void SetDirection(Axis value);

  void BuildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  Vec3 centre{0, 0, 0};
  float capsuleRadius = 0.5f;
  float capsuleHeight = 2.0f;
  Axis axis = Axis::Y;
};

}  // namespace cc
