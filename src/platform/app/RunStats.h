#pragma once
// What `--stats` prints when a run ends: frame count and rate, frame-time percentiles, the
// peak resident memory, the main thread's allocations per steady frame and the longest
// loading-screen load. Recording a frame allocates nothing, so the figures do not count the
// measurement itself.
#include <array>
#include <cstdint>
#include <string>

namespace cc {

class RunStats {
 public:
  /// Frames after a scene activation that still warm up (caches, first draws of new
  /// meshes, text layout) and are left out of allocs-per-frame: half a second at 60 Hz.
  static constexpr int64_t kWarmupFrames = 30;

  /// One frame: its real duration (start to the next frame's start, pacing included), the
  /// main thread's allocations during it, and whether it was a steady frame (no load
  /// building or activating, not within the warm-up after an activation). `gameAllocations`
  /// is the part made outside the graphics driver's calls.
  void AddFrame(double seconds, uint64_t allocations, bool steady, uint64_t gameAllocations);
  void AddFrame(double seconds, uint64_t allocations, bool steady) { AddFrame(seconds, allocations, steady, allocations); }
  /// The run's wall time from the first frame's start to the last frame's end.
  void SetWallSeconds(double seconds) { wallSeconds = seconds; }
  void SetLongestLoadSeconds(double seconds) { longestLoad = seconds; }

  int64_t Frames() const { return frames; }
  /// Frame time at quantile q (0..1) in milliseconds, to the histogram's 0.05 ms.
  double FrameMsAt(double q) const;

  /// The one line: "stats: frames N fps-mean F frame-ms-p50 A p99 B peak-rss-mb R
  /// allocs-per-frame K load-ms L game-allocs-per-frame G". The allocation figures read
  /// "n/a" when no frame was steady; G leaves out what the graphics driver allocates inside
  /// its calls (zero headless, where there is no driver).
  std::string Line() const;

  /// Peak resident set of this process so far, in MiB.
  static double PeakRssMb();

 private:
  static constexpr double kBinMs = 0.05;
  static constexpr size_t kBins = 20000;  // up to one second; longer frames share the last bin
  std::array<uint32_t, kBins> histogram{};
  int64_t frames = 0;
  int64_t steadyFrames = 0;
  uint64_t steadyAllocations = 0;
  uint64_t steadyGameAllocations = 0;
  double wallSeconds = 0;
  double longestLoad = 0;
};

}  // namespace cc
