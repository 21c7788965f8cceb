#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/core/DataFile.h"

namespace cc::Log {
namespace {

struct Sinks {
  std::mutex mutex;  // lines may come from the web worker thread
  FILE* file = nullptr;
  std::string path;
  uint64_t fileBytes = 0;  // size of the open file as far as this process wrote it
  uint64_t maxBytes = kMaxFileBytes;
  bool console = true;
  std::vector<Capture*> captures;
};

Sinks& GetSinks() {
  static Sinks sinks;
  return sinks;
}

// Length of the UTF-8 sequence at `text[i]` when it is well formed and not a C1 control
// (U+0080..U+009F, which some terminals obey like ESC sequences); 0 otherwise.
size_t PrintableSequence(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = lead > 0xf4 ? 0 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
  const unsigned char second = byte(i + 1);
  if (lead == 0xc2 && second < 0xa0) return 0;                        // C1 controls
  if (lead == 0xe0 && second < 0xa0) return 0;                        // overlong
  if (lead == 0xed && second >= 0xa0) return 0;                       // surrogates
  if (lead == 0xf0 && second < 0x90) return 0;                        // overlong
  if (lead == 0xf4 && second >= 0x90) return 0;                       // past U+10FFFF
  return length;
}

// Appends `text` to `out` with everything unsafe escaped; `backslash` also escapes "\".
void AppendEscaped(std::string& out, std::string_view text, bool backslash) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if (size_t n = PrintableSequence(text, i)) {
        out.append(text.substr(i, n));
        i += n;
        continue;
      }
    } else if (c >= 0x20 && c != 0x7f) {
      if (c == '\\' && backslash) out += '\\';
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    ++i;
  }
}

bool NeedsEscape(std::string_view text, bool backslash) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f || (backslash && c == '\\')) return true;
    if (c >= 0x80) {
      size_t n = PrintableSequence(text, i);
      if (n == 0) return true;
      i += n - 1;
    }
  }
  return false;
}

// Moves a full log file to "<path>.1" and starts a fresh one. Called with the lock held.
void Rotate(Sinks& s) {
  std::fclose(s.file);
  s.file = nullptr;
  const std::string previous = s.path + ".1";
  std::string why;
  if (std::rename(s.path.c_str(), previous.c_str()) != 0) {
    why = std::strerror(errno);
  } else {
    s.file = OpenRegularForAppend(s.path, &s.fileBytes, &why);
  }
  if (!s.file)
    fmt::print(stderr, "error: log file {} was full and could not be started again ({}); "
               "logging to the console only\n", Escape(s.path), why);
}

}  // namespace

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, true);
  return out;
}

void Write(LogLevel level, std::string_view raw) {
  // Outside text that was not escaped at the call site is made safe here.
  std::string escaped;
  std::string_view text = raw;
  if (NeedsEscape(raw, false)) {
    AppendEscaped(escaped, raw, false);
    text = escaped;
  }
  Sinks& s = GetSinks();
  std::lock_guard lock(s.mutex);
  const char* prefix = level == LogLevel::Error ? "error: " : "";
  if (s.console) {
    FILE* out = level == LogLevel::Error ? stderr : stdout;
    fmt::print(out, "{}{}\n", prefix, text);
    fflush(out);
  }
  if (s.file) {
    const uint64_t lineBytes = std::strlen(prefix) + text.size() + 1;
    if (s.fileBytes > 0 && s.fileBytes + lineBytes > s.maxBytes) Rotate(s);
    if (s.file) {
      fmt::print(s.file, "{}{}\n", prefix, text);
      fflush(s.file);
      s.fileBytes += lineBytes;
    }
  }
  for (Capture* c : s.captures)
    if (c->recording) c->lines.push_back({level, std::string(text)});
}

bool OpenFile(const std::string& path, uint64_t maxBytes) {
  std::string why;
  bool console = false;
  {
    Sinks& s = GetSinks();
    std::lock_guard lock(s.mutex);
    if (s.file) fclose(s.file);
    s.file = nullptr;
    s.path = path;
    s.maxBytes = maxBytes;
    s.fileBytes = 0;
    if (path.empty()) return true;
    s.file = OpenRegularForAppend(path, &s.fileBytes, &why);
    if (s.file) return true;
    console = s.console;
  }
  // On stderr even with the console off: this is the one place that says why the log file
  // stays empty.
  if (!console)
    fmt::print(stderr, "error: could not open the log file {}: {}; logging to the console only\n",
               Escape(path), why);
  Error("Could not open the log file {}: {}; logging to the console only", Escape(path), why);
  return false;
}

void SetConsole(bool enabled) {
  Sinks& s = GetSinks();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
}

Capture::Capture() {
  Sinks& s = GetSinks();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

Capture::~Capture() {
  Sinks& s = GetSinks();
  std::lock_guard lock(s.mutex);
  std::erase(s.captures, this);
}

int Capture::Count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  }));
}

bool Capture::Contains(std::string_view text) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

}  // namespace cc::Log
