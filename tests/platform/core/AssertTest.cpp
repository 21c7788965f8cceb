// Programming-error checks: a failed CC_ASSERT says what and where, then stops the game.
#include <gtest/gtest.h>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

namespace cc {
namespace {

#ifdef NDEBUG
TEST(AssertDeathTest, ChecksCompileAwayInRelease) {
  int evaluated = 0;
  CC_ASSERT(++evaluated == 5, "never evaluated");
  EXPECT_EQ(evaluated, 0);
}
#else
TEST(AssertDeathTest, FailedCheckAbortsWithTheMessageAndPlace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int evaluated = 0;
  CC_ASSERT(++evaluated == 1, "holds");
  EXPECT_EQ(evaluated, 1);
  EXPECT_DEATH(CC_ASSERT(evaluated == 3, "car has no body"),
               "assertion failed: car has no body \\(evaluated == 3\\) at .*AssertTest\\.cpp:[0-9]+");

  // Reaching through a handle whose object is gone is caught where it happens.
  Ref<Component> empty;
  EXPECT_DEATH((void)empty->Enabled(), "dereferenced an empty Ref.*Object\\.h:[0-9]+");
  EXPECT_DEATH((void)(*empty).Enabled(), "dereferenced an empty Ref");
}
#endif

}  // namespace
}  // namespace cc
