/*
 * Replaces the global new and delete operators so that each request is counted on its own thread
 * before memory is sought. The new forms lead to Allocate or AllocateAligned, which share Count,
 * and the delete forms go straight to free. The counters only grow, so a caller measures a stretch
 * of work by reading before and after it on the same thread.
 */
#include "platform/core/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replacing the global operator new is the one portable way to see every C++ allocation,
// including those inside the standard library. Counters are per thread so the web worker's
// allocations never show up in a frame's figure; thread_local in the executable is a plain
// load from the thread pointer, so the cost is one increment per allocation.
namespace {
thread_local uint64_t gAllocations = 0;
thread_local uint64_t gBytes = 0;
thread_local uint64_t gGameAllocations = 0;
// A depth rather than a flag, so leaving an inner scope doesn't end the outer one.
thread_local int gDriverDepth = 0;

void Count(std::size_t size) {
  ++gAllocations;
  gBytes += size;
  if (gDriverDepth == 0) ++gGameAllocations;
}

void* Allocate(std::size_t size) {
  // Counted once, outside the retry loop and with the size as requested, so a zero-size request
  // adds an allocation but no bytes.
  Count(size);
  // malloc(0) may return null, which would look like a failure here, while operator new must
  // return a real pointer.
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    // The handler may release memory, install another handler or throw; if it returns, the
    // allocation is tried again.
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::size_t alignment) {
  Count(size);
  // posix_memalign needs a power of two that is a multiple of the pointer size. With 8-byte
  // pointers, an alignment of 4 becomes 8.
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  if (size == 0) size = alignment;
  for (;;) {
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size) == 0) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
}  // namespace

namespace cc {
uint64_t AllocationCount() { return gAllocations; }
uint64_t AllocatedBytes() { return gBytes; }
uint64_t GameAllocationCount() { return gGameAllocations; }
DriverAllocationScope::DriverAllocationScope() { ++gDriverDepth; }
// Must run on the thread that opened the scope, since the depth is per thread.
DriverAllocationScope::~DriverAllocationScope() { --gDriverDepth; }
}  // namespace cc

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // Whatever the handler throws must be caught too, as an exception leaving a noexcept function
    // ends the program.
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, static_cast<std::size_t>(a));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, static_cast<std::size_t>(a));
  } catch (...) {
    return nullptr;
  }
}
// free accepts null and takes memory from both malloc and posix_memalign, so the delete forms can
// ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
