#pragma once
// Gives an object its mesh: a shared mesh (one asset drawn by many objects) or, once
// mesh() is called, the object's own copy that it may edit (dents, repairs).
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace cc {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : current(std::move(mesh)) {}
  /// A copy shows the same mesh (dents included); its first mesh() call gives the copy a
  /// mesh of its own, so editing one never changes the other.
  MeshFilter(const MeshFilter& o) : Component(o), current(o.current), own(false) {}

  /// The mesh drawn, shared or own; null when none is set.
  const std::shared_ptr<Mesh>& sharedMesh() const { return current; }
  /// Sets a shared mesh; mesh() will copy it before the first edit.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  /// The object's own mesh: the first call copies the shared mesh (or makes an empty one),
  /// later calls return the same copy.
  Mesh* mesh();
  /// Makes `mesh` the object's own mesh (no copy is taken).
  void SetMesh(std::shared_ptr<Mesh> mesh);
  bool HasOwnMesh() const { return own; }

 private:
  std::shared_ptr<Mesh> current;
  bool own = false;
};

}  // namespace cc
