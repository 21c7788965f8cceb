#pragma once
// Building the links the menus open: every value that goes into a link is percent-encoded,
// so a package id or a text can never change the link's shape.
#include <string>
#include <string_view>

/// Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~ (a space
/// becomes %20).
std::string PercentEncode(std::string_view value);
/// The share link: `shareEndpoint` + "/sharer/sharer.php?u=<store page>&caption=...&description=...",
/// each value encoded. The store page is `storePage` with the query "id=<packageId>".
std::string ShareLink(const std::string& shareEndpoint, const std::string& storePage, const std::string& packageId,
                      const std::string& caption, const std::string& description);
