#pragma once
// The pictures behind the surface kinds, drawn in code: no image files to ship or load, and
// small enough (128² or less) that making all of them costs a few milliseconds at start.
// Every picture tiles seamlessly, so a material may repeat it across a whole road or wall.
#include <memory>

#include "platform/render/Surfaces.h"

namespace cc {

class Texture2D;

struct SurfaceTextureOptions {
  /// Asphalt only: white edge lines and a dashed centre line along the picture's height
  /// (u runs across the road, 0 at one edge and 1 at the other).
  bool laneMarkings = false;
  /// Side of the square picture in pixels (a power of two keeps the mip chain whole).
  int size = 128;
};

/// A new picture of `kind`, the same every call for the same options.
std::shared_ptr<Texture2D> MakeSurfaceTexture(Surface kind, const SurfaceTextureOptions& options = {});

/// The shared picture of `kind`, made on first use: repeating, trilinear, with anisotropic
/// filtering where the GL has it.
std::shared_ptr<Texture2D> SurfaceTexture(Surface kind, bool laneMarkings = false);

/// The sky's cloud layer: white with coverage in alpha, tiling. Drawn once and shared.
std::shared_ptr<Texture2D> CloudTexture();

}  // namespace cc
