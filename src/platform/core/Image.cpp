#include "platform/core/Image.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace cc {
namespace {

// Only the two formats the maker's creatives come in. stb_image reads many more (PSD, HDR,
// PIC, ...); refusing them up front keeps downloaded bytes away from rarely used decoders.
bool LooksLikePngOrJpeg(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0)
    return true;
  return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

}  // namespace

std::shared_ptr<Image> DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits,
                                   std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<Image> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (bytes.empty()) return fail("image is empty");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("image is too large");
  if (!LooksLikePngOrJpeg(bytes)) return fail("image is neither PNG nor JPEG");

  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The header alone first: a 60000 x 60000 picture must be refused before its pixels
  // are allocated.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    return fail(std::string("image header is not readable: ") + stbi_failure_reason());
  if (width <= 0 || height <= 0) return fail("image has no pixels");
  if (width > limits.maxWidth || height > limits.maxHeight)
    return fail("image is " + std::to_string(width) + "x" + std::to_string(height) +
                ", larger than " + std::to_string(limits.maxWidth) + "x" +
                std::to_string(limits.maxHeight));

  stbi_set_flip_vertically_on_load_thread(0);
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &n, 4);
  if (!pixels) return fail(std::string("image could not be decoded: ") + stbi_failure_reason());
  if (w != width || h != height) {
    stbi_image_free(pixels);
    return fail("image size changed while decoding");
  }
  auto image = std::make_shared<Image>();
  image->width = w;
  image->height = h;
  image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace cc
