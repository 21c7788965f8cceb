// The three remote documents and the promotion settings file, each read from the same bytes.
#include <string_view>

#include "promo/vep/VEP_Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  vep::RemoteSettings_VEP settings;
  vep::CreativeGroup group;
  vep::AppsList apps;
  vep::VEP_Settings_Data config;
  vep::ParseRemoteSettings(text, settings, &why);
  vep::ParseCreativeGroup(text, group, &why);
  vep::ParseAppsList(text, apps, &why);
  vep::ParseVEP_Settings_Data(text, config, &why);
  return 0;
}
