/*
 * Stores the settings as one encoded file in the persistent data folder and reads them back. A
 * save goes to a temporary file that is synced and then renamed over the real one, so an
 * interrupted save leaves the previous file in place. Both directions accept only regular files,
 * and failures are logged and returned, not thrown.
 */
#include "promo/vep/VEP_Ads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "promo/vep/VEP_FileFormat.h"

namespace vep {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  // write may accept only part of the data: if 600 of 1000 bytes go out, the next call starts at
  // 600 and asks for 400. A signal just repeats the call, and a result of zero counts as failure
  // so the loop cannot spin forever.
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".".
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string VEP_Ads::FilePath() { return cc::Application::persistentDataPath() + kFileName; }

bool VEP_Ads::SaveVEP_DataFile(const VEP_Data& data) {
  const std::string path = FilePath();
  // Beside the target, because rename replaces a file atomically only within one file system.
  const std::string temp = path + ".tmp";
  std::vector<uint8_t> bytes = EncodeVEP_Data(data);

  // Non-blocking, and only a regular file: a FIFO left in the temporary file's place would
  // otherwise hold the game here for good.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    cc::Log::Error("Could not write the settings file {}: {}", cc::Log::Escape(temp), ErrnoText());
    return false;
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    cc::Log::Error("Could not write the settings file {}: not a regular file", cc::Log::Escape(temp));
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The data must reach the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Taken before close, which may overwrite errno; a later close error is reported only when
  // nothing failed earlier.
  std::string why = ok ? "" : ErrnoText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrnoText();
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = ErrnoText();
  }
  if (!ok) {
    cc::Log::Error("Could not write the settings file {}: {}", cc::Log::Escape(path), why);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is on disk only once the folder is synced.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<VEP_Data> VEP_Ads::GetData() {
  const std::string path = FilePath();
  // Opening a FIFO for reading blocks until a writer comes; O_NONBLOCK returns at once and
  // the regular-file check below refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A file that does not exist yet is a normal state and stays silent; other errors are logged.
    if (errno != ENOENT)
      cc::Log::Error("Could not read the settings file {}: {}", cc::Log::Escape(path), ErrnoText());
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  struct stat info{};
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<uint64_t>(info.st_size) <= kMaxFileBytes;
  if (ok) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // Zero means the file ended before the size fstat gave; failing here keeps the zero-filled
      // rest of the buffer from being decoded.
      if (n <= 0) ok = false;
      else done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  if (!ok) {
    cc::Log::Error("Could not read the settings file {}: not a readable file of at most {} bytes",
                   cc::Log::Escape(path), kMaxFileBytes);
    return std::nullopt;
  }
  std::string why;
  std::optional<VEP_Data> data = DecodeVEP_Data(bytes, &why);
  if (!data) cc::Log::Error("Ignoring the settings file {}: {}", cc::Log::Escape(path), why);
  return data;
}

}  // namespace vep
