#pragma once
// The buttons of the level-complete popup (also bound by the lose popup): on to the level
// selection, restart, home, and the doubled reward after a rewarded video. Every way out
// puts the global time scale back at 1 first.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

class WinPopUp : public cc::Component {
 public:
  /// Shows the level reward.
  cc::Ref<cc::ui::Text> rewardText;
  /// The button offering the doubled reward.
  cc::Ref<cc::GameObject> btn2x;

  void LevelScreen();
  void Restart();
  void Home();
  /// Pays the level reward a second time and removes the offer.
  void button2x();
};
