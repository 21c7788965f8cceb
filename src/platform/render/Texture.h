#pragma once
// Pictures the renderer samples: CPU-side textures (the pixels are the truth, uploaded
// when their version changes) and render targets that a camera draws into.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace cc {

struct Image;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  Texture(int width, int height);
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;
  /// Most samples taken along a surface seen at a grazing angle (1 = off). Applies to
  /// trilinear textures where the GL has anisotropic filtering, capped by the quality level.
  int anisotropy = 1;

  int width() const { return w; }
  int height() const { return h; }
  /// Unique for the life of the process.
  uint64_t Id() const { return id; }
  /// Grows with every change of size or pixels.
  uint64_t Version() const { return version; }

 protected:
  int w, h;
  uint64_t version = 1;

 private:
  uint64_t id;
};

/// An RGBA picture held in memory. Rows run top to bottom; texture coordinate (0, 0) is
/// the bottom-left corner when drawn.
class Texture2D : public Texture {
 public:
  /// A `width` × `height` texture filled with `fill`.
  Texture2D(int width, int height, const Color& fill = Color::White());
  /// Copies a decoded picture (a downloaded creative, a generated sprite).
  static std::shared_ptr<Texture2D> FromImage(const Image& image);

  /// 8-bit RGBA, width × height × 4 bytes, rows top to bottom.
  std::vector<uint8_t> pixels;

  Color GetPixel(int x, int y) const;  // x from the left, y from the top
  void SetPixel(int x, int y, const Color& c);
  /// Re-sizes (contents cleared to transparent) and marks changed.
  void Resize(int width, int height);
  /// Says the pixels were edited; the next frame uploads them.
  void Apply() { ++version; }
};

/// A colour target with a depth buffer that a camera renders into (its `targetTexture`).
/// Its pixels live on the GPU; headless runs keep only the size.
class RenderTexture : public Texture {
 public:
  /// `depthBits` is 0, 16 or 24.
  RenderTexture(int width, int height, int depthBits = 24);
  int depth() const { return depthBits; }
  void Resize(int width, int height);

 private:
  int depthBits;
};

}  // namespace cc
