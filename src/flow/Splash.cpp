/*
 * Puts up the loading screen, waits, then messages it with the first scene to load. The instance
 * is stored before the coroutine starts because Delay_ sends to it.
 */
#include "flow/Splash.h"

#include "flow/Keys.h"
#include "flow/LoadingScreen.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

void Splash::Start() {
  loadingScreen = cc::Resources::Instantiate(flow::names::kLoadingScreenPrefab);
  StartCoroutine(Delay_(3));
}

cc::Sequence Splash::Delay_(float seconds) {
  float remaining = seconds;
  while (remaining > 0) {
    // Whole frames are counted: at 0.4 s each, a 3 s hold ends after 8 frames.
    remaining -= cc::Time::deltaTime();
    co_await cc::WaitEndOfFrame();
  }
  cc::GameObject* screen = loadingScreen.Get();
  if (!screen) co_return;
  // A non-zero value means the first run is over.
  if (flow::keys::IsFirstRun.Get() != 0) {
    screen->SendMessage(flow::messages::kLoadLevel, flow::kMainMenu);
  } else {
    screen->SendMessage(flow::messages::kLoadLevel, flow::kWelcomeLevel);
    flow::keys::Quality.Set(0);  // low graphics quality as the first-run default
  }
}
