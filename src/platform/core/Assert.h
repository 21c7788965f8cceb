#pragma once
// Checks for programming errors: a broken precondition or invariant inside the engine or the
// game, never a failure the player's data or the network can cause (those are results the
// caller looks at). In debug builds a failed check writes one error line with the condition,
// the message and file:line, then aborts so the fault is seen where it happened. In release
// builds the check compiles to nothing and the condition is not evaluated.
//
//   CC_ASSERT(body, "car has no rigid body");

namespace cc::detail {
/// Logs the failed check and aborts the process.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace cc::detail

#ifdef NDEBUG
// sizeof keeps the condition compiled (names stay checked, no unused-variable warnings)
// without running it.
#define CC_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define CC_ASSERT(condition, message)                                               \
  (static_cast<bool>(condition)                                                     \
       ? static_cast<void>(0)                                                       \
       : ::cc::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
