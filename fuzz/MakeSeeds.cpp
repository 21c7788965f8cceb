// Writes seed inputs for fuzz_settings_file into a folder: the settings files of a few
// typical data sets, whole and as bare object graphs. They are generated rather than kept
// in the repository because they are binary.
#include <cstdio>
#include <fstream>
#include <string>

#include "promo/vep/VEP_FileFormat.h"

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  vep::VEP_Data empty;
  vep::VEP_Data full;
  for (const auto& [name, field] : vep::RemoteSettings_VEP::kFields) full.remoteSettings_VEP.*field = name;
  full.creativeGroup = {{"Racer", "Flyer"}, {"Flyer"}};
  full.appsList.gameList = {{"Racer", "https://p/racer", "https://a/racer", {"https://i/a.png", "https://i/b.png"}},
                            {"Flyer", "", "", {}}};
  int n = 0;
  for (const vep::VEP_Data* data : {&empty, &full}) {
    std::vector<uint8_t> file = vep::EncodeVEP_Data(*data);
    Write(folder + "/file" + std::to_string(n), file);
    // The graph alone: past the 12-byte header, before the 4-byte checksum.
    Write(folder + "/graph" + std::to_string(n), std::vector<uint8_t>(file.begin() + 12, file.end() - 4));
    ++n;
  }
  std::printf("wrote %d seeds to %s\n", 2 * n, folder.c_str());
  return 0;
}
