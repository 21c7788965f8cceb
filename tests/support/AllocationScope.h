#pragma once
// Counts the heap allocations the calling thread makes while the scope is alive, so a test
// can say "these frames allocate nothing" in one line.
#include <cstdint>

#include "platform/core/AllocationCounter.h"

namespace cc::test {

class AllocationScope {
 public:
  AllocationScope() : startCount(AllocationCount()), startBytes(AllocatedBytes()) {}

  /// Allocations through operator new on this thread since the scope began.
  uint64_t Count() const { return AllocationCount() - startCount; }
  /// Bytes those allocations asked for.
  uint64_t Bytes() const { return AllocatedBytes() - startBytes; }

 private:
  uint64_t startCount;
  uint64_t startBytes;
};

}  // namespace cc::test
