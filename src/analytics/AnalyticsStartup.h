#pragma once
// The start-up components of the analytics services, on the game's persistent analytics
// object. Each starts one service; none of them changes what the game does.
#include <string>

#include "platform/core/Component.h"

/// Starts the messaging and analytics services: asks for their dependencies to be checked
/// and, once they are available, listens for registration tokens and messages (both only
/// logged; a token itself is never written anywhere).
class InitFireBase : public cc::Component {
 public:
  void Start() override;
  void Update() override;
  /// The check came back available and the notifications are subscribed.
  bool subscribed = false;
};

/// Starts the app-event service and reports app activation when it is up and each time the
/// app comes back from a pause.
class FBAnalytics : public cc::Component {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void FBInitCallback();
};

/// Starts the progression-event service; until it has, no progression event is sent.
class AnalyticsManager : public cc::Component {
 public:
  void Start() override;
};

/// Starts the attribution service with the developer key and app id set on it (settings of
/// the build, empty here: attribution then stays off, and the game goes on).
class AttributionStartup : public cc::Component {
 public:
  std::string devKey;
  std::string appId;
  void Start() override;
};
