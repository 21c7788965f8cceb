#pragma once
// When the renderer hands its work to the software rasteriser. The rasteriser starts on a
// pass only once the pass is handed over, and while it works the game's thread would sit
// waiting; handing a long pass over in a few pieces lets the first pieces be drawn while
// the later ones are still being set up. No GL here: the renderer asks, tests check.
#include <cstdint>

namespace cc {

/// Cuts a pass of known total work into `pieces` runs of about equal work.
class PassSplitter {
 public:
  /// `totalWork` in any unit (the renderer counts triangle indices); `pieces` below 2
  /// never asks for a hand-over.
  PassSplitter(uint64_t totalWork, int pieces);
  /// Counts `work` as submitted; true when that completes a piece other than the last,
  /// so what has been submitted so far should go to the rasteriser now.
  bool Add(uint64_t work);
  int HandOvers() const { return handOvers; }

 private:
  uint64_t total, done = 0, passed = 0;
  int pieces, handOvers = 0;
};

}  // namespace cc
