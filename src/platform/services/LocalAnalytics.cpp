#include "platform/services/LocalAnalytics.h"

#include <chrono>
#include <cmath>
#include <cstdio>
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

}  // namespace

struct LocalAnalytics::Impl {
  std::FILE* file = nullptr;
  bool reportedWriteError = false;
};

LocalAnalytics::LocalAnalytics(std::string filePath) : impl(std::make_unique<Impl>()), file(std::move(filePath)) {
  impl->file = std::fopen(file.c_str(), "ab");
  if (!impl->file) Log::Error("Analytics file {} could not be opened; events are not kept", file);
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
  bool ok = std::fwrite(line.data(), 1, line.size(), impl->file) == line.size();
  ok = std::fflush(impl->file) == 0 && ok;
  if (ok) {
    ++written;
  } else if (!impl->reportedWriteError) {
    impl->reportedWriteError = true;
    Log::Error("Analytics event could not be written to {}", file);
  }
}

std::shared_ptr<LocalAnalytics> InstallLocalAnalytics() {
  auto local = std::make_shared<LocalAnalytics>(Application::persistentDataPath() + "/analytics.jsonl");
  Analytics::RemoveAllServices();
  Analytics::AddService(local);
  return local;
}

}  // namespace cc
