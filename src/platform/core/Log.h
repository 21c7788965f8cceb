#pragma once
// Game log: two levels (ordinary, error), written to the console and to
// "crashcourse.log" in the data folder. Tests capture the lines with Log::Capture.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace cc {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {

/// Writes one line at the given level to every sink.
void Write(LogLevel level, std::string_view text);

/// An ordinary line, written as it stands (no formatting).
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
/// An error line for broken set-up or failed outside calls.
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Opens (appends to) the log file; an empty path closes it.
void OpenFile(const std::string& path);
/// Console output on or off (tests turn it off to keep their output readable).
void SetConsole(bool enabled);

/// Records every line written while it lives. Captures nest.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines; }
  /// Number of lines at `level` that contain `text`.
  int Count(LogLevel level, std::string_view text) const;
  /// True when any line (either level) contains `text`.
  bool Contains(std::string_view text) const;
  void Clear() { lines.clear(); }

 private:
  friend void Write(LogLevel, std::string_view);
  std::vector<LogLine> lines;
};

}  // namespace Log
}  // namespace cc
