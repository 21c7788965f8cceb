#include "platform/render/PassSchedule.h"

namespace cc {

PassSplitter::PassSplitter(uint64_t totalWork, int pieceCount) : total(totalWork), pieces(pieceCount) {}

bool PassSplitter::Add(uint64_t work) {
  done += work;
  // Once everything is in, the pass's own end hands the rest over.
  if (pieces < 2 || done >= total) return false;
  // Boundaries lie at k / pieces of the total; an item of more than a piece's worth
  // crosses several of them and is handed over once.
  bool crossed = false;
  const auto n = static_cast<uint64_t>(pieces);
  while (passed < n - 1 && done * n >= total * (passed + 1)) {
    ++passed;
    crossed = true;
  }
  if (crossed) ++handOvers;
  return crossed;
}

}  // namespace cc
