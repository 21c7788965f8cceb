#pragma once
// Counts heap allocations made through operator new on the calling thread, so a benchmark,
// a test or `--stats` can check that a steady frame allocates nothing.
//
// The counting operator new lives in AllocationCounter.cpp; it takes effect in any program
// that calls one of these functions (the linker then pulls that file in).
#include <cstdint>

namespace cc {

/// Allocations made through operator new on this thread since it started.
uint64_t AllocationCount();

/// Bytes requested through operator new on this thread since it started.
uint64_t AllocatedBytes();

/// The game's own share of AllocationCount(): the allocations made on this thread outside
/// every DriverAllocationScope.
uint64_t GameAllocationCount();

/// While one lives, this thread's allocations are the graphics driver's, not the game's:
/// the GL backend wraps its driver calls in one. Scopes nest.
class DriverAllocationScope {
 public:
  DriverAllocationScope();
  ~DriverAllocationScope();
  DriverAllocationScope(const DriverAllocationScope&) = delete;
  DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

}  // namespace cc
