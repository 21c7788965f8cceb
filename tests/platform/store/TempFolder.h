/*
 * Gives tests a uniquely named directory that lives exactly as long as the object, which is why
 * copying is disabled: a second owner would delete it too.
 */
#pragma once
// A fresh folder under the system temp directory for one test, removed afterwards.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

namespace cc::test {

class TempFolder {
 public:
  TempFolder() {
    // Separates folders made within the same clock tick; the process id separates test processes
    // running side by side.
    static std::atomic<int> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    path = std::filesystem::temp_directory_path() /
           ("cc_store_" + std::to_string(getpid()) + "_" + std::to_string(ticks) + "_" +
            std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string String() const { return path.string(); }

  std::filesystem::path path;
};

}  // namespace cc::test
