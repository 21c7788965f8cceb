#pragma once
// Base of every collision shape on an object. A collider with a Rigidbody on its object or
// on a parent moves with that body (all the body's colliders form one compound body);
// without one it is static scenery that follows its transform when moved. A trigger
// collider never pushes anything: it only reports what enters, stays and leaves.
//
// Colliders take part in physics while enabled and on an active object.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"

namespace cc {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderState;
struct ShapeBuilder;
}  // namespace physics_detail

/// Surface response of a collider. Two touching colliders use the mean friction and the
/// larger bounciness.
struct PhysicsMaterial {
  float friction = 0.6f;
  /// 0 = no bounce, 1 = keeps all its speed.
  float bounciness = 0.0f;
};

class Collider : public Component {
 public:
  Collider();
  /// A copy has the original's settings and a shape of its own, built when it is enabled.
  Collider(const Collider& other);
  ~Collider() override;

  /// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and is passed through.
  bool isTrigger() const { return trigger; }
  void SetTrigger(bool value);

  const PhysicsMaterial& material() const { return surface; }
  void SetMaterial(const PhysicsMaterial& value);

  /// The Rigidbody this collider moves with: the nearest one on this object or up the parent
  /// chain; null for static colliders.
  Rigidbody* attachedRigidbody() const;

  /// World-space box around the collider; a zero-size box at the object when the collider
  /// takes no part in physics (disabled, inactive, no shape).
  Bounds bounds() const;
  /// The point on or in the collider nearest to `position` (world space); `position` itself
  /// when it lies inside. Falls back to the bounds for concave meshes.
  Vec3 ClosestPoint(const Vec3& position) const;
  /// The point of `bounds()` nearest to `position`.
  Vec3 ClosestPointOnBounds(const Vec3& position) const;

  void OnEnable() override;
  void OnDisable() override;

  // Used by the physics world.
  physics_detail::ColliderState* State() const { return state.get(); }
  /// Describes this collider's shape in its own object's space (scale not applied).
  virtual void BuildShape(physics_detail::ShapeBuilder& builder) const = 0;
  /// Wheel colliders have no solid shape; they cast rays instead.
  virtual bool IsWheel() const { return false; }

 protected:
  /// Asks the world to rebuild this collider's shape before the next step or query.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool trigger = false;
  PhysicsMaterial surface;
  std::unique_ptr<physics_detail::ColliderState> state;
};

}  // namespace cc
