#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace cc::Log {
namespace {

struct Sinks {
  std::mutex mutex;  // lines may come from the web worker thread
  FILE* file = nullptr;
  bool console = true;
  std::vector<Capture*> captures;
};

Sinks& GetSinks() {
  static Sinks sinks;
  return sinks;
}

}  // namespace

void Write(LogLevel level, std::string_view text) {
  Sinks& s = GetSinks();
  std::lock_guard lock(s.mutex);
  const char* prefix = level == LogLevel::Error ? "error: " : "";
  if (s.console) {
    FILE* out = level == LogLevel::Error ? stderr : stdout;
    fmt::print(out, "{}{}\n", prefix, text);
    fflush(out);
  }
  if (s.file) {
    fmt::print(s.file, "{}{}\n", prefix, text);
    fflush(s.file);
  }
  for (Capture* c : s.captures) c->lines.push_back({level, std::string(text)});
}

void OpenFile(const std::string& path) {
  Sinks& s = GetSinks();
  std::lock_guard lock(s.mutex);
  if (s.file) fclose(s.file);
  s.file = path.empty() ? nullptr : fopen(path.c_str(), "a");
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
