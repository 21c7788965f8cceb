// The check every outside link passes before it is handed to the browser. A link that is
// accepted goes to the launcher as one argument, so it must be an http(s) link with no
// space or control byte anywhere; the check is compared with a plain restatement of that rule.
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/core/Application.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool Expected(std::string_view url) {
  const bool http = StartsWithNoCase(url, "http://") && url.size() > 7;
  const bool https = StartsWithNoCase(url, "https://") && url.size() > 8;
  if (!http && !https) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view url(reinterpret_cast<const char*>(data), size);
  const bool accepted = cc::Application::IsOpenableLink(url);
  if (accepted != Expected(url)) std::abort();
  // An accepted link can never be read as an option by the launcher.
  if (accepted && url.front() == '-') std::abort();
  return 0;
}
