/*
 * Splits marked-up text into runs of one style in a single pass from left to right. ReadTag
 * decides whether the characters between angle brackets form a tag, with ParseColorName reading
 * colour values. The main parser keeps stacks of open colours and sizes and counters for bold and
 * italic, and closes the current run when a tag takes effect. What is not accepted as a tag stays
 * in the text. StripRichText joins the runs again, so it drops exactly the tags the parser
 * applied.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace cc::ui {
namespace {

// `rgb` is packed as 0xRRGGBB. Names must be lower case, because ParseColorName lowers its input
// before comparing.
struct NamedColor {
  const char* name;
  uint32_t rgb;
};
// The colour names UI designers use in text markup.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},   {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},  {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},  {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},   {"yellow", 0xffff00},
};

// Accepts both cases and returns -1 for anything that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Removes one pair of matching quotes, so "red" and 'red' both read as red. The size check keeps a
// lone quote from counting as its own partner.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

enum class TagKind { Color, Bold, Italic, Size };

// `color` has meaning only for an opening Color tag and `size` only for an opening Size tag.
struct Tag {
  TagKind kind;
  bool closing = false;
  Color color;
  int size = 0;
};

// Reads the tag between '<' and '>' (exclusive). Anything not understood is no tag.
std::optional<Tag> ReadTag(std::string_view body) {
  Tag tag{};
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  std::string_view name = body, value;
  size_t eq = body.find('=');
  // `eq` is tested again below, since a tag with an equals sign but nothing after it must differ
  // from one without the sign.
  if (eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = Unquote(body.substr(eq + 1));
  }
  std::string lname = Lower(name);
  if (lname == "b" || lname == "i") {
    // Bold and italic take no value, so <b=1> is plain text.
    if (eq != std::string_view::npos) return std::nullopt;
    tag.kind = lname == "b" ? TagKind::Bold : TagKind::Italic;
    return tag;
  }
  if (lname == "color") {
    tag.kind = TagKind::Color;
    // A closing tag must be bare: </color> is accepted, </color=red> is not.
    if (tag.closing) return eq == std::string_view::npos ? std::optional<Tag>(tag) : std::nullopt;
    auto c = ParseColorName(value);
    if (!c) return std::nullopt;
    tag.color = *c;
    return tag;
  }
  if (lname == "size") {
    tag.kind = TagKind::Size;
    if (tag.closing) return eq == std::string_view::npos ? std::optional<Tag>(tag) : std::nullopt;
    int n = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must be a number from 1 to 1000. "20px" stops before the end and a number
    // too large for int sets ec, so both leave the tag as plain text.
    if (ec != std::errc() || ptr != value.data() + value.size() || n <= 0 || n > 1000) return std::nullopt;
    tag.size = n;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Color> ParseColorName(std::string_view value) {
  if (value.empty()) return std::nullopt;
  if (value.front() == '#') {
    std::string_view hex = value.substr(1);
    // The accepted lengths are one or two digits per channel, with or without alpha.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    int digits[8] = {};
    for (size_t i = 0; i < hex.size(); ++i)
      if ((digits[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    // Alpha stays 1 when the digits give only three channels.
    float ch[4] = {1, 1, 1, 1};
    if (hex.size() <= 4) {
      // Multiplying by 17 doubles the digit, as in CSS short colours: f gives 15 * 17 = 255 and 3
      // gives 51, which is 0x33.
      for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<float>(digits[i] * 17) / 255.0f;
    } else {
      // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, then 128 / 255.
      for (size_t i = 0; i < hex.size() / 2; ++i)
        ch[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
  }
  std::string lname = Lower(value);
  for (const NamedColor& n : kNamedColors) {
    if (lname == n.name)
      return Color{static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f, static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                   static_cast<float>(n.rgb & 0xff) / 255.0f, 1.0f};
  }
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize, bool baseBold,
                                   bool baseItalic) {
  std::vector<TextRun> runs;
  runs.resize(ParseRichText(text, baseColor, baseSize, baseBold, baseItalic, runs));
  return runs;
}

// `current` collects characters under the style in force, and flush moves them into `runs`.
// Entries already in `runs` are overwritten from the front, so the caller must read only the
// returned count.
size_t ParseRichText(std::string_view text, Color baseColor, int baseSize, bool baseBold, bool baseItalic,
                     std::vector<TextRun>& runs) {
  // Scratch kept between calls (texts are parsed one at a time, on the main thread).
  static std::vector<Color> colors;
  static std::vector<int> sizes;
  static TextRun current;
  colors.clear();
  sizes.clear();
  current.text.clear();
  current.color = baseColor;
  current.size = baseSize;
  current.bold = baseBold;
  current.italic = baseItalic;
  size_t count = 0;
  // Counters rather than flags, so in <b><b>x</b>y</b> the y is still bold. Each kind of tag is
  // tracked apart from the others, so overlapping pairs such as <b><i>x</b>y</i> also work.
  int bold = 0, italic = 0;
  auto style = [&]() {
    TextRun r;
    r.color = baseColor;
    if (!colors.empty()) {
      // A tag's colour replaces the text colour; its alpha still fades with the text's.
      r.color = colors.back();
      r.color.a *= baseColor.a;
    }
    // The innermost size replaces the base size; it is not added to it or scaled by it.
    r.size = sizes.empty() ? baseSize : sizes.back();
    r.bold = baseBold || bold > 0;
    r.italic = baseItalic || italic > 0;
    return r;
  };
  auto flush = [&]() {
    // Tags with no characters between them produce no run.
    if (current.text.empty()) return;
    TextRun* last = count > 0 ? &runs[count - 1] : nullptr;
    // Joins text to the previous run when the style ended up the same, as in a<b></b>c, which
    // gives one run "ac".
    if (last && last->color == current.color && last->size == current.size && last->bold == current.bold &&
        last->italic == current.italic) {
      last->text += current.text;
    } else {
      // Grows the vector only when no spare entry is left from an earlier call.
      if (count == runs.size()) runs.emplace_back();
      TextRun& run = runs[count++];
      run.text.assign(current.text);  // keeps the spare run's capacity
      run.color = current.color;
      run.size = current.size;
      run.bold = current.bold;
      run.italic = current.italic;
    }
    current.text.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      size_t nextOpen = text.find('<', i + 1);
      // Another '<' before the '>' means this one opens no tag. In "a < <b>c</b>" the first '<' is
      // kept as a character and <b> is still found.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
        if (auto tag = ReadTag(text.substr(i + 1, close - i - 1))) {
          // Becomes false for a closing tag with nothing open, which is then shown as text.
          bool applied = true;
          switch (tag->kind) {
            case TagKind::Color:
              if (!tag->closing) colors.push_back(tag->color);
              else if (!colors.empty()) colors.pop_back();
              else applied = false;
              break;
            case TagKind::Size:
              if (!tag->closing) sizes.push_back(tag->size);
              else if (!sizes.empty()) sizes.pop_back();
              else applied = false;
              break;
            case TagKind::Bold:
              if (!tag->closing) ++bold;
              else if (bold > 0) --bold;
              else applied = false;
              break;
            case TagKind::Italic:
              if (!tag->closing) ++italic;
              else if (italic > 0) --italic;
              else applied = false;
              break;
          }
          if (applied) {
            // Must come before the style changes, because the collected characters belong to the
            // old style.
            flush();
            TextRun s = style();
            current.color = s.color;
            current.size = s.size;
            current.bold = s.bold;
            current.italic = s.italic;
            i = close + 1;
            continue;
          }
        }
      }
    }
    current.text += text[i];
    ++i;
  }
  // Writes out the text after the last tag.
  flush();
  return count;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  // The colour and size passed here affect only the styles, not the characters.
  for (const TextRun& r : ParseRichText(text, Color::White(), 14)) out += r.text;
  return out;
}

}  // namespace cc::ui
