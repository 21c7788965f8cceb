#pragma once
// Gives an object its mesh: a shared mesh (one asset drawn by many objects) or, once
// mesh() is called, the object's own copy that it may edit (dents, repairs).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace cc {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : current(std::move(mesh)) {}
  /// A copy shows the same mesh (dents included); its first mesh() call gives the copy a
  /// mesh of its own, so editing one never changes the other.
  MeshFilter(const MeshFilter& o)
      : Component(o), current(o.current), own(false), coarser(o.coarser), coarserFrom(o.coarserFrom) {}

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

  /// Coarser shapes of the mesh drawn in its place from `fromDistance` metres on (nearest
  /// first, distances rising): a ring's torus with fewer segments far off. Ignored while
  /// the object has its own (edited) mesh, whose edits the stand-ins would not show.
  void AddCoarserMesh(std::shared_ptr<Mesh> mesh, float fromDistance);
  const std::vector<std::shared_ptr<Mesh>>& coarserMeshes() const { return coarser; }
  /// Where each coarser mesh takes over, metres from the eye to the object.
  const std::vector<float>& coarserDistances() const { return coarserFrom; }
  /// The level the main camera drew last (0 the mesh itself, -1 not drawn yet): the
  /// renderer keeps it near a switch so the shape does not flip every frame.
  int shownDetail = -1;

 private:
  std::shared_ptr<Mesh> current;
  bool own = false;
  std::vector<std::shared_ptr<Mesh>> coarser;
  std::vector<float> coarserFrom;
};

}  // namespace cc
