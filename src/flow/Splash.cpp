#include "flow/Splash.h"

#include "flow/LoadingScreen.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

void Splash::Start() {
  loadingScreen = cc::Resources::Instantiate(kLoadingScreenPrefab);
  StartCoroutine(Delay_(3));
}

cc::Sequence Splash::Delay_(float seconds) {
  float remaining = seconds;
  while (remaining > 0) {
    remaining -= cc::Time::deltaTime();
    co_await cc::WaitEndOfFrame();
  }
  cc::GameObject* screen = loadingScreen.Get();
  if (!screen) co_return;
  if (cc::PlayerPrefs::GetInt("IsFirstRun", 0) != 0) {
    screen->SendMessage("LoadLevel", 2);
  } else {
    screen->SendMessage("LoadLevel", 1);
    cc::PlayerPrefs::SetInt("Quality", 0);  // low graphics quality as the first-run default
  }
}
