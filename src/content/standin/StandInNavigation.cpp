#include "content/standin/StandInNavigation.h"

#include "content/SceneList.h"
#include "flow/Scenes.h"
#include "flow/UiSound.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace content::standin {

void GoToMainMenu() {
  PlayClick();
  cc::Time::SetTimeScale(1);  // a paused level must not stay paused in the menu
  cc::SceneManager::LoadScene(flow::kMainMenuName);
}

void StandInNavigation::Update() {
  if (!cc::Input::GetKeyDown(cc::KeyCode::Escape)) return;
  cc::Scene* scene = cc::SceneManager::GetActiveScene();
  if (!scene) return;
  int index = scene->buildIndex();
  // The boot scene has nothing to go back to; the menus have their own back key, and the
  // welcome level, the park, the chase and the career levels have their own pause panel on it.
  if (index == flow::kBootScene || index == flow::kMainMenu || index == flow::kLevelSelection || index < 0) return;
  if (index == flow::kWelcomeLevel || index == flow::kFreeMode || index == flow::kPoliceChase ||
      flow::IsCareerLevel(index))
    return;
  GoToMainMenu();
}

}  // namespace content::standin
