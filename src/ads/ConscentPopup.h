#pragma once
// The first-run consent screen of the boot scene. Until the player accepts, the splash and
// the remote-settings manager stay off; on later launches the screen hides itself at once.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Splash;

class ConscentPopup : public cc::Component {
 public:
  cc::Ref<Splash> camera_;             ///< the boot scene's splash, enabled on consent
  cc::Ref<cc::GameObject> vepManager;  ///< carries the remote-settings manager

  void OnEnable() override { InitPopup(); }
  /// With consent given: start the splash, activate the manager and hide the screen.
  void InitPopup();
  /// Accept button.
  void ConscentAccept();
  /// Privacy-policy button: opens the configured privacy-policy page.
  void PrivacyPolicy();
};
