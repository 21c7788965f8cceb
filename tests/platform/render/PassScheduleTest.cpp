// Handing a long pass to the rasteriser in pieces: where the hand-overs fall for even and
// uneven work, and that a pass never hands over its very end (the pass does that itself).
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/PassSchedule.h"

namespace cc {
namespace {

TEST(PassSplitter, HandsOverAtEachShareOfTheWorkAndNeverAtTheEnd) {
  struct Case {
    const char* what;
    std::vector<uint64_t> items;
    int pieces;
    std::vector<size_t> handOverAfter;  // item indices
  } cases[] = {
      {"nine even items in three", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, {2, 5}},
      {"ten even items in three", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, {3, 6}},
      {"a big item first crosses both boundaries once", {80, 10, 10}, 3, {0}},
      {"a big item last", {10, 10, 80}, 3, {}},
      {"one piece", {5, 5, 5}, 1, {}},
      {"no pieces asked for", {5, 5, 5}, 0, {}},
      {"a single item", {42}, 3, {}},
      {"items without work between", {0, 3, 0, 3, 0, 3}, 3, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t total = 0;
    for (uint64_t w : c.items) total += w;
    PassSplitter splitter(total, c.pieces);
    std::vector<size_t> after;
    for (size_t i = 0; i < c.items.size(); ++i)
      if (splitter.Add(c.items[i])) after.push_back(i);
    EXPECT_EQ(after, c.handOverAfter);
    EXPECT_EQ(splitter.HandOvers(), static_cast<int>(c.handOverAfter.size()));
  }
}

TEST(PassSplitter, AnEmptyPassHandsNothingOver) {
  PassSplitter splitter(0, 3);
  EXPECT_FALSE(splitter.Add(0));
  EXPECT_FALSE(splitter.Add(0));
  EXPECT_EQ(splitter.HandOvers(), 0);
}

}  // namespace
}  // namespace cc
