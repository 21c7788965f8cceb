#pragma once
// The game's surface looks by kind: one shared material per kind and tint, so a whole level
// of asphalt or brick draws with the same material. Game code asks for a surface here
// rather than building its own materials, so every scene gets the same textures and
// tiling.
#include <memory>

#include "platform/math/Math.h"

namespace cc {

class Material;

enum class Surface {
  /// Road surface. Laid by the mesh's coordinates (tileMetres 0) it has white edge lines
  /// and a dashed centre line: u runs across the road (0..1), v along it, one dash a repeat.
  Asphalt,
  Kerb,       ///< red and white road edge
  Grass,
  Dirt,
  Concrete,
  Brick,
  Metal,
  Wood,
  Crate,      ///< wooden crate faces with planks and a frame
  Tread,      ///< tyre rubber with tread
  CarPaint,   ///< car body paint with flake
  Carbon,     ///< carbon-fibre trim
  Glass,
  Chevron,    ///< warning stripes on ramp edges and barriers
};

struct SurfaceOptions {
  /// Multiplies the surface's own colours (white keeps them).
  Color tint = Color::White();
  /// > 0: the texture repeats every `tileMetres` metres of world position, so long roads
  /// and large walls do not stretch it; 0: it follows the mesh's own texture coordinates.
  float tileMetres = 0;
};

/// The shared material for a surface kind and options. Materials with the same kind and
/// options are the same object; take a Clone() to change one renderer alone.
std::shared_ptr<Material> SurfaceMaterial(Surface kind, const SurfaceOptions& options = {});

}  // namespace cc
