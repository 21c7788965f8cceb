// Platform identity; outside links: only web links are opened, and headless runs only log them.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace cc {
namespace {

TEST(OpenURL, AcceptsOnlyWebLinks) {
  Log::SetConsole(false);
  Application::SetHeadless(true);
  Application::ResetRunState();
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://example.org/privacy", true},
      {"HTTP://example.org", true},
      {"market://details?id=game", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},        // a space would split the argument
      {"https://example.org/\n--new-window", false},
      {"-https://example.org", false},
      {"https://", false},
      {"", false},
  };
  Log::Capture log;
  for (auto& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
  ASSERT_EQ(Application::OpenedURLs().size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Info, "open link: https://example.org/privacy"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Refused to open link"), 8);
}

TEST(Platform, DesktopTakesTheAndroidBranchesUntilATestReplacesIt) {
  Application::ResetRunState();
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  Application::SetPlatform(RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Application::platform(), RuntimePlatform::IPhonePlayer);
  EXPECT_STREQ(Application::PlatformName(Application::platform()), "IPhonePlayer");
  // A new run in the same process starts on the build's own platform again.
  Application::ResetRunState();
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
}

}  // namespace
}  // namespace cc
