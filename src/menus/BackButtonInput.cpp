/*
 * Turns a back press, from the keys polled in Update or from the on-screen button, into one
 * BackStep, which walks a fixed chain of tests and acts on the first panel it finds open. Start
 * caches the click source from the menu object. The active flags of the objects are the only
 * navigation state, so the order of the branches decides what a press does.
 */
#include "menus/BackButtonInput.h"

#include "garage/CarSelection.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace {
// Tests activeInHierarchy, so a panel whose own flag is on still counts as closed while a parent
// is inactive.
bool Open(const cc::GameObject* go) { return go && go->activeInHierarchy(); }
void Show(cc::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void BackButtonInput::Start() {
  if (cc::GameObject* menu = mainMenu.Get()) audio_ = menu->GetComponent<cc::AudioSource>();
}

void BackButtonInput::Update() {
  if (cc::Input::GetKeyDown(cc::KeyCode::Escape) || cc::Input::GetKeyDown(cc::KeyCode::JoystickButton1)) BackStep();
}

void BackButtonInput::backButtonFunction() { BackStep(); }

bool BackButtonInput::BackStep() {
  cc::GameObject* menu = mainMenu.Get();
  cc::GameObject* root = menu && menu->transform().childCount() > 0 ? &menu->transform().GetChild(0)->gameObject() : nullptr;
  CarSelection* garage = menu ? menu->GetComponent<CarSelection>() : nullptr;
  cc::GameObject* achievements = nullptr;
  if (cc::GameObject* panel = achievementPanel.Get(); panel && panel->transform().childCount() > 0)
    achievements = &panel->transform().GetChild(0)->gameObject();
  auto click = [this] {
    if (cc::AudioSource* source = audio_.Get()) source->Play();
  };

  // Popups are tested before the root panel: with ratePopUp and root both active, the first press
  // hides the popup and the next one reaches quitPanel.
  if (Open(adPopUpGem.Get())) {
    Show(adPopUpGem.Get(), false);
  } else if (Open(adPopUpCash.Get())) {
    Show(adPopUpCash.Get(), false);
  } else if (Open(ratePopUp.Get())) {
    Show(ratePopUp.Get(), false);
  } else if (Open(root)) {
    Show(quitPanel.Get(), !Open(quitPanel.Get()));
  } else if (Open(settingPanel.Get())) {
    Show(settingPanel.Get(), false);
    Show(root, true);
  } else if (Open(carSelection.Get()) && garage && Open(garage->upgradeMenu.Get())) {
    // The garage's inner panels are tested before the garage itself; otherwise a press here would
    // jump straight to the root panel.
    garage->ToggleUpgradeMenu(false);
  } else if (Open(carSelection.Get()) && garage && Open(garage->CustomizeBar.Get())) {
    Show(garage->CustomizeBar.Get(), false);
    Show(garage->bottemBar.Get(), true);
  } else if (Open(carSelection.Get())) {
    Show(carSelection.Get(), false);
    Show(root, true);
    if (garage) garage->CamPosition("MainMenu");
  } else if (Open(modeSelection.Get())) {
    Show(modeSelection.Get(), false);
    Show(carSelection.Get(), true);
  } else if (Open(achievements)) {
    Show(achievements, false);
    Show(root, true);
  } else {
    // Returns before the click, so a press that changed nothing makes no sound.
    return false;
  }
  click();
  return true;
}
