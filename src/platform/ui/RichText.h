#pragma once
// The markup of UI texts: <color=red>…</color>, <color=#rrggbb[aa]>, <b>, <i>, <size=n>.
// The tags are kept in Text::text as the game wrote them; the renderer and tests parse them
// here. A tag that is malformed or unknown is shown as plain characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace cc::ui {

struct TextRun {
  std::string text;
  Color color;
  int size = 14;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

/// Splits `text` into runs of one style. Unclosed tags run to the end of the text.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize,
                                   bool baseBold = false, bool baseItalic = false);
/// The same into the first entries of `runs`, reusing their strings' storage so a text
/// drawn every frame allocates nothing; returns how many runs it wrote. Entries past the
/// count are left as spare storage.
size_t ParseRichText(std::string_view text, Color baseColor, int baseSize, bool baseBold, bool baseItalic,
                     std::vector<TextRun>& runs);
/// The characters without markup ("<color=red>Reward</color> : 5" → "Reward : 5").
std::string StripRichText(std::string_view text);
/// A colour name ("red", "yellow", "orange"…) or "#rgb", "#rrggbb", "#rrggbbaa".
[[nodiscard]] std::optional<Color> ParseColorName(std::string_view value);

}  // namespace cc::ui
