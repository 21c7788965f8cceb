// Pictures whose own numbers lie about their size: refused before the picture library
// believes them (it would allocate for the lie, or write past its tables).
#include "platform/core/Image.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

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
      {"a PNG chunk of 2 GiB", hugeChunk, "a PNG chunk is longer than the file"},
      {"a PNG chunk one byte past the end", longByOne, "a PNG chunk is longer than the file"},
      {"a JPEG table of 320 codes", manyCodes, "a JPEG Huffman table has more than 256 codes"},
  };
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

}  // namespace
}  // namespace cc
