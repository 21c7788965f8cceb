#pragma once
// One "back" for the main menu scene, for the device back key (Escape, a controller's B) and
// the on-screen back buttons: it closes the topmost open popup or panel in a fixed order and
// returns to the root panel; on the root panel it toggles the quit confirmation.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class BackButtonInput : public cc::Component {
 public:
  cc::Ref<cc::GameObject> achievementPanel, carSelection, modeSelection, settingPanel, quitPanel, CustomizePanel,
      CustomizationBar, UpgradeBar, ratePopUp, adPopUpGem, adPopUpCash;
  cc::Ref<cc::AudioSource> audio_;
  /// The object with MainMenu and CarSelection; its first child is the root panel.
  cc::Ref<cc::GameObject> mainMenu;

  void Start() override;
  void Update() override;
  /// The on-screen back button.
  void backButtonFunction();
  /// Runs the back step; returns whether it did anything.
  bool BackStep();
};
