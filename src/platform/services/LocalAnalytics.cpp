#include "platform/services/LocalAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace cc {
namespace {

using Json = nlohmann::ordered_json;

std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

Json ToJson(const AnalyticsValue& v) {
  if (v.IsInteger()) return v.AsInteger();
  if (v.IsReal()) {
    double d = v.AsReal();
    // JSON has no NaN or infinity; such a value is written as null rather than breaking the line.
    return std::isfinite(d) ? Json(d) : Json(nullptr);
  }
  return v.AsString();
}

// Opens `path` for appending without blocking (a FIFO with no reader would block a plain
// open forever) and only when it is a regular file. Null with the reason otherwise.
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
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "ab");
  if (!f) {
    *why = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  *size = static_cast<uint64_t>(info.st_size);
  return f;
}

}  // namespace

struct LocalAnalytics::Impl {
  std::FILE* file = nullptr;
  uint64_t bytes = 0;  // size of the file as far as this process wrote it
  uint64_t maxBytes = kMaxFileBytes;
  bool reportedWriteError = false;

  // Moves the full file to "<path>.1" and starts a fresh one; false when that failed (the
  // file is then closed, so the disk cannot fill).
  bool Rotate(const std::string& path) {
    std::fclose(file);
    file = nullptr;
    std::string why;
    const std::string previous = path + ".1";
    if (std::rename(path.c_str(), previous.c_str()) != 0)
      why = std::strerror(errno);
    else
      file = OpenRegularForAppend(path, &bytes, &why);
    if (!file) Log::Error("Analytics file {} is full and could not be started again ({}); events are not kept",
                          Log::Escape(path), why);
    return file != nullptr;
  }
};

LocalAnalytics::LocalAnalytics(std::string filePath, uint64_t maxBytes)
    : impl(std::make_unique<Impl>()), file(std::move(filePath)) {
  impl->maxBytes = maxBytes;
  std::string why;
  impl->file = OpenRegularForAppend(file, &impl->bytes, &why);
  if (!impl->file)
    Log::Error("Analytics file {} could not be opened ({}); events are not kept", Log::Escape(file), why);
}

LocalAnalytics::~LocalAnalytics() {
  if (impl->file) std::fclose(impl->file);
}

std::string LocalAnalytics::ToJsonLine(const AnalyticsEvent& event) {
  Json j;
  j["time"] = UtcNow();
  j["kind"] = AnalyticsKindName(event.kind);
  j["name"] = event.name;
  if (!event.campaign.empty()) j["campaign"] = event.campaign;
  Json params = Json::object();
  for (auto& [k, v] : event.params.entries()) params[k] = ToJson(v);
  j["params"] = std::move(params);
  // Names from downloaded data may hold broken UTF-8: replace it rather than throw.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void LocalAnalytics::Record(const AnalyticsEvent& event) {
  if (!impl->file) return;
  std::string line = ToJsonLine(event);
  line += '\n';
  if (impl->bytes > 0 && impl->bytes + line.size() > impl->maxBytes && !impl->Rotate(file)) return;
  bool ok = std::fwrite(line.data(), 1, line.size(), impl->file) == line.size();
  ok = std::fflush(impl->file) == 0 && ok;
  impl->bytes += line.size();
  if (ok) {
    ++written;
  } else if (!impl->reportedWriteError) {
    impl->reportedWriteError = true;
    Log::Error("Analytics event could not be written to {}", Log::Escape(file));
  }
}

std::shared_ptr<LocalAnalytics> InstallLocalAnalytics() {
  auto local = std::make_shared<LocalAnalytics>(Application::persistentDataPath() + "/analytics.jsonl");
  Analytics::RemoveAllServices();
  Analytics::AddService(local);
  return local;
}

}  // namespace cc
