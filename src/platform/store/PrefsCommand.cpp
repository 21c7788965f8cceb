#include "platform/store/PrefsCommand.h"

#include <charconv>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace cc {
namespace {

using PlayerPrefs::ValueType;

constexpr const char* kUsage =
    "usage: crashcourse prefs list | get KEY | set KEY int|float|string VALUE | clear";

int Usage(std::ostream& err) {
  err << kUsage << '\n';
  return 2;
}

const char* TypeWord(ValueType type) {
  switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Float: return "float";
    case ValueType::String: return "string";
    case ValueType::None: break;
  }
  return "none";
}

// Shortest text that reads back as the same float ("0.1", not "0.100000001").
std::string FormatFloat(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatValue(const std::string& key, ValueType type) {
  switch (type) {
    case ValueType::Int: return std::to_string(PlayerPrefs::GetInt(key));
    case ValueType::Float: return FormatFloat(PlayerPrefs::GetFloat(key));
    case ValueType::String: return PlayerPrefs::GetString(key);
    case ValueType::None: break;
  }
  return {};
}

// The whole text must be the number: "12x", " 12", "" and out-of-range values are refused.
template <class T>
bool ParseFully(const std::string& text, T* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// A `set` checked before the store is opened, so a bad line writes (and creates) nothing.
struct PendingSet {
  ValueType type = ValueType::None;
  int intValue = 0;
  float floatValue = 0.0f;
};

// Returns 0 when `typeWord` and `text` make a valid value, else the exit code.
int ParseSet(const std::string& typeWord, const std::string& text, PendingSet* set,
             std::ostream& err) {
  if (typeWord == "int") {
    set->type = ValueType::Int;
    if (ParseFully(text, &set->intValue)) return 0;
    err << "prefs: \"" << Log::Escape(text) << "\" is not a 32-bit integer\n";
    return 2;
  }
  if (typeWord == "float") {
    set->type = ValueType::Float;
    if (ParseFully(text, &set->floatValue)) return 0;
    err << "prefs: \"" << Log::Escape(text) << "\" is not a float\n";
    return 2;
  }
  if (typeWord == "string") {
    set->type = ValueType::String;
    return 0;
  }
  err << "prefs: unknown type \"" << Log::Escape(typeWord) << "\" (use int, float or string)\n";
  return Usage(err);
}

bool IsKnownForm(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  const std::string& verb = args[0];
  return (verb == "list" && args.size() == 1) || (verb == "get" && args.size() == 2) ||
         (verb == "set" && args.size() == 4) || (verb == "clear" && args.size() == 1);
}

// One line naming the cause of a failed write; the exit code.
int Report(const PlayerPrefs::WriteResult& result, const std::string& action, std::ostream& err) {
  if (result.Ok()) return 0;
  err << "prefs: could not " << action << ": " << PlayerPrefs::Describe(result.error);
  if (!result.detail.empty()) err << " (" << result.detail << ')';
  err << '\n';
  return 1;
}

// `args` has one of the known forms and a `set` has been parsed into `set`.
int Run(const std::vector<std::string>& args, const PendingSet& set, std::ostream& out,
        std::ostream& err) {
  const std::string& verb = args[0];
  if (verb == "list") {
    for (const std::string& key : PlayerPrefs::Keys()) {
      ValueType type = PlayerPrefs::TypeOf(key);
      // Keys and strings may hold anything, a newline or terminal escapes included: one
      // key per line, printed safely.
      out << Log::Escape(key) << ' ' << TypeWord(type) << ' ' << Log::Escape(FormatValue(key, type))
          << '\n';
    }
  } else if (verb == "get") {
    ValueType type = PlayerPrefs::TypeOf(args[1]);
    if (type == ValueType::None) {
      err << "prefs: no key \"" << Log::Escape(args[1]) << "\"\n";
      return 1;
    }
    out << FormatValue(args[1], type) << '\n';
  } else if (verb == "set") {
    PlayerPrefs::WriteResult result;
    if (set.type == ValueType::Int) result = PlayerPrefs::WriteInt(args[1], set.intValue);
    if (set.type == ValueType::Float) result = PlayerPrefs::WriteFloat(args[1], set.floatValue);
    if (set.type == ValueType::String) result = PlayerPrefs::WriteString(args[1], args[3]);
    return Report(result, "save \"" + Log::Escape(args[1]) + "\"", err);
  } else {
    return Report(PlayerPrefs::EraseAll(), "clear the store", err);
  }
  return 0;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err) {
  // Check the words before touching the store, so a typo never creates a store file.
  if (!IsKnownForm(args)) return Usage(err);
  PendingSet set;
  if (args[0] == "set") {
    if (int code = ParseSet(args[2], args[3], &set, err); code != 0) return code;
  }
  if (!PlayerPrefs::Open(dataDir)) {
    // The command shows no log: the cause goes to its own error stream.
    const std::string problem = PlayerPrefs::OpenProblem();
    PlayerPrefs::Close();  // drop the in-memory fallback: editing it would be pointless
    err << "prefs: could not open the store in \"" << Log::Escape(dataDir) << "\"";
    if (!problem.empty()) err << ": " << problem;
    err << '\n';
    return 1;
  }
  int code = Run(args, set, out, err);
  PlayerPrefs::Close();
  return code;
}

}  // namespace cc
