#include "platform/core/Sequence.h"

#include <cstdio>
#include <exception>

#include "platform/core/Time.h"

namespace cc {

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
