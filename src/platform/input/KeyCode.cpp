/*
 * Translates between key codes and their lower-case text names in both directions. Runs of
 * neighbouring enum members (letters, digits, function keys, mouse, controller and keypad digits)
 * are computed as an offset from the first member of the run, and the remaining keys go through
 * one table that both directions share. The order of the enum is therefore part of the contract: a
 * member inserted inside a run shifts the names after it. Unknown input gives None or "none"
 * instead of an error.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace cc {
namespace {

// A key may have several rows. Reading accepts each of them, writing uses the first, so Return is
// written "return" although "enter" is read too.
struct KeyName {
  KeyCode key;
  const char* name;
};

// Named keys besides letters, digits, function keys and the numbered buttons.
constexpr KeyName kNames[] = {
    {KeyCode::Backspace, "backspace"},
    {KeyCode::Tab, "tab"},
    {KeyCode::Return, "return"},
    {KeyCode::Return, "enter"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Space, "space"},
    {KeyCode::Delete, "delete"},
    {KeyCode::Insert, "insert"},
    {KeyCode::Home, "home"},
    {KeyCode::End, "end"},
    {KeyCode::PageUp, "page up"},
    {KeyCode::PageDown, "page down"},
    {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"},
    {KeyCode::LeftArrow, "left"},
    {KeyCode::RightArrow, "right"},
    {KeyCode::LeftShift, "left shift"},
    {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftControl, "left ctrl"},
    {KeyCode::RightControl, "right ctrl"},
    {KeyCode::LeftAlt, "left alt"},
    {KeyCode::RightAlt, "right alt"},
    {KeyCode::Minus, "-"},
    {KeyCode::Equals, "="},
    {KeyCode::Comma, ","},
    {KeyCode::Period, "."},
    {KeyCode::Slash, "/"},
    {KeyCode::Semicolon, ";"},
    {KeyCode::Quote, "'"},
    {KeyCode::LeftBracket, "["},
    {KeyCode::RightBracket, "]"},
    {KeyCode::Backslash, "\\"},
    {KeyCode::BackQuote, "`"},
    {KeyCode::KeypadEnter, "enter [keypad]"},
    {KeyCode::KeypadPlus, "+ [keypad]"},
    {KeyCode::KeypadMinus, "- [keypad]"},
};

// Does no range check; callers bound n so that the result stays inside the run that starts at
// first.
KeyCode Offset(KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); }

// Reads one or two decimal digits no larger than max. The length limit keeps v at 99 or less, and
// out is left untouched on failure.
bool ParseIndex(std::string_view s, int max, int& out) {
  if (s.empty() || s.size() > 2) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  out = v;
  return true;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view raw) {
  std::string name(raw);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') return Offset(KeyCode::A, c - 'a');
    if (c >= '0' && c <= '9') return Offset(KeyCode::Alpha0, c - '0');
  }
  for (const KeyName& k : kNames)
    if (name == k.name) return k.key;
  int n = 0;
  std::string_view v(name);
  // "f10" parses to 10 and gives F1 + 9. A lone "f" has already returned as the letter, and "f0"
  // is turned down by n >= 1.
  if (v.size() >= 2 && v[0] == 'f' && ParseIndex(v.substr(1), 12, n) && n >= 1) return Offset(KeyCode::F1, n - 1);
  if (v.starts_with("mouse ") && ParseIndex(v.substr(6), 2, n)) return Offset(KeyCode::Mouse0, n);
  if (v.starts_with("joystick button ") && ParseIndex(v.substr(16), 14, n)) return Offset(KeyCode::JoystickButton0, n);
  // Three characters are required, so "[" and "]" alone remain the bracket keys found in the
  // table.
  if (v.starts_with("[") && v.size() == 3 && v[2] == ']' && v[1] >= '0' && v[1] <= '9')
    return Offset(KeyCode::Keypad0, v[1] - '0');
  return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
  int k = static_cast<int>(key);
  auto in = [&](KeyCode first, KeyCode last) { return k >= static_cast<int>(first) && k <= static_cast<int>(last); };
  if (in(KeyCode::A, KeyCode::Z)) return std::string(1, static_cast<char>('a' + (k - static_cast<int>(KeyCode::A))));
  if (in(KeyCode::Alpha0, KeyCode::Alpha9))
    return std::string(1, static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
  if (in(KeyCode::F1, KeyCode::F12)) return "f" + std::to_string(k - static_cast<int>(KeyCode::F1) + 1);
  if (in(KeyCode::Mouse0, KeyCode::Mouse2)) return "mouse " + std::to_string(k - static_cast<int>(KeyCode::Mouse0));
  if (in(KeyCode::JoystickButton0, KeyCode::JoystickButton14))
    return "joystick button " + std::to_string(k - static_cast<int>(KeyCode::JoystickButton0));
  if (in(KeyCode::Keypad0, KeyCode::Keypad9)) return "[" + std::to_string(k - static_cast<int>(KeyCode::Keypad0)) + "]";
  for (const KeyName& n : kNames)
    if (n.key == key) return n.name;
  return "none";
}

}  // namespace cc
