// Platform identity; outside links: only web links are opened, and headless runs only log them.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// Children of this process that have ended and not been reaped.
int ZombieChildren() {
  int zombies = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return -1;
  while (dirent* entry = readdir(proc)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold spaces, so read after the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == getpid() && state == 'Z') ++zombies;
  }
  closedir(proc);
  return zombies;
}

// A windowed run hands links to the desktop's launcher. Each launcher must be reaped, or
// every opened store page leaves a zombie for the rest of the run.
TEST(OpenURL, OpenedLinksLeaveNoZombieProcess) {
  namespace fs = std::filesystem;
  Log::SetConsole(false);
  const fs::path bin = fs::temp_directory_path() / ("cc_open_" + std::to_string(getpid()));
  fs::create_directories(bin);
  {
    // A launcher that records its arguments and exits at once.
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.$$\"\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
  Application::SetHeadless(false);
  Application::ResetRunState();

  constexpr int kLinks = 3;
  for (int i = 0; i < kLinks; ++i)
    EXPECT_TRUE(Application::OpenURL("https://play.example/details?id=racer&n=" + std::to_string(i)));

  // Wait for the launchers to have run and ended, then give a reaper time to act.
  auto launched = [&] {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(bin))
      n += entry.path().filename().string().starts_with("xdg-open.");
    return n;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (launched() < kLinks && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(launched(), kLinks);
  int zombies = 0;
  for (int tries = 0; tries < 100 && (zombies = ZombieChildren()) != 0; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(zombies, 0);

  // Each launcher got the link as its one argument.
  for (const auto& entry : fs::directory_iterator(bin)) {
    if (!entry.path().filename().string().starts_with("xdg-open.")) continue;
    std::ifstream in(entry.path());
    std::string first, second;
    std::getline(in, first);
    EXPECT_TRUE(first.starts_with("https://play.example/details?id=racer&n=")) << first;
    EXPECT_FALSE(std::getline(in, second)) << second;
  }

  setenv("PATH", savedPath.c_str(), 1);
  Application::SetHeadless(true);
  Application::ResetRunState();
  fs::remove_all(bin);
}

// Link text from downloads reaches the log escaped.
TEST(OpenURL, LinksAreLoggedEscaped) {
  Log::SetConsole(false);
  Application::SetHeadless(true);
  Application::ResetRunState();
  Log::Capture log;
  EXPECT_TRUE(Application::OpenURL("https://play.example/\xc2\x9b" "2J\\x"));
  EXPECT_FALSE(Application::OpenURL("https://play.example/\n\x1b[2J"));
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "open link: https://play.example/\\xc2\\x9b2J\\\\x");
  EXPECT_EQ(log.Lines()[1].text,
            "Refused to open link that is not http or https: https://play.example/\\n\\x1b[2J");
  Application::ResetRunState();
}

}  // namespace
}  // namespace cc
