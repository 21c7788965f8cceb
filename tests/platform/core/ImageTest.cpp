// Pictures whose own numbers lie about their size, and PNG pixel data that inflates to more
// than the picture needs: refused before the picture library believes them (it would
// allocate for the lie, or write past its tables).
#include "platform/core/Image.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cc {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(bool jpeg, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 13);
  Bytes out;
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (jpeg)
    stbi_write_jpg_to_func(append, &out, width, height, 3, pixels.data(), 90);
  else
    stbi_write_png_to_func(append, &out, width, height, 3, pixels.data(), width * 3);
  return out;
}

// Offset of the first chunk or segment of `type` (a 4-letter PNG chunk type, or a JPEG
// marker byte), at its length field.
size_t Find(const Bytes& bytes, const std::string& pngType, uint8_t jpegMarker) {
  for (size_t i = 0; i + 4 < bytes.size(); ++i) {
    if (!pngType.empty() && std::string(bytes.begin() + static_cast<long>(i) + 4,
                                        bytes.begin() + static_cast<long>(i) + 8) == pngType)
      return i;
    if (pngType.empty() && bytes[i] == 0xff && bytes[i + 1] == jpegMarker) return i + 2;
  }
  ADD_FAILURE() << "no such chunk";
  return 0;
}

TEST(DecodeImageLengths, LyingLengthsAreRefusedAndHonestPicturesDecode) {
  const Bytes png = Encode(false, 5, 4);
  const Bytes jpeg = Encode(true, 16, 8);

  // The data chunk claims 2 GiB in a file of a few dozen bytes.
  Bytes hugeChunk = png;
  const size_t idat = Find(hugeChunk, "IDAT", 0);
  hugeChunk[idat] = 0x7f, hugeChunk[idat + 1] = 0xff, hugeChunk[idat + 2] = 0xff, hugeChunk[idat + 3] = 0xf0;
  // One byte past the file is a lie too.
  Bytes longByOne = png;
  const size_t iend = Find(longByOne, "IEND", 0);
  longByOne[iend + 3] = 1;
  // The last chunk's length and type are there, its data is not: stb_image made room for
  // the length (1.1 GB, so 2 GiB) before it found the data missing. Found by the fuzzer.
  const Bytes cutShort = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
      0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12, 0x16, 0xf1,
      0x4d, 0x00, 0x00, 0x00, 0x1c, 0x49, 0x44, 0x41, 0x54, 0x02, 0x00, 0x00, 0x00, 0x78, 0x5e, 0x63,
      0x60, 0x50, 0xf4, 0x3d, 0x0e, 0xd9, 0x94, 0x03, 0x4a, 0x01, 0x43, 0x55, 0x07, 0x1e, 0x48, 0x53,
      0x92, 0xe3, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x49, 0x44, 0x41,
      0x54, 0x82};
  // An honest picture whose end is replaced by a data chunk header promising 16 MiB.
  Bytes headerAtEnd(png.begin(), png.begin() + static_cast<long>(Find(png, "IEND", 0)));
  const Bytes dataHeader = {0x01, 0x00, 0x00, 0x00, 'I', 'D', 'A', 'T'};
  headerAtEnd.insert(headerAtEnd.end(), dataHeader.begin(), dataHeader.end());
  // The end chunk without its checksum: harmless, and stb_image reads it as the end.
  Bytes endWithoutChecksum(png.begin(), png.end() - 4);
  // A Huffman table whose 16 code counts add up to 320.
  Bytes manyCodes = jpeg;
  const size_t dht = Find(manyCodes, "", 0xc4);
  for (size_t i = 0; i < 16; ++i) manyCodes[dht + 3 + i] = 20;

  struct Case {
    const char* name;
    const Bytes& data;
    const char* reason;  // nullptr: decodes
  } cases[] = {
      {"an honest PNG", png, nullptr},
      {"an honest JPEG", jpeg, nullptr},
      {"a PNG whose end chunk lacks its checksum", endWithoutChecksum, nullptr},
      {"a PNG chunk of 2 GiB", hugeChunk, "a PNG chunk is longer than the file"},
      {"a PNG chunk one byte past the end", longByOne, "a PNG chunk is longer than the file"},
      {"a PNG ending in a chunk header (fuzzer)", cutShort, "a PNG chunk is longer than the file"},
      {"a PNG ending in a data chunk header", headerAtEnd, "a PNG chunk is longer than the file"},
      {"a JPEG table of 320 codes", manyCodes, "a JPEG Huffman table has more than 256 codes"},
  };
  // An empty chunk other than the end one, cut off before its checksum: the length check
  // must stop there, not step past the end of the file (found by the fuzzer; the sanitizer
  // build sees the stray read). stb_image then runs out of chunks and refuses the picture.
  Bytes emptyCutShort(png.begin(), png.begin() + static_cast<long>(iend));
  const Bytes emptyText = {0x00, 0x00, 0x00, 0x00, 't', 'E', 'X', 't'};
  emptyCutShort.insert(emptyCutShort.end(), emptyText.begin(), emptyText.end());
  std::string emptyCutShortError;
  EXPECT_FALSE(DecodeImage(emptyCutShort, {}, &emptyCutShortError));
  EXPECT_EQ(emptyCutShortError.rfind("image could not be decoded", 0), 0u) << emptyCutShortError;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::shared_ptr<Image> image = DecodeImage(c.data, {}, &error);
    if (!c.reason) {
      ASSERT_TRUE(image) << error;
      EXPECT_EQ(image->rgba.size(), static_cast<size_t>(image->width) * image->height * 4);
    } else {
      EXPECT_FALSE(image);
      EXPECT_EQ(error, std::string("image is damaged: ") + c.reason);
    }
  }
}

// --- PNG pixel data -------------------------------------------------------------------
// Pictures put together chunk by chunk, so each case controls the compressed stream exactly.
// Chunk checksums are left zero: nothing on the decoding path reads them.

uint32_t Adler32(const Bytes& raw) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  return b << 16 | a;
}

void PutBigEndian(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A zlib stream of stored (uncompressed) blocks holding `raw`.
Bytes Stored(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t length = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(length)), out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(~length)), out.push_back(static_cast<uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + length));
    at += length;
  } while (at < raw.size());
  PutBigEndian(out, Adler32(raw));
  return out;
}

// A zlib stream of one fixed-code block: a zero byte, then `matches` copies of 258 bytes
// from one byte back, 13 bits each. It inflates to 1 + 258 * matches zero bytes.
Bytes ZeroBomb(uint32_t matches) {
  Bytes out = {0x78, 0x01};
  uint32_t bits = 0;
  int count = 0;
  auto put = [&](uint32_t value, int length) {  // deflate fills bytes from the low bit
    bits |= value << count;
    for (count += length; count >= 8; count -= 8, bits >>= 8) out.push_back(static_cast<uint8_t>(bits));
  };
  auto code = [&](uint32_t value, int length) {  // Huffman codes go high bit first
    for (int i = length - 1; i >= 0; --i) put((value >> i) & 1, 1);
  };
  put(1, 1), put(1, 2);  // last block, fixed codes
  code(0x30, 8);         // literal 0
  for (uint32_t i = 0; i < matches; ++i) code(0xc5, 8), code(0, 5);  // length 258, distance 1
  code(0, 7);            // end of block
  if (count > 0) out.push_back(static_cast<uint8_t>(bits));
  const uint64_t size = 1 + 258ull * matches;  // all zeros: a stays 1, b counts the bytes
  PutBigEndian(out, static_cast<uint32_t>(size % 65521) << 16 | 1);
  return out;
}

struct Header {
  uint32_t width, height;
  uint8_t depth, colour, interlace;
};

void PutChunk(Bytes& png, const char* type, const Bytes& data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBigEndian(png, 0);
}

// A PNG of `header`, a grey ramp palette for palette pictures, and one data chunk per entry
// of `data`.
Bytes Png(const Header& header, const std::vector<Bytes>& data) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes ihdr;
  PutBigEndian(ihdr, header.width);
  PutBigEndian(ihdr, header.height);
  for (uint8_t b : {header.depth, header.colour, uint8_t{0}, uint8_t{0}, header.interlace}) ihdr.push_back(b);
  PutChunk(png, "IHDR", ihdr);
  if (header.colour == 3) {
    Bytes palette;
    for (int i = 0; i < 16 * 3; ++i) palette.push_back(static_cast<uint8_t>(i / 3 * 17));
    PutChunk(png, "PLTE", palette);
  }
  for (const Bytes& chunk : data) PutChunk(png, "IDAT", chunk);
  PutChunk(png, "IEND", {});
  return png;
}

// Unfiltered rows for `header`, in the seven interlace passes when it is interlaced; the
// samples are a pattern that stays within a 16-colour palette.
Bytes Rows(const Header& header) {
  static constexpr int kSamples[7] = {1, 0, 3, 1, 2, 0, 4};
  const uint32_t bitsPerPixel = header.depth * kSamples[header.colour];
  Bytes raw;
  auto picture = [&](uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return;
    for (uint32_t y = 0; y < height; ++y) {
      raw.push_back(0);  // filter: none
      for (uint32_t x = 0; x < (width * bitsPerPixel + 7) / 8; ++x)
        raw.push_back(header.colour == 3 ? 0x21 : static_cast<uint8_t>(x * 37 + y * 11));
    }
  };
  if (!header.interlace) {
    picture(header.width, header.height);
    return raw;
  }
  const uint32_t startX[7] = {0, 4, 0, 2, 0, 1, 0}, startY[7] = {0, 0, 4, 0, 2, 0, 1};
  const uint32_t stepX[7] = {8, 8, 4, 4, 2, 2, 1}, stepY[7] = {8, 8, 8, 4, 4, 2, 2};
  for (int pass = 0; pass < 7; ++pass)
    picture(header.width > startX[pass] ? (header.width - startX[pass] + stepX[pass] - 1) / stepX[pass] : 0,
            header.height > startY[pass] ? (header.height - startY[pass] + stepY[pass] - 1) / stepY[pass] : 0);
  return raw;
}

TEST(DecodeImageData, PixelDataMustInflateCleanlyWithinTheHeadersSize) {
  const Header rgb{5, 4, 8, 2, 0};
  const Bytes rows = Rows(rgb);
  const Bytes stream = Stored(rows);
  Bytes oneRowMore = rows;
  oneRowMore.insert(oneRowMore.end(), rows.begin(), rows.begin() + 16);
  Bytes badChecksum = stream;
  badChecksum.back() ^= 1;
  Bytes presetDictionary = stream;
  presetDictionary[1] = 0x20;  // wants a dictionary; 0x7820 is a multiple of 31, as a header must be
  const Bytes split1(stream.begin(), stream.begin() + 9), split2(stream.begin() + 9, stream.end());

  struct Case {
    const char* name;
    Bytes png;
    const char* reason;  // nullptr: decodes
  } cases[] = {
      {"an RGB picture", Png(rgb, {stream}), nullptr},
      {"its data over three chunks, one empty", Png(rgb, {split1, {}, split2}), nullptr},
      {"an interlaced 16-bit RGBA picture", Png({9, 9, 16, 6, 1}, {Stored(Rows({9, 9, 16, 6, 1}))}), nullptr},
      {"an interlaced 1-bit grey picture with empty passes", Png({5, 3, 1, 0, 1}, {Stored(Rows({5, 3, 1, 0, 1}))}),
       nullptr},
      {"an interlaced single pixel", Png({1, 1, 8, 4, 1}, {Stored(Rows({1, 1, 8, 4, 1}))}), nullptr},
      {"a 4-bit palette picture", Png({3, 2, 4, 3, 0}, {Stored(Rows({3, 2, 4, 3, 0}))}), nullptr},
      {"a stream cut inside its last block", Png(rgb, {Bytes(stream.begin(), stream.end() - 10)}),
       "the PNG pixel data ends before its compressed stream does"},
      {"a stream without its checksum", Png(rgb, {Bytes(stream.begin(), stream.end() - 4)}),
       "the PNG pixel data ends before its compressed stream does"},
      {"a stream one row longer than the picture", Png(rgb, {Stored(oneRowMore)}),
       "the PNG pixel data inflates to more than its header's size"},
      {"4 x 4 pixels whose 20 kB inflate to 3 MB", Png({4, 4, 8, 6, 0}, {ZeroBomb(12000)}),
       "the PNG pixel data inflates to more than its header's size"},
      {"a wrong checksum", Png(rgb, {badChecksum}), "the PNG pixel data is not a valid compressed stream"},
      {"a preset dictionary", Png(rgb, {presetDictionary}), "the PNG pixel data is not a valid compressed stream"},
      {"an undefined block type", Png(rgb, {Bytes{0x78, 0x01, 0x07, 0x00}}),
       "the PNG pixel data is not a valid compressed stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::shared_ptr<Image> image = DecodeImage(c.png, {}, &error);
    if (!c.reason) {
      ASSERT_TRUE(image) << error;
      EXPECT_EQ(image->rgba.size(), static_cast<size_t>(image->width) * image->height * 4);
    } else {
      EXPECT_FALSE(image);
      EXPECT_EQ(error, std::string("image is damaged: ") + c.reason);
    }
  }
}

}  // namespace
}  // namespace cc
