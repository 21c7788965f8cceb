#include "platform/core/Sequence.h"

#include <array>
#include <cstdio>
#include <exception>
#include <mutex>
#include <new>

#include "platform/core/Time.h"

namespace cc {

namespace {
// Size classes double from 128 bytes: a wait-a-second sequence is ~100 bytes, a sequence
// holding a copied collision a few hundred. Sequences normally start and end on the main
// thread; the lock keeps a start on another thread correct and costs nothing uncontended.
constexpr std::size_t kSmallestClass = 128;
constexpr int kClasses = 6;  // 128 .. 4096
static_assert(kSmallestClass << (kClasses - 1) == SequenceFramePool::kLargestFrame);

struct FreeBlock {
  FreeBlock* next;
};

class FramePool {
 public:
  void* Take(std::size_t size) {
    const int c = ClassOf(size);
    std::lock_guard<std::mutex> lock(mutex);
    if (!prewarmed) Prewarm();
    ++inUse;
    if (FreeBlock* block = free[static_cast<size_t>(c)]) {
      free[static_cast<size_t>(c)] = block->next;
      return block;
    }
    return ::operator new(ClassSize(c));
  }
  void Give(void* frame, std::size_t size) noexcept {
    const int c = ClassOf(size);
    std::lock_guard<std::mutex> lock(mutex);
    --inUse;
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = free[static_cast<size_t>(c)];
    free[static_cast<size_t>(c)] = block;
  }
  int InUse() {
    std::lock_guard<std::mutex> lock(mutex);
    return inUse;
  }

 private:
  static int ClassOf(std::size_t size) {
    int c = 0;
    while ((kSmallestClass << c) < size) ++c;
    return c;
  }
  static std::size_t ClassSize(int c) { return kSmallestClass << c; }
  void Prewarm() {
    // The first sequence of the run (a scene's start-up, while it loads) fills every class.
    prewarmed = true;
    for (int c = 0; c < kClasses; ++c)
      for (int i = 0; i < SequenceFramePool::kPrewarmedFrames; ++i) {
        auto* block = static_cast<FreeBlock*>(::operator new(ClassSize(c)));
        block->next = free[static_cast<size_t>(c)];
        free[static_cast<size_t>(c)] = block;
      }
  }

  std::mutex mutex;
  std::array<FreeBlock*, kClasses> free{};
  bool prewarmed = false;
  int inUse = 0;
};

// Never destroyed: frames may still be freed while static objects are torn down.
FramePool& Pool() {
  static auto* pool = new FramePool();
  return *pool;
}
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  if (size > SequenceFramePool::kLargestFrame) return ::operator new(size);
  return Pool().Take(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (size > SequenceFramePool::kLargestFrame) {
    ::operator delete(frame);
    return;
  }
  Pool().Give(frame, size);
}

int SequenceFramePool::FramesInUse() { return Pool().InUse(); }

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // A nested sequence ended: its parent becomes the frame that waits.
    p.runner->leaf = p.continuation;
    return p.continuation;
  }
  p.runner->finished = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  // Game code does not throw across a wait; if it does, that is a programming error.
  std::fputs("error: unhandled exception in a sequence\n", stderr);
  std::terminate();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  SequenceRunner* runner = parent.promise().runner;
  handle.promise().runner = runner;
  handle.promise().continuation = parent;
  runner->leaf = handle;
  runner->wait = WaitKind::None;
  return handle;
}

namespace detail {
double GameTimeNow() { return Time::time(); }
double UnscaledTimeNow() { return Time::unscaledTime(); }
}  // namespace detail

void WaitForSeconds::await_suspend(Sequence::Handle h) noexcept {
  SequenceRunner* r = h.promise().runner;
  r->wait = WaitKind::Seconds;
  r->resumeAt = detail::GameTimeNow() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) noexcept {
  SequenceRunner* r = h.promise().runner;
  r->wait = WaitKind::RealSeconds;
  r->resumeAt = detail::UnscaledTimeNow() + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
  SequenceRunner* r = h.promise().runner;
  r->wait = WaitKind::Until;
  r->condition = std::move(condition);
}

}  // namespace cc
