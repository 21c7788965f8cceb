/*
 * Carries out the pause panel's buttons: each one clicks and sets the time scale to 1, then hides
 * the panel or loads a scene.
 */
#include "flow/PausePanel.h"

#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/UiSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace cc;

void PausePanel::Start() { soundStatus(); }

void PausePanel::Resume() {
  PlayClick();
  Time::SetTimeScale(1);
  gameObject().SetActive(false);
}

void PausePanel::Restart() {
  PlayClick();
  Time::SetTimeScale(1);
  // Reloads by build index because most scenes have no name to load by.
  if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->buildIndex());
  flow::keys::LevelRestarted.Add(1);
}

void PausePanel::Home() {
  PlayClick();
  Time::SetTimeScale(1);
  SceneManager::LoadScene(flow::kMainMenuName);
}

// A stored 1 gives full volume; any other value mutes the listener.
void PausePanel::soundStatus() { AudioListener::SetVolume(flow::keys::Sound.Get() == 1 ? 1.0f : 0.0f); }
