// The picture decoder for downloaded creatives. Every input must be refused with a reason or
// decoded into a picture within the size caps; nothing may read or write outside its memory.
#include <cstdlib>
#include <string>

#if __has_include("platform/core/Image.h")
#include "platform/core/Image.h"
#else
#include "platform/core/Image.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  // Small caps keep each run fast; the tiny one sends most pictures down the refusal path,
  // which must never allocate the pixels first.
  const cc::ImageLimits caps[] = {{256, 256}, {7, 3}};
  for (const cc::ImageLimits& limits : caps) {
    std::string why;
    std::shared_ptr<cc::Image> image = cc::DecodeImage(bytes, limits, &why);
    if (!image) {
      if (why.empty()) std::abort();  // a refusal always says why
      continue;
    }
    if (image->width <= 0 || image->height <= 0) std::abort();
    if (image->width > limits.maxWidth || image->height > limits.maxHeight) std::abort();
    if (image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) std::abort();
  }
  return 0;
}
