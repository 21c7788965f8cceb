#include "platform/core/Assert.h"

#include <cstdlib>

#include "platform/core/Log.h"

namespace cc::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  Log::Error("assertion failed: {} ({}) at {}:{}", message, condition, file, line);
  std::abort();
}

}  // namespace cc::detail
