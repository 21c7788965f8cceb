/*
 * Shows the police chase as locked or unlocked and handles its purchase. Enabling the panel closes
 * the popup and reads the stored keys again; UnlockMode changes those keys and runs the same
 * refresh. The price test sits in InitModeUnlockPopUp, which makes the unlock button usable only
 * when the coins suffice.
 */
#include "menus/ModeSelection.h"

#include "flow/Keys.h"

namespace {
void Lock(cc::ui::CanvasGroup* group, bool usable) {
  if (!group) return;
  group->alpha = usable ? 1.0f : 0.5f;
  group->interactable = usable;
}
}  // namespace

void ModeSelection::OnEnable() {
  if (unlockPopUp) unlockPopUp->SetActive(false);
  UpdateCoins();
  InitModeSelection();
}

void ModeSelection::InitModeSelection() {
  const bool unlocked = flow::keys::PoliceModeUnlocked.Get() != 0;
  Lock(policeCarChase.Get(), unlocked);
  if (lockIcon) lockIcon->gameObject().SetActive(!unlocked);
  if (unlockButton) unlockButton->SetActive(!unlocked);
}

void ModeSelection::UpdateCoins() {
  if (coinsText) coinsText->text = std::to_string(flow::keys::Coins.Get());
  if (gemText) gemText->text = std::to_string(flow::keys::Gems.Get());
}

void ModeSelection::InitModeUnlockPopUp() {
  if (unlockAmountText) unlockAmountText->text = std::to_string(unlockAmout);
  // The exact price is enough: at 10000, a balance of 10000 enables the button and 9999 leaves it
  // greyed.
  Lock(unlockPoliceCarChase.Get(), flow::keys::Coins.Get() >= unlockAmout);
}

void ModeSelection::UnlockMode() {
  flow::keys::Coins.Add(-unlockAmout);
  UpdateCoins();
  flow::keys::PoliceModeUnlocked.Set(1);
  if (unlockPopUp) unlockPopUp->SetActive(false);
  // Has to follow the key change, since it reads the key to hide the lock and the button.
  InitModeSelection();
}

void TopBar::Start() {
  if (coins) coins->text = std::to_string(flow::keys::Coins.Get());
  if (gems) gems->text = std::to_string(flow::keys::Gems.Get());
}
