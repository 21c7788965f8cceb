// The settings file reader. Every input must be refused or read; whatever is read must
// write back to a file that reads as the same data.
#include <cstdlib>

#include "promo/vep/VEP_FileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  std::string why;
  // The whole file: mutations rarely get past the checksum, so the graph is read directly too.
  std::optional<vep::VEP_Data> whole = vep::DecodeVEP_Data(bytes, &why);
  std::optional<vep::VEP_Data> graph = vep::DecodeVEP_DataGraph(bytes, &why);
  for (const auto* read : {&whole, &graph}) {
    if (!*read) continue;
    std::vector<uint8_t> again = vep::EncodeVEP_Data(**read);
    std::optional<vep::VEP_Data> back = vep::DecodeVEP_Data(again, &why);
    if (!back || !(*back == **read)) std::abort();
  }
  return 0;
}
