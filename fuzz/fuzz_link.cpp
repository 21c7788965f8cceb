// The check every outside link passes before it is handed to the browser. A link that is
// accepted goes to the launcher as one argument, so it must be an http(s) link with no
// space or control byte anywhere; the check is compared with a plain restatement of that rule.
// Links are also logged: their escaped form must be well-formed UTF-8 without any control
// character, so no link can forge a log line or drive the terminal.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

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

// True when `text` is well-formed UTF-8 with no C0 or C1 control character and no DEL.
bool SafeToPrint(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f) return false;
      ++i;
      continue;
    }
    size_t n = (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    uint32_t code = c & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = code << 6 | (next & 0x3f);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    if (code >= 0x80 && code <= 0x9f) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view url(reinterpret_cast<const char*>(data), size);
  const bool accepted = cc::Application::IsOpenableLink(url);
  if (accepted != Expected(url)) std::abort();
  // An accepted link can never be read as an option by the launcher.
  if (accepted && url.front() == '-') std::abort();
  if (!SafeToPrint(cc::Log::Escape(url))) std::abort();
  return 0;
}
