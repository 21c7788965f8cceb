// The log: outside text cannot forge a line or reach the terminal as control bytes, the log
// file is only ever a regular file, a file that cannot be opened says so, and the file is
// capped.
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScratchMount.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
 protected:
  LogTest() {
    Log::SetConsole(false);
    folder = fs::temp_directory_path() /
             ("cc_log_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~LogTest() override {
    Log::OpenFile("");
    Log::SetConsole(true);
    fs::remove_all(folder);
  }

  static std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path folder;
};

TEST(LogEscape, ControlBytesBecomeVisibleEscapes) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"plain text", "Racer 2: Crash!", "Racer 2: Crash!"},
      {"UTF-8 stays", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},
      {"newline and return", "a\nerror: forged\r", "a\\nerror: forged\\r"},
      {"tab", "a\tb", "a\\tb"},
      {"terminal escape and bell", "\x1b]0;owned\a\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"backslash", "C:\\x1b", "C:\\\\x1b"},
      {"C1 control in UTF-8 (CSI)", "\xc2\x9b" "31m", "\\xc2\\x9b31m"},
      {"a lone byte that is not UTF-8", "\x9b" "31m", "\\x9b31m"},
      {"a cut-off sequence", "\xe2\x82", "\\xe2\\x82"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"a byte that never starts UTF-8", "\xf8\x88\x80\x80\x80", "\\xf8\\x88\\x80\\x80\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Log::Escape(c.in), c.out) << c.name;
}

// A store link with a newline and terminal escapes, logged without Log::Escape at the call
// site: still one line in the file, in the capture, and no control byte anywhere.
TEST_F(LogTest, AnUnescapedValueCannotForgeALine) {
  const fs::path path = folder / "crashcourse.log";
  ASSERT_TRUE(Log::OpenFile(path.string()));
  Log::Capture capture;
  Log::Info("Rate Link " + std::string("https://x\nerror: Prefs store damaged\x1b[2J\a"));
  Log::OpenFile("");
  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Rate Link https://x\\nerror: Prefs store damaged\\x1b[2J\\x07");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text, lines[0]);
}

// Something other than a regular file where the log goes: the game must not block on it
// (a FIFO with no reader blocks a plain open for good) nor write into it.
TEST_F(LogTest, OnlyARegularFileIsUsedAsTheLogFile) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    const char* reason;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "directory"},
      {"a folder that does not exist", [](const fs::path&) {}, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = std::string(c.name) == "a folder that does not exist"
                              ? folder / "missing" / "crashcourse.log"
                              : folder / "crashcourse.log";
    fs::remove_all(folder / "crashcourse.log");
    c.make(path);
    const fs::path errFile = folder / "stderr.txt";
    test::ChildResult result = test::RunWithin(std::chrono::seconds(10), [&] {
      // Catch what goes to stderr, where a failed open must say so even with the console off.
      FILE* err = std::freopen(errFile.c_str(), "w", stderr);
      ASSERT_NE(err, nullptr);
      Log::Capture capture;
      EXPECT_FALSE(Log::OpenFile(path.string()));
      Log::Info("a line");
      std::fflush(stderr);
      EXPECT_EQ(capture.Count(LogLevel::Error, "Could not open the log file"), 1);
    });
    EXPECT_EQ(result, test::ChildResult::Passed) << test::Describe(result);
    const std::vector<std::string> err = ReadLines(errFile);
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find("could not open the log file"), std::string::npos) << err[0];
    EXPECT_NE(err[0].find(c.reason), std::string::npos) << err[0];
  }
}

// Past the cap the file becomes "<name>.1" and a fresh one starts; nothing else piles up.
TEST_F(LogTest, TheLogFileRotatesAtItsCap) {
  const fs::path path = folder / "crashcourse.log";
  constexpr uint64_t kCap = 4096;
  ASSERT_TRUE(Log::OpenFile(path.string(), kCap));
  const std::string filler(90, 'x');
  for (int i = 0; i < 500; ++i) Log::Info("line {} {}", i, filler);
  Log::OpenFile("");
  EXPECT_LE(fs::file_size(path), kCap);
  ASSERT_TRUE(fs::exists(folder / "crashcourse.log.1"));
  EXPECT_LE(fs::file_size(folder / "crashcourse.log.1"), kCap);
  EXPECT_GT(fs::file_size(folder / "crashcourse.log.1"), kCap / 2);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 2);
  // The newest lines are in the current file, the ones just before in ".1", none lost between.
  std::vector<std::string> lines = ReadLines(folder / "crashcourse.log.1");
  for (const std::string& line : ReadLines(path)) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "line 499 " + filler);
  const int first = std::stoi(lines.front().substr(5));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], "line " + std::to_string(first + static_cast<int>(i)) + " " + filler);

  // A reopened log continues the current file and keeps counting its size.
  const uintmax_t before = fs::file_size(path);
  ASSERT_TRUE(Log::OpenFile(path.string(), kCap));
  Log::Info("after reopening");
  Log::OpenFile("");
  EXPECT_EQ(fs::file_size(path), before + std::string("after reopening\n").size());
}

}  // namespace
}  // namespace cc
