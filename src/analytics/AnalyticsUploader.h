#pragma once
// Sends the analytics outbox to the collector. It lives on the persistent analytics object;
// while a collector address is set ("AnalyticsCollector") and the player has consented, the
// outbox queues every event and this sends them, oldest first, in batches of up to
// kBatchSize as one JSON document:
//
//   {"run":"3f09c1d2a4b5e6f7","dropped":0,"events":[{...one log line...},{...}]}
//
// A batch leaves the outbox only when the collector answers 2xx. Anything else (no answer,
// refused, cut off, an error status) keeps it and tries again later, waiting 1 s, then twice
// as long each time up to 60 s; the events then go again with the same ids. Going to the
// background sends what is waiting at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/WebRequest.h"
#include "platform/services/AnalyticsOutbox.h"

class AnalyticsUploader : public cc::Component {
 public:
  static constexpr int kBatchSize = 50;
  static constexpr float kFirstRetrySeconds = 1;
  static constexpr float kLongestRetrySeconds = 60;
  /// Seconds between looks at the collector setting and the consent.
  static constexpr float kSettingsCheckSeconds = 1;

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  /// Whether events are being queued and sent now.
  bool Sending() const { return sending; }
  /// Batches the collector confirmed in this run.
  int BatchesConfirmed() const { return confirmed; }

 private:
  void CheckSettings();
  void SendBatch();
  void Finish();

  std::string collector;
  bool sending = false;
  bool reportedBadAddress = false;
  bool failing = false;
  float settingsCheckIn = 0;
  float retryIn = 0;
  float retryDelay = kFirstRetrySeconds;
  int confirmed = 0;
  std::optional<cc::WebRequest> inFlight;
  std::vector<cc::AnalyticsOutbox::Item> batch;
};
