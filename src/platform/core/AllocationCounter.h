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

}  // namespace cc
