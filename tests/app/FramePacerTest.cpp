// Windowed frame pacing, on a simulated clock: the loop does `work` seconds, asks the pacer
// when the next frame may start, and the clock jumps there.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/app/FramePacer.h"

namespace cc {
namespace {

struct PacedRun {
  std::vector<double> intervals;  // frame start to frame start
  bool capping = false;
};

PacedRun Simulate(const FramePacerSettings& settings, const std::vector<double>& work) {
  FramePacer pacer(settings);
  PacedRun run;
  double start = 100.0;
  for (double w : work) {
    const double done = start + w;
    const double next = std::max(done, pacer.NextFrameAt(done, w));
    run.intervals.push_back(next - start);
    start = next;
  }
  run.capping = pacer.Capping();
  return run;
}

TEST(FramePacer, HoldsToTheDisplayOnlyWhenTheSwapDoesNot) {
  const std::vector<double> light(120, 0.004), vsynced(120, 0.0166), heavy(120, 0.030);
  struct Case {
    const char* what;
    FramePacerSettings settings;
    const std::vector<double>& work;
    double interval;  // what every later frame should take
    bool capping;
  } cases[] = {
      {"virtual display at 60 Hz", {-1, 60}, light, 1.0 / 60, true},
      {"unknown refresh counts as 60 Hz", {-1, 0}, light, 1.0 / 60, true},
      {"a 144 Hz display", {-1, 144}, light, 1.0 / 144, true},
      {"vsync already holds the loop", {-1, 60}, vsynced, 0.0166, false},
      {"slower than the display: nothing to cap", {-1, 60}, heavy, 0.030, false},
      {"--fps-cap 30 holds whatever vsync does", {30, 60}, vsynced, 1.0 / 30, true},
      {"--fps-cap 0 never waits", {0, 60}, light, 0.004, false},
  };
  for (const Case& c : cases) {
    PacedRun run = Simulate(c.settings, c.work);
    EXPECT_EQ(run.capping, c.capping) << c.what;
    for (size_t i = 10; i < run.intervals.size(); ++i)
      ASSERT_NEAR(run.intervals[i], c.interval, 1e-9) << c.what << ", frame " << i;
  }
}

TEST(FramePacer, ALongFrameIsNotFollowedByABurstOfCatchUpFrames) {
  std::vector<double> work(60, 0.004);
  work[30] = 0.2;  // a hitch: a scene activation, a window move
  PacedRun run = Simulate({-1, 60}, work);
  // The hitch's successor may start at once (it ends one deadline late at most); after it
  // the loop keeps its pace instead of racing to make up the lost frames.
  int quick = 0;
  for (size_t i = 31; i < run.intervals.size(); ++i) quick += run.intervals[i] < 1.0 / 60 - 1e-9 ? 1 : 0;
  EXPECT_LE(quick, 1);
  for (size_t i = 33; i < run.intervals.size(); ++i) EXPECT_NEAR(run.intervals[i], 1.0 / 60, 1e-9) << i;
}

}  // namespace
}  // namespace cc
