#pragma once
// Events waiting to be sent to the collector, kept in "analytics_outbox.sqlite" in the data
// folder so that none is lost while the device is offline or when the game is killed: an
// event leaves the outbox only after the collector has confirmed the batch that carried it.
// A batch whose answer never came is sent again with the same event ids, so the collector
// can drop what it already has.
//
// The outbox is bounded: when it is full the oldest events go first, and the number dropped
// so is kept with it (and sent with every batch) so that the collector knows what is missing.
// As a service it queues each event it is given while accepting (a collector is configured
// and the player consented); the game's uploader switches that and sends the batches.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace cc {

class AnalyticsOutbox : public IAnalytics {
 public:
  static constexpr int kDefaultCapacity = 5000;
  static constexpr const char* kFileName = "analytics_outbox.sqlite";

  struct Item {
    int64_t row = 0;
    std::string id;
    std::string line;  // the event's JSON line, as in the analytics log
  };

  /// Opens (creating it if needed) the outbox file at `path`. A file that cannot be used is
  /// moved aside as "<path>.damaged" and started again; when even that fails the outbox
  /// keeps nothing (one error line) and the game goes on.
  explicit AnalyticsOutbox(std::string path, int capacity = kDefaultCapacity);
  ~AnalyticsOutbox() override;
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  void Record(const AnalyticsEvent& event) override;
  const char* Name() const override { return "outbox"; }

  /// Whether recorded events are queued (false: they are ignored).
  void SetAccepting(bool accepting) { accept = accepting; }
  bool Accepting() const { return accept; }

  /// Queues one event line under its id; a second line with an id already queued is
  /// ignored. Drops the oldest events past the capacity. False when it could not be kept.
  bool Add(const std::string& id, const std::string& line);
  /// The oldest `limit` events, oldest first.
  std::vector<Item> Peek(int limit) const;
  /// Removes the events of a confirmed batch (rows from Peek).
  void Remove(const std::vector<Item>& items);
  int Count() const;
  /// Events dropped because the outbox was full, over the outbox's whole life.
  int64_t Dropped() const;
  bool IsOpen() const;
  const std::string& path() const { return file; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  std::string file;
  int capacity;
  bool accept = false;
  std::string id;  // reused while recording
  std::string line;
};

/// The outbox installed by InstallLocalAnalytics, or null.
std::shared_ptr<AnalyticsOutbox> InstalledOutbox();

}  // namespace cc
