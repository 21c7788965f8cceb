/*
 * Keeps texture sizes at 1×1 or more and gives each texture a process-wide id. Pixel edits go
 * straight into the CPU array and leave the version alone until Apply, whereas both Resize methods
 * raise it themselves.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Image.h"

namespace cc {
namespace {
uint64_t NextTextureId() {
  // Atomic, so textures constructed on different threads still get distinct ids.
  static std::atomic<uint64_t> counter{1};
  return counter++;
}
// Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height) : w(std::max(width, 1)), h(std::max(height, 1)), id(NextTextureId()) {}

Texture2D::Texture2D(int width, int height, const Color& fill) : Texture(width, height) {
  pixels.resize(static_cast<size_t>(w) * h * 4);
  const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba[i % 4];
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const Image& image) {
  auto t = std::make_shared<Texture2D>(image.width, image.height, Color::Clear());
  // A byte count that doesn't match leaves the texture transparent; a 0×0 image becomes one clear
  // pixel.
  if (image.rgba.size() == t->pixels.size()) t->pixels = image.rgba;
  return t;
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, w - 1);
  y = std::clamp(y, 0, h - 1);
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Writes outside the picture are dropped, while GetPixel clamps to the nearest edge pixel.
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
  p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
}

void Texture2D::Resize(int width, int height) {
  w = std::max(width, 1);
  h = std::max(height, 1);
  pixels.assign(static_cast<size_t>(w) * h * 4, 0);
  ++version;
}

RenderTexture::RenderTexture(int width, int height, int depth) : Texture(width, height), depthBits(depth) {}

void RenderTexture::Resize(int width, int height) {
  w = std::max(width, 1);
  h = std::max(height, 1);
  // Raised even when the size is unchanged.
  ++version;
}

}  // namespace cc
