/*
 * Starts four outside services from component callbacks, none waiting for another. Messaging and
 * app events finish starting in callbacks that hold a reference to their component, because the
 * component may be gone by the time the answer comes.
 */
#include "analytics/AnalyticsStartup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsServices.h"

using namespace cc;

void InitFireBase::Start() {
  Ref<InitFireBase> self(this);
  services::Firebase::CheckAndFixDependenciesAsync([self](services::DependencyStatus status) {
    services::Firebase::SetDependencyStatus(status);
    if (status != services::DependencyStatus::Available) {
      Log::Error("Could not resolve all Firebase dependencies: {}", services::DependencyStatusName(status));
      // Without the dependencies nothing is subscribed and `subscribed` stays false; the check is
      // not repeated.
      return;
    }
    services::Messaging::SubscribeTokenReceived(
        [](const std::string&) { Log::Info("Received Registration Token"); });
    services::Messaging::SubscribeMessageReceived(
        [](const std::string& from) { Log::Info("Received a new message from: {}", Log::Escape(from)); });
    // The subscriptions above do not need the component, so they are made even if it has been
    // destroyed; only the flag is skipped.
    if (InitFireBase* init = self.Get()) init->subscribed = true;
  });
}

void InitFireBase::Update() { services::Firebase::DeliverPending(); }

void FBAnalytics::Awake() {
  DontDestroyOnLoad(&gameObject());
  // The frame rate is the display's on every platform this game ships on.
  Ref<FBAnalytics> self(this);
  services::Facebook::Init([self] {
    if (FBAnalytics* fb = self.Get()) fb->FBInitCallback();
  });
}

void FBAnalytics::FBInitCallback() {
  // The callback alone does not count as success, so the service is asked before activation is
  // reported.
  if (services::Facebook::IsInitialized()) services::Facebook::ActivateApp();
}

void FBAnalytics::OnApplicationPause(bool paused) {
  // A resume can come before initialization has finished; nothing is reported then, and
  // FBInitCallback does it later.
  if (!paused && services::Facebook::IsInitialized()) services::Facebook::ActivateApp();
}

void AnalyticsManager::Start() { services::GameAnalytics::Initialize(); }

void AttributionStartup::Start() {
  if (!services::Attribution::Start(devKey, appId)) Log::Info("Attribution is off: no developer key or app id set");
}
