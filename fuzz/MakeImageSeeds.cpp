// Writes seed pictures for fuzz_image into a folder: tiny PNGs and JPEGs of each channel
// count, plus one larger than the fuzzer's size cap. Generated, since they are binary.
#include <stb_image_write.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The encoder may deliver one picture in several pieces, so each call adds to the end of the
// vector that main passes as context.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<char>*>(context);
  out->insert(out->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
}

void Save(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // Against fuzz_image's caps of 256×256 and 7×3, the first two sizes fit both, 8×8 fits only the
  // larger, and 300×4 is too wide for either.
  struct Size {
    int w, h;
  } sizes[] = {{1, 1}, {3, 2}, {8, 8}, {300, 4}};
  int n = 0;
  for (Size size : sizes) {
    for (int channels = 1; channels <= 4; ++channels) {
      std::vector<unsigned char> pixels(static_cast<size_t>(size.w * size.h * channels));
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 37);
      std::vector<char> png, jpg;
      stbi_write_png_to_func(Append, &png, size.w, size.h, channels, pixels.data(), size.w * channels);
      Save(folder + "/png" + std::to_string(n), png);
      // JPEG has no alpha channel, so the 2- and 4-channel pictures are written as PNG only. The
      // number still advances, which leaves jpg0, jpg2, jpg4 and so on, each made from the same
      // pixels as the PNG of that number.
      if (channels != 2 && channels != 4) {
        stbi_write_jpg_to_func(Append, &jpg, size.w, size.h, channels, pixels.data(), 80);
        Save(folder + "/jpg" + std::to_string(n), jpg);
      }
      ++n;
    }
  }
  std::printf("wrote image seeds to %s\n", folder.c_str());
  return 0;
}
