#pragma once
// Timed sequences: C++20 coroutines started on a component with StartCoroutine.
//
//   Sequence Component::Blink() {
//     for (int i = 0; i < 3; ++i) {
//       light->SetEnabled(!light->Enabled());
//       co_await WaitForSeconds(0.5f);   // game time: follows the time scale
//     }
//     co_await OtherSequence();          // runs to its end, then we go on
//   }
//
// A sequence stops when its owner is destroyed or its object deactivated. After every
// resume, re-resolve anything kept across the wait (Ref<T>), never a raw pointer.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace cc {

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until };

struct SequenceRunner;

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    // Frames come from a pool of recycled blocks (see SequenceFramePool), so starting a
    // sequence on an impact or a ring does not reach the heap; a frame bigger than the
    // largest block falls back to it.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    SequenceRunner* runner = nullptr;
    std::coroutine_handle<> continuation;
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  explicit Sequence(Handle h) : handle(h) {}
  Sequence(Sequence&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  ~Sequence() {
    if (handle) handle.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle); }
  bool Done() const { return !handle || handle.done(); }

  // Awaiting a sequence from another one runs it to its end first.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() noexcept {}

 private:
  friend class Engine;
  Handle handle;
};

/// The state of one started sequence: its root frame and what its innermost frame waits for.
struct SequenceRunner {
  uint64_t id = 0;
  uint32_t ownerSlot = 0;
  uint32_t ownerGeneration = 0;
  Sequence root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;  // game or unscaled seconds, for timed waits
  std::function<bool()> condition;
  bool finished = false;
  bool stopped = false;
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept { h.promise().runner->wait = K; }
  void await_resume() const noexcept {}
};
double GameTimeNow();
double UnscaledTimeNow();
}  // namespace detail

/// Resumes after the next frame's updates.
inline detail::SimpleWait<WaitKind::NextFrame> WaitNextFrame() { return {}; }
/// Resumes at the end of this frame, after rendering.
inline detail::SimpleWait<WaitKind::EndOfFrame> WaitEndOfFrame() { return {}; }
/// Resumes after the next physics step.
inline detail::SimpleWait<WaitKind::FixedStep> WaitFixedStep() { return {}; }

struct WaitForSeconds {
  float seconds;  ///< game time: scaled, so never ends at time scale 0
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;  ///< unscaled seconds
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;  ///< checked once per frame after the updates
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

/// The pool behind sequence frames: blocks in a few size classes, kept on free lists when
/// a sequence ends. Each class starts with kPrewarmedFrames blocks; a class that runs dry
/// grows by one heap block, which then stays in the pool.
struct SequenceFramePool {
  static constexpr std::size_t kLargestFrame = 4096;  ///< bytes; bigger frames use the heap
  static constexpr int kPrewarmedFrames = 32;         ///< per size class
  /// Blocks currently handed out, for tests.
  static int FramesInUse();
};

/// Identifies a started sequence, for StopCoroutine.
struct Coroutine {
  uint64_t id = 0;
};

}  // namespace cc
