/*
 * Builds a link whose u value is itself a link, which is why the store address is encoded as a
 * whole.
 */
#include "menus/Links.h"

std::string PercentEncode(std::string_view value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    // Without the cast, a byte above 127 could be negative where char is signed, and the shift
    // below would index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(ch);
    } else {
      // The high four bits come first: "?" is 0x3F and becomes %3F.
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string ShareLink(const std::string& shareEndpoint, const std::string& storePage, const std::string& packageId,
                      const std::string& caption, const std::string& description) {
  const std::string store = storePage + "?id=" + PercentEncode(packageId);
  return shareEndpoint + "/sharer/sharer.php?u=" + PercentEncode(store) + "&caption=" + PercentEncode(caption) +
         "&description=" + PercentEncode(description);
}
