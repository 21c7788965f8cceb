#pragma once
// Reading the library's JSON documents into its records. A key that is missing or null
// leaves its field empty; keys the record does not have are ignored. Anything else that
// does not fit (not JSON, not an object at the top, a number where a string belongs,
// nesting deeper than any document needs) fails the whole document, with the reason in
// `error`, and leaves `out` unchanged.
#include <string>
#include <string_view>

#include "promo/vep/VEP_Data.h"

namespace vep {

bool ParseRemoteSettings(std::string_view text, RemoteSettings_VEP& out, std::string* error);
bool ParseCreativeGroup(std::string_view text, CreativeGroup& out, std::string* error);
bool ParseAppsList(std::string_view text, AppsList& out, std::string* error);
/// The promotion settings file: "gameName", "urlRemoteSettings", "urlCreativesGroups",
/// "urlllApps".
bool ParseVEP_Settings_Data(std::string_view text, VEP_Settings_Data& out, std::string* error);

}  // namespace vep
