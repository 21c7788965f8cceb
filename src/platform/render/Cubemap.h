#pragma once
// Six square faces around a point: the environment that shiny surfaces reflect.
// Face order and texel directions follow the GL cube-map convention (+x, -x, +y, -y, +z,
// -z), looked up with world-space directions of the game's left-handed space.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace cc {

class Cubemap {
 public:
  explicit Cubemap(int faceSize);
  Cubemap(const Cubemap&) = delete;
  Cubemap& operator=(const Cubemap&) = delete;

  std::string name;
  int faceSize() const { return size; }
  /// 8-bit RGBA per face, faceSize² × 4 bytes, rows top to bottom as GL expects them.
  std::array<std::vector<uint8_t>, 6> faces;
  uint64_t Id() const { return id; }
  uint64_t Version() const { return version; }
  void Apply() { ++version; }

  /// The world direction through the centre of texel (x, y) of `face`.
  static Vec3 TexelDirection(int face, int x, int y, int faceSize);
  /// Fills every texel with `colourOf(direction)`.
  void Fill(const std::function<Color(const Vec3&)>& colourOf);
  /// The colour stored for a direction (nearest texel).
  Color Sample(const Vec3& direction) const;

 private:
  int size;
  uint64_t id;
  uint64_t version = 1;
};

/// The sky drawn behind cameras that clear to the sky, and reflected when no custom
/// reflection cubemap is set.
struct SkySettings {
  Color zenith{0.22f, 0.42f, 0.78f, 1};
  Color horizon{0.72f, 0.82f, 0.93f, 1};
  /// Below the horizon the sky stays a band of the horizon's colour (what fog fades the
  /// far ground into) and leans only this far towards `ground` straight down, so a camera
  /// that sees past the world's edge never sees a dark underside.
  Color ground{0.56f, 0.62f, 0.66f, 1};
  float groundBlend = 0.35f;
  /// Glow around the sun's direction (the main light's), 0 = none.
  float sunGlow = 0.6f;
  /// The sun's disc: angular radius in degrees (0 = none).
  float sunDiscDegrees = 1.2f;
  /// Cloud layer: share of the sky covered, 0 (clear) .. 1 (overcast).
  float cloudCover = 0.45f;
  Color cloudColor{1, 1, 1, 1};
  /// Metres a second the clouds drift over the world (x, z).
  Vec2 cloudWind{6, 2};
  /// Height of the layer and the size of one repeat of its pattern, metres.
  float cloudHeight = 600;
  float cloudScale = 2400;
  bool operator==(const SkySettings&) const = default;
};

/// The sky's colour looking along `direction`, with the sun along `-sunForward`.
Color SkyColor(const SkySettings& sky, const Vec3& direction, const Vec3& sunForward);

/// A photo studio built in code: a bright ceiling with soft-box panels, grey walls and a
/// dark floor. Registered as the resource "HDRStudioCubeMap".
std::shared_ptr<Cubemap> MakeStudioCubemap(int faceSize = 64);

/// Registers the renderer's shared assets ("HDRStudioCubeMap") with the resource registry.
/// Safe to call more than once; headless runs need it too, as game code loads them.
void RegisterRenderAssets();

}  // namespace cc
