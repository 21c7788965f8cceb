/*
 * Collects frame times in a fixed histogram and turns them into the summary line, so memory and
 * query cost stay the same however long the run is. AddFrame fills the bins and, for steady
 * frames, the allocation totals; FrameMsAt walks the bins to find a percentile. Line joins both
 * with the wall time and longest load, which have to be set before it is called or they print as
 * 0.
 */
#include "platform/app/RunStats.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace cc {

void RunStats::AddFrame(double seconds, uint64_t allocations, bool steady, uint64_t gameAllocations) {
  ++frames;
  // A 16.67 ms frame gives 16.67 / 0.05 = 333.4, so bin 333. Negative times count as 0, and the
  // upper limit is applied while the value is still a double, since casting one too large for
  // size_t is undefined.
  const double bin = std::floor(std::max(0.0, seconds * 1000.0) / kBinMs);
  histogram[static_cast<size_t>(std::min(bin, static_cast<double>(kBins - 1)))]++;
  if (steady) {
    ++steadyFrames;
    steadyAllocations += allocations;
    steadyGameAllocations += gameAllocations;
  }
}

double RunStats::FrameMsAt(double q) const {
  if (frames == 0) return 0;
  // The smallest frame time that at least q of all frames do not exceed (nearest rank).
  const auto rank = static_cast<int64_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(frames)));
  int64_t seen = 0;
  for (size_t i = 0; i < kBins; ++i) {
    seen += histogram[i];
    // The rank is at least 1, so q = 0 finds the first filled bin instead of stopping at an empty
    // bin 0. With 10 frames, q = 0.5 gives rank 5. The bin's midpoint is returned: bin 333 reads
    // 16.675 ms.
    if (seen >= std::max<int64_t>(rank, 1)) return (static_cast<double>(i) + 0.5) * kBinMs;
  }
  return static_cast<double>(kBins) * kBinMs;
}

double RunStats::PeakRssMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

std::string RunStats::Line() const {
  const double fps = wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0;
  auto perFrame = [this](uint64_t total) {
    return steadyFrames > 0 ? fmt::format("{:.2f}", static_cast<double>(total) / static_cast<double>(steadyFrames))
                            : std::string("n/a");
  };
  return fmt::format("stats: frames {} fps-mean {:.1f} frame-ms-p50 {:.2f} p99 {:.2f} peak-rss-mb {:.1f} "
                     "allocs-per-frame {} load-ms {:.1f} game-allocs-per-frame {}",
                     frames, fps, FrameMsAt(0.5), FrameMsAt(0.99), PeakRssMb(), perFrame(steadyAllocations),
                     longestLoad * 1000.0, perFrame(steadyGameAllocations));
}

}  // namespace cc
