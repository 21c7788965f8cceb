// --quality pins the graphics level for a run: the game applying its saved setting later
// must not undo it.
#include <gtest/gtest.h>

#include "platform/render/QualitySettings.h"

namespace cc {
namespace {

TEST(QualityPin, APinnedLevelHoldsAgainstLaterSetsUntilLifted) {
  SetQualityLevel(2);
  PinQualityLevel(0);
  EXPECT_EQ(QualityLevel(), 0);
  SetQualityLevel(2, true);  // what a settings screen does with the stored "Quality"
  EXPECT_EQ(QualityLevel(), 0);
  EXPECT_FALSE(QualitySettings::ShadowsAllowed());
  PinQualityLevel(-1);
  EXPECT_EQ(QualityLevel(), 0);  // lifting the pin keeps the level until the next set
  SetQualityLevel(2);
  EXPECT_EQ(QualityLevel(), 2);
}

}  // namespace
}  // namespace cc
