#include "platform/core/Image.h"

#include <stb_image.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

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
    // PNG: signature, then chunks of length, type, data, checksum. A chunk cut short by the
    // end of the file counts too once its length and type are there: stb_image reads those
    // and makes room for the whole length before it finds the data missing.
    for (size_t pos = 8; size - pos >= 8;) {
      const uint32_t length = LoadBigEndian(bytes, pos, 4);
      if (size - pos < 12) {
        if (length > 0) return "a PNG chunk is longer than the file";
        break;  // an empty last chunk without (all of) its checksum
      }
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

// Calls `visit(type, data)` for each chunk of a PNG whose chunk lengths were checked, in
// file order, up to and with IEND; stops early when `visit` returns false.
template <typename Visit>
void ForEachPngChunk(std::span<const uint8_t> bytes, Visit visit) {
  for (size_t pos = 8; bytes.size() - pos >= 12;) {
    const uint32_t length = LoadBigEndian(bytes, pos, 4);
    const auto* type = reinterpret_cast<const char*>(bytes.data() + pos + 4);
    if (!visit(std::string_view(type, 4), bytes.subspan(pos + 8, length))) return;
    if (std::memcmp(type, "IEND", 4) == 0) return;
    pos += 12 + length;
  }
}

// Bytes the pixel data of a PNG inflates to, from its header: per row one filter byte and
// the row's samples packed to whole bytes; an interlaced picture stores seven smaller
// pictures one after the other (Adam7), an empty one taking no bytes at all. Saturates at
// UINT64_MAX. Nothing for a header stb_image refuses itself.
std::optional<uint64_t> PngDataSize(std::span<const uint8_t> ihdr) {
  if (ihdr.size() != 13) return std::nullopt;
  const uint64_t width = LoadBigEndian(ihdr, 0, 4), height = LoadBigEndian(ihdr, 4, 4);
  const uint32_t depth = ihdr[8], colour = ihdr[9], interlace = ihdr[12];
  static constexpr int kSamplesPerColourType[7] = {1, 0, 3, 1, 2, 0, 4};  // 0: no such type
  if (depth == 0 || depth > 16 || (depth & (depth - 1)) != 0) return std::nullopt;
  if (colour > 6 || kSamplesPerColourType[colour] == 0 || interlace > 1) return std::nullopt;
  const uint64_t bitsPerPixel = depth * static_cast<uint64_t>(kSamplesPerColourType[colour]);

  auto pictureSize = [&](uint64_t w, uint64_t h) -> uint64_t {
    if (w == 0 || h == 0) return 0;
    const uint64_t row = 1 + (w * bitsPerPixel + 7) / 8;  // w < 2^32, so no overflow
    return row > UINT64_MAX / h ? UINT64_MAX : row * h;
  };
  if (interlace == 0) return pictureSize(width, height);
  static constexpr uint64_t kStartX[7] = {0, 4, 0, 2, 0, 1, 0}, kStartY[7] = {0, 0, 4, 0, 2, 0, 1};
  static constexpr uint64_t kStepX[7] = {8, 8, 4, 4, 2, 2, 1}, kStepY[7] = {8, 8, 8, 4, 4, 2, 2};
  uint64_t total = 0;
  for (int pass = 0; pass < 7; ++pass) {
    const uint64_t w = width > kStartX[pass] ? (width - kStartX[pass] + kStepX[pass] - 1) / kStepX[pass] : 0;
    const uint64_t h = height > kStartY[pass] ? (height - kStartY[pass] + kStepY[pass] - 1) / kStepY[pass] : 0;
    const uint64_t size = pictureSize(w, h);
    total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
  }
  return total;
}

// stb_image inflates a PNG's pixel data into a buffer that it doubles for as long as the
// stream produces bytes, whatever the header says the picture needs: deflate packs 1032
// bytes into one, so a download of a few megabytes could ask for gigabytes. The data chunks
// are inflated here first, streamed through a small buffer that is thrown away, and the
// stream must end within them, valid, and no longer than the header's size. Call only on a
// PNG whose chunk lengths were checked. Returns the reason for refusing, or nothing.
const char* FindBadPngData(std::span<const uint8_t> bytes) {
  std::optional<uint64_t> expected;
  bool headerSeen = false, apple = false, anyData = false;
  ForEachPngChunk(bytes, [&](std::string_view type, std::span<const uint8_t> data) {
    if (type == "IHDR" && !headerSeen) {
      headerSeen = true;
      expected = PngDataSize(data);
    }
    if (type == "CgBI") apple = true;  // Apple's variant: raw deflate without the zlib wrapper
    if (type == "IDAT") anyData = true;
    return true;
  });
  // No header, a header stb_image refuses, or no data: stb_image refuses the picture itself.
  if (!expected || !anyData) return nullptr;

  z_stream stream{};
  if (inflateInit2(&stream, apple ? -MAX_WBITS : MAX_WBITS) != Z_OK) return "the PNG pixel data could not be checked";
  const char* reason = nullptr;
  bool ended = false;
  unsigned char scratch[16384];
  ForEachPngChunk(bytes, [&](std::string_view type, std::span<const uint8_t> data) {
    if (type != "IDAT") return true;
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    for (;;) {
      stream.next_out = scratch;
      stream.avail_out = sizeof scratch;
      const int status = inflate(&stream, Z_NO_FLUSH);
      if (stream.total_out > *expected) {
        reason = "the PNG pixel data inflates to more than its header's size";
        return false;
      }
      if (status == Z_STREAM_END) {
        ended = true;
        return false;  // stb_image ignores what follows the stream too
      }
      if (status == Z_BUF_ERROR) break;  // wants the next chunk
      if (status != Z_OK) {
        reason = "the PNG pixel data is not a valid compressed stream";
        return false;
      }
      if (stream.avail_in == 0 && stream.avail_out != 0) break;  // all of this chunk is out
    }
    return true;
  });
  inflateEnd(&stream);
  if (!reason && !ended) reason = "the PNG pixel data ends before its compressed stream does";
  return reason;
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

  // After the size check, so a huge picture is refused without inflating anything.
  if (bytes[0] == 0x89)
    if (const char* bad = FindBadPngData(bytes)) return fail(std::string("image is damaged: ") + bad);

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
