#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's material.
#include "platform/render/Renderer.h"

namespace cc {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

  /// The mesh's bounds carried into world space (a zero box at the object without a mesh).
  Bounds bounds() const override;
};

}  // namespace cc
