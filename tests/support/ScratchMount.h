#pragma once
// Running part of a test in a child process: on a small private tmpfs (a full disk, a
// read-only folder) or under a time limit (a call that might block for good).
//
// The child is a fork of the test process, so the test's fixtures and values are there;
// gtest checks made inside it print their failures as usual, and the child's verdict comes
// back as a ChildResult. The mount is private to the child: nothing outside sees it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace cc::test {

enum class ChildResult {
  Passed,
  Failed,    // a check inside failed, or the child died
  TimedOut,  // the body did not return within the time limit
  NoMount,   // this machine does not allow a private mount (skip the test)
};

/// Text for a ChildResult, for test messages.
const char* Describe(ChildResult result);

/// Runs `body` in a child in which `folder` (an existing directory) is covered by a fresh
/// tmpfs of `bytes`. The child is killed after `limit`.
ChildResult RunOnScratchTmpfs(const std::filesystem::path& folder, uint64_t bytes,
                              const std::function<void()>& body,
                              std::chrono::seconds limit = std::chrono::seconds(60));

/// Runs `body` in a child that is killed after `limit`.
ChildResult RunWithin(std::chrono::seconds limit, const std::function<void()>& body);

/// Inside RunOnScratchTmpfs: makes the scratch tmpfs read-only (root cannot write it either).
bool RemountReadOnly(const std::filesystem::path& folder);

/// Writes `fillFile` until the file system holding it has about `bytesFree` left (tmpfs
/// counts whole pages). Returns false when that could not be reached.
bool FillDiskUntilFree(const std::filesystem::path& fillFile, uint64_t bytesFree);

}  // namespace cc::test
