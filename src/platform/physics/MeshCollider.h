#pragma once
// A collider shaped by a triangle mesh. Concave (the default) suits static scenery and
// kinematic bodies; a moving (non-kinematic) body always uses the convex hull of the
// vertices. The collider copies the mesh when its shape is built, so changing the
// vertices afterwards does nothing until the mesh is assigned again: the damage model
// dents a car's collision mesh and then sets it to none and back to rebuild the shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace cc {

/// Triangles for collision, in the owning object's space: every three entries of `indices`
/// name the vertices of one triangle. The render mesh offers a conversion to this.
struct CollisionMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
};

class MeshCollider : public Collider {
 public:
  /// The mesh, or null (then the collider has no shape).
  const std::shared_ptr<const CollisionMesh>& mesh() const { return sharedMesh; }
  /// Assigns the mesh and rebuilds the shape from its current vertices (also when the same
  /// mesh is assigned again). Bad triangles (an index out of range, a count not a multiple
  /// of three) are logged and leave the collider without a shape.
  void SetMesh(std::shared_ptr<const CollisionMesh> value);
  /// Use the convex hull of the vertices instead of the triangles.
  bool convex() const { return isConvex; }
  void SetConvex(bool value);

  void BuildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  std::shared_ptr<const CollisionMesh> sharedMesh;
  bool isConvex = false;
};

}  // namespace cc
