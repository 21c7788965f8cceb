#pragma once
// The library's file store: the settings file that keeps the combined remote data between
// runs, so a later start has its ad configuration before (or without) any download.
//
// Not to be confused with the game component ::VEP_Ads (promo/VEP_Ads.h), which copies
// that configuration into the key-value store; the library keeps its own class of the same
// name for the file.
#include <optional>
#include <string>

#include "promo/vep/VEP_Data.h"

namespace vep {

class VEP_Ads {
 public:
  /// Appended to the data folder.
  static constexpr const char* kFileName = "/VEP_SettingsFile.vep";
  /// The file holds what three documents of at most 1 MiB each gave, plus field names;
  /// anything much larger is not one of ours.
  static constexpr size_t kMaxFileBytes = size_t{8} << 20;

  /// The data folder + "/VEP_SettingsFile.vep".
  static std::string FilePath();

  /// Creates or replaces the settings file with `data`. The bytes go to a temporary file
  /// that is synced and then renamed over the old one, so a crash mid-write leaves the
  /// previous file whole. Returns false (with an error line) when it could not be written.
  [[nodiscard]] static bool SaveVEP_DataFile(const VEP_Data& data);

  /// The data in the settings file; nothing when there is no file. A damaged, truncated or
  /// foreign file also gives nothing, with an error line.
  static std::optional<VEP_Data> GetData();
};

}  // namespace vep
