/*
 * Turns a setting's text into its declared type and writes it under its key. The parsers report
 * failure through their return value and set the output only on success, so SetPlayerPref can
 * return before the store is touched.
 */
#include "flow/PlayerPref.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace {
constexpr const char* kParseError = "FormatException: Input string was not in a correct format.";

bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  // strtol sets errno on overflow but never clears it, so a stale ERANGE would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // Surrounding spaces are allowed, as a player-typed number would have them.
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // Trailing text such as "12a" stops at the 'a' and fails. Where long has 64 bits, 3000000000
  // parses without ERANGE, and the INT_MAX test is what rejects it.
  if (!end || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // A number too large for a float, such as "1e50", sets ERANGE and is refused.
  if (!end || *end != '\0' || errno == ERANGE) return false;
  out = v;
  return true;
}
}  // namespace

void PlayerPref::SetPlayerPref() {
  const auto& s = playerPrefSetting;
  switch (s.dataType) {
    case DataType::int_: {
      int v = 0;
      if (!ParseInt(s.playerPref_Value, v)) {
        cc::Log::Error("{} ({} = \"{}\")", kParseError, s.playerPref_Tag, s.playerPref_Value);
        return;
      }
      cc::PlayerPrefs::SetInt(s.playerPref_Tag, v);
      break;
    }
    case DataType::float_: {
      float v = 0;
      if (!ParseFloat(s.playerPref_Value, v)) {
        cc::Log::Error("{} ({} = \"{}\")", kParseError, s.playerPref_Tag, s.playerPref_Value);
        return;
      }
      cc::PlayerPrefs::SetFloat(s.playerPref_Tag, v);
      break;
    }
    case DataType::string_:
      cc::PlayerPrefs::SetString(s.playerPref_Tag, s.playerPref_Value);
      break;
    case DataType::None:
      break;
  }
}
