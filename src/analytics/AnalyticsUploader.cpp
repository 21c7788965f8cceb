/*
 * Uploads queued events with at most one request in flight. Update either waits for that request
 * or counts down to the next SendBatch, which reads events without removing them; Finish then
 * removes them or sets the retry wait. `batch` must stay unchanged between the two, because it
 * names the events to remove.
 */
#include "analytics/AnalyticsUploader.h"

#include <algorithm>

#include "flow/Keys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace cc;

void AnalyticsUploader::Awake() { CheckSettings(); }

void AnalyticsUploader::CheckSettings() {
  settingsCheckIn = kSettingsCheckSeconds;
  std::string address = flow::keys::AnalyticsCollector.Get();
  const bool consented = flow::keys::ConsentPopUp.Get() >= 1;
  std::string why;
  if (!address.empty() && !WebRequest::IsAllowedUrl(address, &why)) {
    // The check repeats every second, so a refused address is logged only once per component.
    if (!reportedBadAddress) Log::Error("Analytics collector address refused: {}", why);
    reportedBadAddress = true;
    // A refused address then counts as none, which turns `sending` off below.
    address.clear();
  }
  collector = std::move(address);
  sending = consented && !collector.empty();
  if (auto outbox = InstalledOutbox()) outbox->SetAccepting(sending);
}

void AnalyticsUploader::Update() {
  const float dt = Time::unscaledDeltaTime();
  settingsCheckIn -= dt;
  if (settingsCheckIn <= 0) CheckSettings();
  if (inFlight) {
    if (inFlight->IsDone()) Finish();
    return;
  }
  // The wait runs only while no request is in flight, so a retry delay starts once the failure has
  // been handled.
  retryIn -= dt;
  if (retryIn <= 0) SendBatch();
}

void AnalyticsUploader::OnApplicationPause(bool paused) {
  if (!paused || inFlight) return;
  // Going to the background skips any remaining retry wait.
  retryIn = 0;
  SendBatch();
}

void AnalyticsUploader::SendBatch() {
  if (!sending) return;
  auto outbox = InstalledOutbox();
  // With an empty outbox `retryIn` stays at or below zero, so Update tries again every frame and a
  // new event need not wait.
  if (!outbox || outbox->Count() == 0) return;
  batch = outbox->Peek(kBatchSize);
  if (batch.empty()) return;
  std::string body = "{\"run\":\"" + Analytics::RunId() + "\",\"dropped\":" + std::to_string(outbox->Dropped()) +
                     ",\"events\":[";
  for (size_t i = 0; i < batch.size(); ++i) {
    if (i > 0) body += ',';
    // The line goes in unescaped, so it must already be a complete JSON value.
    body += batch[i].line;
  }
  body += "]}";
  WebSettings settings = WebRequest::DefaultSettings();
  settings.connectTimeoutMs = 5000;
  settings.totalTimeoutMs = 15000;
  settings.maxTextBytes = 64 * 1024;  // the answer is only looked at for its status
  inFlight.emplace(WebRequest::PostText(collector, std::move(body), "application/json", settings));
}

void AnalyticsUploader::Finish() {
  const WebResponse& response = inFlight->Response();
  auto outbox = InstalledOutbox();
  if (response.Succeeded()) {
    if (outbox) outbox->Remove(batch);
    ++confirmed;
    if (failing) Log::Info("Analytics collector reachable again");
    failing = false;
    retryDelay = kFirstRetrySeconds;
    retryIn = 0;  // the next batch, if any, in the next frame
  } else {
    // Only the first failure in a row is logged, and the next success logs the recovery.
    if (!failing)
      Log::Info("Analytics collector not reached ({}); {} events wait in the outbox",
                response.error.empty() ? "status " + std::to_string(response.status) : response.error,
                outbox ? outbox->Count() : 0);
    failing = true;
    retryIn = retryDelay;
    // Failures in a row wait 1, 2, 4, 8, 16, 32 and then 60 s, since 64 is capped.
    retryDelay = std::min(retryDelay * 2, kLongestRetrySeconds);
  }
  batch.clear();
  // `response` refers into the request, so the reset has to come last.
  inFlight.reset();
}
