#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace cc::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  // Straight to stderr as well as to the log file: the line must be seen even when a test or
  // the headless runner has switched console logging off.
  Log::SetConsole(false);
  std::string text = fmt::format("assertion failed: {} ({}) at {}:{}", message, condition, file, line);
  Log::Error(text);
  std::fprintf(stderr, "error: %s\n", text.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace cc::detail
