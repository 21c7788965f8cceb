/*
 * Shares one mesh until mesh() is first called, then copies it; `own` records whether the current
 * mesh may be edited in place.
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

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  current = std::move(mesh);
  own = current != nullptr;
}

}  // namespace cc
