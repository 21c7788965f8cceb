#include "flow/LoadingScreen.h"

#include "platform/core/Scene.h"

void LoadingScreen::Awake() {
  OnMessage("LoadLevel", [this](const cc::MessageArg& arg) { LoadLevel(arg.Int()); });
}

void LoadingScreen::LoadLevel(int index) { StartCoroutine(LoadAsyncrounus(index)); }

cc::Sequence LoadingScreen::LoadAsyncrounus(int index) {
  auto operation = cc::SceneManager::LoadSceneAsync(index);
  if (!operation) co_return;  // not in the build list: the loader has logged it
  while (!operation->isDone) {
    // Loading reports 0..0.9 and activation takes the last tenth: full bar when loaded.
    if (cc::ui::Image* bar = slider.Get()) bar->SetFillAmount(cc::Clamp01(operation->progress / 0.9f));
    co_await cc::WaitNextFrame();
  }
}
