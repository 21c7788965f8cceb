#include "platform/services/LocalAnalytics.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsOutbox.h"

namespace cc {
namespace {

using Json = nlohmann::ordered_json;

// The current UTC time as "2026-01-31T12:34:56.789Z", written into `buf`; its length.
int UtcNow(char (&buf)[96]) {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                              tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return std::clamp(n, 0, static_cast<int>(sizeof buf) - 1);
}

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF): the text
// the direct writer below may copy as it stands.
bool IsWellFormedUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(more) >= n) return false;  // cut short
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < lo || second > hi) return false;
    for (int k = 2; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if (c < 0x80 || c > 0xBF) return false;
    }
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

// Appends `s` as a JSON string, escaped as the JSON library writes it without ASCII-only
// output: quote, backslash and the short escapes; other control characters as six-character
// escapes with lower-case hex digits.
void AppendJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendInteger(std::string& out, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Whether the direct writer can write the event byte for byte as the JSON library would:
// real numbers (the library's own shortest form) and broken UTF-8 (its replacement rules)
// go through the library instead.
bool DirectlyWritable(const AnalyticsEvent& event) {
  if (!IsWellFormedUtf8(event.name) || !IsWellFormedUtf8(event.campaign)) return false;
  for (auto& [k, v] : event.params.entries()) {
    if (!IsWellFormedUtf8(k) || v.IsReal()) return false;
    if (v.IsString() && !IsWellFormedUtf8(v.AsString())) return false;
  }
  return true;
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
  uint64_t bytes = 0;  // size of the file as far as this process wrote it
  uint64_t maxBytes = kMaxFileBytes;
  bool reportedWriteError = false;
  std::string line;  // the event being written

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
  impl->line.reserve(1024);
  std::string why;
  impl->file = OpenRegularForAppend(file, &impl->bytes, &why);
  if (!impl->file)
    Log::Error("Analytics file {} could not be opened ({}); events are not kept", Log::Escape(file), why);
}

LocalAnalytics::~LocalAnalytics() {
  if (impl->file) std::fclose(impl->file);
}

void LocalAnalytics::AppendJsonLine(const AnalyticsEvent& event, std::string& out) {
  char time[96];
  const int timeLength = UtcNow(time);
  if (!DirectlyWritable(event)) {
    out += LibraryJsonLine(event, std::string(time, static_cast<size_t>(timeLength)));
    return;
  }
  // The same object the library writes: time, kind, name, the campaign when there is one,
  // then the parameters, a repeated name keeping its first place and its last value.
  out += "{\"time\":";
  AppendJsonString(out, std::string_view(time, static_cast<size_t>(timeLength)));
  out += ",\"id\":\"";
  out += Analytics::RunId();
  out += '-';
  AppendInteger(out, static_cast<int64_t>(event.sequence));
  out += "\",\"service\":";
  AppendJsonString(out, AnalyticsServiceName(ServiceOf(event.kind)));
  out += ",\"game_time_ms\":";
  AppendInteger(out, event.gameTimeMs);
  out += ",\"kind\":";
  AppendJsonString(out, AnalyticsKindName(event.kind));
  out += ",\"name\":";
  AppendJsonString(out, event.name);
  if (!event.campaign.empty()) {
    out += ",\"campaign\":";
    AppendJsonString(out, event.campaign);
  }
  out += ",\"params\":{";
  const auto& entries = event.params.entries();
  bool first = true;
  for (size_t i = 0; i < entries.size(); ++i) {
    bool repeated = false;
    for (size_t j = 0; j < i && !repeated; ++j) repeated = entries[j].first == entries[i].first;
    if (repeated) continue;
    const AnalyticsValue* value = &entries[i].second;
    for (size_t j = i + 1; j < entries.size(); ++j)
      if (entries[j].first == entries[i].first) value = &entries[j].second;
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, entries[i].first);
    out += ':';
    if (value->IsInteger()) {
      AppendInteger(out, value->AsInteger());
    } else {
      AppendJsonString(out, value->AsString());
    }
  }
  out += "}}";
}

std::string LocalAnalytics::ToJsonLine(const AnalyticsEvent& event) {
  std::string line;
  AppendJsonLine(event, line);
  return line;
}

std::string LocalAnalytics::LibraryJsonLine(const AnalyticsEvent& event, const std::string& time) {
  Json j;
  j["time"] = time;
  std::string id;
  Analytics::EventId(event, id);
  j["id"] = id;
  j["service"] = AnalyticsServiceName(ServiceOf(event.kind));
  j["game_time_ms"] = event.gameTimeMs;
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
  // One line buffer for the life of the service: an event of short names writes without
  // reaching the heap once it has grown to fit.
  std::string& line = impl->line;
  line.clear();
  AppendJsonLine(event, line);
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

namespace {
std::weak_ptr<AnalyticsOutbox> gOutbox;
}

std::shared_ptr<AnalyticsOutbox> InstalledOutbox() { return gOutbox.lock(); }

std::shared_ptr<LocalAnalytics> InstallLocalAnalytics() {
  const std::string folder = Application::persistentDataPath();
  auto local = std::make_shared<LocalAnalytics>(folder + "/analytics.jsonl");
  Analytics::RemoveAllServices();
  // Only where the log can be kept: the outbox sends nothing the log does not hold. It
  // records each event before the log does, so a game killed between the two writes has
  // still queued every event its log shows.
  if (std::filesystem::is_directory(folder)) {
    auto outbox = std::make_shared<AnalyticsOutbox>(folder + "/" + AnalyticsOutbox::kFileName);
    Analytics::AddService(outbox);
    gOutbox = outbox;
  } else {
    gOutbox.reset();
  }
  Analytics::AddService(local);
  return local;
}

}  // namespace cc
