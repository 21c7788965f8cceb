#pragma once
// A decoded picture in main memory: downloaded creatives, screenshots read back from the GPU.
// The renderer turns it into a GPU texture when it is drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace cc {

struct Image {
  int width = 0;
  int height = 0;
  /// 8-bit RGBA, rows top to bottom, width * height * 4 bytes.
  std::vector<uint8_t> rgba;
};

struct ImageLimits {
  /// Largest accepted width and height, pixels. 2048 keeps one creative at 16 MiB of RGBA
  /// and is within every phone GPU's texture limit.
  int maxWidth = 2048;
  int maxHeight = 2048;
};

/// Decodes PNG or JPEG bytes. Anything else, a damaged file or a picture larger than
/// `limits` gives null and a reason in `error`; nothing is allocated for an oversized one.
[[nodiscard]] std::shared_ptr<Image> DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits,
                                   std::string* error);

}  // namespace cc
