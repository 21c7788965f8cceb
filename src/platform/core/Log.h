#pragma once
// Game log: two levels (ordinary, error), written to the console and to
// "crashcourse.log" in the data folder. Tests capture the lines with Log::Capture.
//
// A line is always one line: control characters that reach Write (a newline or terminal
// escape bytes in a downloaded name) are written as visible escapes ("\n", "\x1b"), so
// outside text can neither forge a log line nor drive the terminal. Values from outside
// should still go through Log::Escape, which also escapes backslashes, so the escapes read
// back unambiguously.
//
// The log file is capped: past kMaxFileBytes it becomes "<name>.1" (replacing the one
// before) and a fresh file is started, so a long run never fills the disk.
#include <fmt/format.h>

#include <cstdint>
#include <iterator>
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
  fmt::memory_buffer line;  // inline storage: a line of a few hundred characters stays off the heap
  fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
  Write(LogLevel::Info, std::string_view(line.data(), line.size()));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  fmt::memory_buffer line;  // inline storage: a line of a few hundred characters stays off the heap
  fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
  Write(LogLevel::Error, std::string_view(line.data(), line.size()));
}

/// Size at which the log file is rotated, bytes.
inline constexpr uint64_t kMaxFileBytes = 4u << 20;

/// Opens (appends to) the log file; an empty path closes it. Only a regular file is used:
/// a FIFO, a device or a file that cannot be opened gives one error line on stderr and the
/// game logs to the console only. Returns true when the file is open.
bool OpenFile(const std::string& path, uint64_t maxBytes = kMaxFileBytes);

/// `text` with control characters, DEL, C1 controls, bytes that are not UTF-8 and
/// backslashes escaped ("\n", "\t", "\x1b", "\\"): safe to print on a terminal or a
/// log line. Plain printable text (UTF-8 included) comes back as it was.
std::string Escape(std::string_view text);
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
  /// While off, lines are not kept: a test that counts a run's allocations sees what a run
  /// without a capture does.
  void SetRecording(bool on) { recording = on; }

 private:
  friend void Write(LogLevel, std::string_view);
  std::vector<LogLine> lines;
  bool recording = true;
};

}  // namespace Log
}  // namespace cc
