#pragma once
// The shipped analytics service: each event becomes one JSON line appended to
// "analytics.jsonl" in the data folder, flushed at once (an event that was sent survives a
// crash). A line looks like
//   {"time":"2024-05-01T12:00:00.123Z","id":"3f09c1d2a4b5e6f7-12","service":"facebook",
//    "game_time_ms":10250,"kind":"app_event","name":"GameMode",
//    "params":{"ModeName":"CareerMode","ModeStatus":"LevelStart","LevelNumber":4}}
// with parameters in the order given; attribution lines also carry "campaign". "id" is the
// event's own (the same when the outbox sends it again), "game_time_ms" the unscaled game
// time when it was sent.
//
// The file is capped: once a line would take it past the size limit it becomes
// "analytics.jsonl.1" (replacing the one before) and a fresh file is started.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/Analytics.h"

namespace cc {

class LocalAnalytics : public IAnalytics {
 public:
  /// Size at which the file is rotated, bytes.
  static constexpr uint64_t kMaxFileBytes = 4u << 20;

  /// Appends to `filePath`. A file that cannot be opened, or that is not a regular file (a
  /// FIFO would block the game), gives one error line; events are then dropped (the game
  /// goes on).
  explicit LocalAnalytics(std::string filePath, uint64_t maxBytes = kMaxFileBytes);
  ~LocalAnalytics() override;

  void Record(const AnalyticsEvent& event) override;
  const char* Name() const override { return "local"; }
  const std::string& path() const { return file; }
  /// Lines written since creation.
  int LinesWritten() const { return written; }

  /// One event as its JSON line (without the newline).
  static std::string ToJsonLine(const AnalyticsEvent& event);
  /// The same line appended to `out`: written directly, so a reused buffer serves it
  /// without allocating.
  static void AppendJsonLine(const AnalyticsEvent& event, std::string& out);

 private:
  // The line as the JSON library writes it, for what the direct writer leaves to it.
  static std::string LibraryJsonLine(const AnalyticsEvent& event, const std::string& time);
  struct Impl;
  std::unique_ptr<Impl> impl;
  std::string file;
  int written = 0;
};

/// Installs LocalAnalytics on Application::persistentDataPath() + "/analytics.jsonl"
/// (replacing the services installed before). Returns it.
std::shared_ptr<LocalAnalytics> InstallLocalAnalytics();

}  // namespace cc
