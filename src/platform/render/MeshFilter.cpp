/*
 * Tracks whether the current mesh is shared or the object's own, so that mesh() copies only before
 * the first edit.
 */
#include "platform/render/MeshFilter.h"

namespace cc {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  current = std::move(mesh);
  own = false;
}

Mesh* MeshFilter::mesh() {
  if (!own) {
    current = current ? std::make_shared<Mesh>(*current) : std::make_shared<Mesh>();
    own = true;
  }
  return current.get();
}

void MeshFilter::AddCoarserMesh(std::shared_ptr<Mesh> mesh, float fromDistance) {
  if (!mesh) return;
  // Kept in rising order whatever order they come in.
  size_t at = 0;
  while (at < coarserFrom.size() && coarserFrom[at] <= fromDistance) ++at;
  // Both lists take the same index, which keeps each mesh paired with its distance.
  coarser.insert(coarser.begin() + static_cast<std::ptrdiff_t>(at), std::move(mesh));
  coarserFrom.insert(coarserFrom.begin() + static_cast<std::ptrdiff_t>(at), fromDistance);
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  current = std::move(mesh);
  // Null leaves the flag false, so mesh() then makes an empty mesh.
  own = current != nullptr;
}

}  // namespace cc
