#include "platform/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cc {

std::FILE* OpenRegularForAppend(const std::string& path, uint64_t* size, std::string* why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A FIFO that no one reads refuses a non-blocking writer with ENXIO.
    *why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return nullptr;
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *why = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  // Back to blocking writes: a regular file never blocks for long, and short writes would
  // only complicate the appends.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) {
    *why = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  *size = static_cast<uint64_t>(info.st_size);
  return file;
}

}  // namespace cc
