#pragma once
// The boot splash: once the consent screen lets it start, it puts up the loading screen,
// holds for 3 seconds and then loads the welcome level on a first run or the main menu.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Splash : public cc::Component {
 public:
  cc::Ref<cc::GameObject> loadingScreen;  ///< created when the splash starts

  void Start() override;
  /// Holds for `seconds` of game time, frame by frame, then picks the first scene.
  cc::Sequence Delay_(float seconds);
};
