/*
 * Forks the test process, runs the body in the child and turns the way the child ended into a
 * ChildResult. RunOnScratchTmpfs and RunWithin share RunChild and differ in the prepare step,
 * which runs after the fork so that its mounts stay out of the parent. The verdict comes back as
 * an exit code or a signal, so ordinary variables the body changes keep their old values in the
 * parent.
 */
#include "support/ScratchMount.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace cc::test {
namespace {

constexpr int kExitPassed = 0;
constexpr int kExitFailed = 1;
constexpr int kExitNoMount = 77;

bool WriteText(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A short write counts as failure, since the kernel takes an id map in one write only.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// A private mount namespace; as an ordinary user also a user namespace in which we are root.
bool EnterPrivateMounts() {
  if (::unshare(CLONE_NEWNS) != 0) {
    // Read before the unshare: in a new user namespace the ids are unmapped until the maps below
    // are written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // An ordinary user may write gid_map only after setgroups is denied.
    WriteText("/proc/self/setgroups", "deny");
    // With uid 1000 the line is "0 1000 1": root inside is user 1000 outside, for a range of one
    // id.
    if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")) return false;
    if (!WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) return false;
  }
  // Keep our mounts from reaching the parent's namespace.
  return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

ChildResult RunChild(std::chrono::seconds limit, const std::function<bool()>& prepare,
                     const std::function<void()>& body) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t child = ::fork();
  if (child < 0) return ChildResult::Failed;
  if (child == 0) {
    ::alarm(static_cast<unsigned>(limit.count()));
    // The alarm is already running, so the limit covers prepare too. _exit skips the exit handlers
    // and static destructors inherited from the parent.
    if (!prepare()) ::_exit(kExitNoMount);
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(::testing::Test::HasFailure() ? kExitFailed : kExitPassed);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The alarm's default action kills the child, so SIGALRM means the time ran out; another signal,
  // such as a crash, is a failure.
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? ChildResult::TimedOut : ChildResult::Failed;
  if (WEXITSTATUS(status) == kExitNoMount) return ChildResult::NoMount;
  return WEXITSTATUS(status) == kExitPassed ? ChildResult::Passed : ChildResult::Failed;
}

}  // namespace

const char* Describe(ChildResult result) {
  switch (result) {
    case ChildResult::Passed: return "passed";
    case ChildResult::Failed: return "failed";
    case ChildResult::TimedOut: return "timed out (blocked)";
    case ChildResult::NoMount: return "no private mount allowed";
  }
  return "?";
}

ChildResult RunOnScratchTmpfs(const std::filesystem::path& folder, uint64_t bytes,
                              const std::function<void()>& body, std::chrono::seconds limit) {
  auto prepare = [&] {
    // Must come before the mount, which would otherwise cover the folder for other processes too.
    if (!EnterPrivateMounts()) return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  };
  return RunChild(limit, prepare, body);
}

ChildResult RunWithin(std::chrono::seconds limit, const std::function<void()>& body) {
  return RunChild(limit, [] { return true; }, body);
}

bool RemountReadOnly(const std::filesystem::path& folder) {
  // Changes the existing mount, so `folder` must be the mount point itself; a file still open for
  // writing there makes the call fail.
  return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool FillDiskUntilFree(const std::filesystem::path& fillFile, uint64_t bytesFree) {
  auto freeBytes = [&]() -> uint64_t {
    struct statvfs info{};
    if (::statvfs(fillFile.parent_path().c_str(), &info) != 0) return 0;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
  };
  int fd = ::open(fillFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::vector<char> page(4096, 0);
  bool ok = true;
  while (ok && freeBytes() > bytesFree)
    ok = ::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
  ::close(fd);
  // Free space must end within one page below the target: from 40960 free with a target of 10000,
  // eight pages leave 8192, and 8192 + 4096 is above 10000. A disk that starts out fuller than
  // that gives false.
  return freeBytes() <= bytesFree && freeBytes() + page.size() > bytesFree;
}

}  // namespace cc::test
