// The --safe-area option: four pixel values, or a clear error.
#include <gtest/gtest.h>

#include "platform/app/App.h"

namespace cc {
namespace {

TEST(CommandLineOptions, SafeAreaTakesFourPixelValues) {
  struct Case {
    const char* value;
    bool ok;
  } cases[] = {{"0,60,1080,2190", true}, {"12.5,0,1000,700", true}, {"0,60,1080", false},
               {"0,60,1080,2190,5", false}, {"-1,0,10,10", false}, {"0,0,0,10", false}, {"a,b,c,d", false}};
  for (const Case& c : cases) {
    // Options are new for each case, so a flag set by an accepted value such as 0,60,1080,2190
    // cannot make the next, refused one look set.
    AppOptions o;
    bool help = false;
    std::string error;
    EXPECT_EQ(ParseCommandLine({"--safe-area", c.value}, o, help, error), c.ok) << c.value;
    EXPECT_EQ(o.safeAreaSet, c.ok) << c.value;
    // A refusal has to name the option in its message.
    if (!c.ok) {
      EXPECT_NE(error.find("--safe-area"), std::string::npos) << error;
    }
  }
  AppOptions o;
  bool help = false;
  std::string error;
  // The numbers are stored in the order typed: index 1 holds the second, 60, and index 3 the
  // fourth, 2190.
  ASSERT_TRUE(ParseCommandLine({"--size", "1080x2340", "--safe-area", "0,60,1080,2190"}, o, help, error));
  EXPECT_FLOAT_EQ(o.safeArea[1], 60);
  EXPECT_FLOAT_EQ(o.safeArea[3], 2190);
}

}  // namespace
}  // namespace cc
