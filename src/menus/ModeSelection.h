#pragma once
// The mode panel: career, free roam, stunt mode and the police chase, which is bought once
// for `unlockAmout` coins through its unlock popup.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class ModeSelection : public cc::Component {
 public:
  cc::Ref<cc::ui::Text> coinsText, gemText, unlockAmountText;
  cc::Ref<cc::ui::Image> lockIcon;
  cc::Ref<cc::GameObject> unlockPopUp;
  /// The button that opens the unlock popup; hidden once the chase is unlocked, so the mode
  /// cannot be bought twice.
  cc::Ref<cc::GameObject> unlockButton;
  /// The chase mode's button and the popup's unlock button.
  cc::Ref<cc::ui::CanvasGroup> policeCarChase, unlockPoliceCarChase;
  /// Price of the chase mode, coins.
  int unlockAmout = 10000;

  void OnEnable() override;
  void InitModeSelection();
  void UpdateCoins();
  void InitModeUnlockPopUp();
  void UnlockMode();
};

/// Writes "Coins" and "Gems" into a panel's top bar when it starts.
class TopBar : public cc::Component {
 public:
  cc::Ref<cc::ui::Text> coins, gems;
  void Start() override;
};
