#include "platform/app/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace cc {
namespace {
// A frame whose work takes 80 % of a refresh period or more is held by the swap (or is too
// slow to cap): software vsync jitters by a few percent, so "about one period" needs margin.
constexpr double kThrottledShare = 0.8;
// Sleeps end up to a scheduler tick late; the last stretch is spent yielding instead.
constexpr double kSpinSeconds = 0.0015;
}  // namespace

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FramePacer::FramePacer(const FramePacerSettings& s)
    : settings(s), refreshPeriod(1.0 / (s.refreshHz > 0 ? s.refreshHz : 60)) {}

bool FramePacer::Capping() const {
  if (settings.capFps >= 0) return settings.capFps > 0;
  // Until a few frames are in, assume a display that does not throttle: a throttling swap
  // makes every wait zero anyway.
  if (recorded < 5) return true;
  std::array<double, kWindow> work = recentWork;
  const size_t n = std::min(recorded, kWindow);
  auto middle = work.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(work.begin(), middle, work.begin() + static_cast<std::ptrdiff_t>(n));
  return *middle < kThrottledShare * refreshPeriod;
}

double FramePacer::Period() const {
  if (settings.capFps > 0) return 1.0 / settings.capFps;
  return Capping() ? refreshPeriod : 0.0;
}

double FramePacer::NextFrameAt(double now, double workSeconds) {
  recentWork[recorded % kWindow] = workSeconds;
  ++recorded;
  const double period = Period();
  if (period <= 0) {
    deadline = -1;
    return now;
  }
  // Deadlines advance by whole periods so the rate holds on average; a frame that ran long
  // starts the count again instead of being followed by a burst of catch-up frames.
  deadline = deadline < 0 ? now + period - workSeconds : deadline + period;
  if (deadline < now - period) deadline = now;
  return deadline;
}

void FramePacer::Pace(double workSeconds) {
  const double until = NextFrameAt(SteadySeconds(), workSeconds);
  for (;;) {
    const double left = until - SteadySeconds();
    if (left <= 0) return;
    if (left > kSpinSeconds)
      std::this_thread::sleep_for(std::chrono::duration<double>(left - kSpinSeconds));
    else
      std::this_thread::yield();
  }
}

}  // namespace cc
