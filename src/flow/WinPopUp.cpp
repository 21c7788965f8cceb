/*
 * Carries out the level-complete popup's buttons: three click, reset the time scale and load a
 * scene, while button2x pays coins and leaves the popup open.
 */
#include "flow/WinPopUp.h"

#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/LevelManager.h"
#include "flow/Scenes.h"
#include "flow/UiSound.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace cc;

void WinPopUp::LevelScreen() {
  PlayClick();
  Time::SetTimeScale(1);
  SceneManager::LoadScene(flow::kLevelSelectionName);
}

void WinPopUp::Restart() {
  PlayClick();
  if (CanvasManager_* hud = CanvasManager_::instance.Get()) hud->ShowInterstitial();
  Time::SetTimeScale(1);
  if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->buildIndex());
}

void WinPopUp::Home() {
  PlayClick();
  Time::SetTimeScale(1);
  SceneManager::LoadScene(flow::kMainMenuName);
}

void WinPopUp::button2x() {
  flow::keys::Coins.Set(flow::keys::Coins.Get() + kLevelReward);
  // The total is a literal, so a change to kLevelReward has to be matched here.
  if (ui::Text* text = rewardText.Get()) text->text = "4000";
  // Hiding the button keeps the offer from being pressed again.
  if (GameObject* button = btn2x.Get()) button->SetActive(false);
}
