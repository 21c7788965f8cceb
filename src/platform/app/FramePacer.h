#pragma once
// Windowed frame pacing. With working vsync the buffer swap already holds the loop to the
// display; on a virtual display (Xvfb, a remote session) it does not, and an uncapped loop
// would burn every core drawing frames nobody sees. The pacer then holds the loop to the
// display's refresh rate. It notices a throttling swap from the frames themselves: when the
// work of a frame (everything but the pacer's own wait) already takes most of a refresh
// period, waiting more would only cost frames.
#include <array>
#include <cstddef>

namespace cc {

struct FramePacerSettings {
  /// Frames per second to hold to whatever vsync does; 0 = no cap; < 0 = automatic (the
  /// display's rate, only while vsync does not throttle).
  int capFps = -1;
  /// The display's refresh rate; 0 or less when unknown (60 is assumed).
  int refreshHz = 0;
};

class FramePacer {
 public:
  explicit FramePacer(const FramePacerSettings& settings = {});

  /// Decides the wait after a frame: `now` is the steady-clock time in seconds and
  /// `workSeconds` what the frame took before this call. Returns the moment to wait for
  /// (<= now when the next frame may start at once).
  double NextFrameAt(double now, double workSeconds);
  /// NextFrameAt with the real clock, then waits precisely until then: sleeps most of the
  /// time and yields for the last stretch, since a sleep can overshoot by a scheduler tick.
  void Pace(double workSeconds);

  /// True while the automatic cap holds the loop (vsync does not throttle).
  bool Capping() const;
  /// Seconds per frame the pacer holds to (0 = none).
  double Period() const;

 private:
  static constexpr size_t kWindow = 31;  // frames whose median work time decides
  FramePacerSettings settings;
  double refreshPeriod;
  double deadline = -1;
  std::array<double, kWindow> recentWork{};
  size_t recorded = 0;
};

/// Seconds on the steady clock.
double SteadySeconds();

}  // namespace cc
