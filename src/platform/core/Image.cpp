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

uint32_t LoadBigEndian(std::span<const uint8_t> bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

// stb_image believes two numbers that a download can lie about: a PNG chunk's length (it
// makes room for the whole chunk before reading it, so 136 bytes could ask for 2 GiB) and
// the code counts of a JPEG Huffman table (more than 256 codes write past the end of its
// tables). Both are checked here first; no real encoder writes either. Returns the reason
// for refusing, or nothing.
const char* FindLyingLengths(std::span<const uint8_t> bytes) {
  const size_t size = bytes.size();
  if (bytes[0] == 0x89) {
    // PNG: signature, then chunks of length, type, data, checksum.
    for (size_t pos = 8; size - pos >= 12;) {
      const uint32_t length = LoadBigEndian(bytes, pos, 4);
      if (length > size - pos - 12) return "a PNG chunk is longer than the file";
      if (std::memcmp(bytes.data() + pos + 4, "IEND", 4) == 0) break;
      pos += 12 + length;
    }
    return nullptr;
  }
  // JPEG: markers, most with a length; entropy-coded data after a scan header has no length
  // but never holds a 0xFF byte that is not a marker, a stuffed 0xFF00 or a restart marker.
  // Bytes past the end read as 0, as they do for stb_image.
  auto byteAt = [&](size_t at) -> uint32_t { return at < size ? bytes[at] : 0; };
  for (size_t pos = 2; pos + 1 < size;) {
    const uint8_t marker = bytes[pos + 1];
    if (bytes[pos] != 0xff || marker == 0xff) {
      ++pos;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7)) {
      pos += 2;
      continue;
    }
    if (marker == 0xd9) break;  // end of image
    const uint32_t length = byteAt(pos + 2) << 8 | byteAt(pos + 3);
    if (marker == 0xc4) {
      // A table: class and id, 16 code counts, then as many symbols as codes; a segment may
      // hold several. The same walk as stb_image's, so it sees the counts stb will use.
      int left = static_cast<int>(length) - 2;
      for (size_t at = pos + 4; left > 0;) {
        uint32_t codes = 0;
        for (size_t i = 0; i < 16; ++i) codes += byteAt(at + 1 + i);
        if (codes > 256) return "a JPEG Huffman table has more than 256 codes";
        at += 17 + codes;
        left -= 17 + static_cast<int>(codes);
      }
    }
    pos += 2 + length;
  }
  return nullptr;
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
  if (const char* lie = FindLyingLengths(bytes)) return fail(std::string("image is damaged: ") + lie);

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
