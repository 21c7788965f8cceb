#include "content/AutoPlayer.h"

#include "content/standin/StandInNavigation.h"
#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "platform/ads/MobileAds.h"
#include "platform/ui/Button.h"
#include "flow/Tags.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"

namespace content {

namespace {
bool gAutoplay = false;
}
bool AutoplayEnabled() { return gAutoplay; }
void SetAutoplayEnabled(bool enabled) { gAutoplay = enabled; }

bool AutoPlayer::Answer(const char* screen, const char* button, const char* what) {
  cc::GameObject* shown = cc::GameObject::Find(screen);
  if (!shown || !shown->activeInHierarchy()) return false;
  onScreenFor += cc::Time::unscaledDeltaTime();
  if (onScreenFor >= readingTime) {
    onScreenFor = 0;
    if (auto* events = cc::ui::EventSystem::Current(); events && events->TapObject(button)) cc::Log::Info("autoplay: {}", what);
  }
  return true;
}

bool AutoPlayer::WatchAd() {
  std::optional<cc::ads::ShownAd> shown = cc::ads::Showing();
  if (!shown) return false;
  // A player watches a rewarded video to its end; an interstitial is closed as soon as it can be.
  if (shown->closeShown && shown->secondsLeft <= 0)
    if (auto* events = cc::ui::EventSystem::Current(); events && events->TapObject(cc::ads::kCloseButtonName))
      cc::Log::Info("autoplay: closed the {} \"{}\"", shown->rewarded ? "rewarded video" : "interstitial",
                    cc::Log::Escape(shown->label));
  return true;
}

void AutoPlayer::Update() {
  if (WatchAd()) return;
  if (wentHome) {
    cc::Scene* scene = cc::SceneManager::GetActiveScene();
    if (scene && scene->buildIndex() == flow::kMainMenu) {
      // After the welcome drive of a first launch the menu tour takes over (it goes on into
      // career level 1); after any other level the run is done.
      if (wentHomeFrom == flow::kWelcomeLevel) {
        wentHome = false;
        wentHomeFrom = -1;
        return;
      }
      cc::Log::Info("autoplay: back in the main menu, done");
      cc::Application::Quit(0);
    }
    return;
  }
  if (Answer(flow::names::kConsentAccept, flow::names::kConsentAccept, "accepted the consent screen")) return;
  if (Answer(flow::names::kWelcomePopup, flow::names::kWelcomeStartButton, "started the welcome level")) return;
  if (Answer(flow::names::kChaseObjectivePanel, flow::names::kChaseObjectiveButton, "accepted the chase objective")) return;
  if (Answer(flow::names::kChaseWavePopup, flow::names::kChaseWaveButton, "accepted the wave")) return;
  const struct {
    const char* popup;
    const char* home;
  } ends[] = {{flow::names::kGoToHomePopup, flow::names::kGoHomeButton},
              {flow::names::kCompletePopup, flow::names::kCompleteHomeButton},
              {flow::names::kLosePopup, flow::names::kLoseHomeButton},
              {flow::names::kChaseEndPopup, flow::names::kChaseEndHomeButton}};
  for (const auto& end : ends) {
    cc::GameObject* shown = cc::GameObject::Find(end.popup);
    if (!shown || !shown->activeInHierarchy()) continue;
    onScreenFor += cc::Time::unscaledDeltaTime();
    if (onScreenFor < readingTime) return;
    onScreenFor = 0;
    if (end.popup == flow::names::kCompletePopup && !askedForDouble) {
      cc::GameObject* twice = cc::GameObject::Find(flow::names::kReward2xButton);
      auto* button = twice && twice->activeInHierarchy() ? twice->GetComponent<cc::ui::Button>() : nullptr;
      if (button && button->interactable) {
        askedForDouble = true;
        if (auto* events = cc::ui::EventSystem::Current(); events && events->TapObject(flow::names::kReward2xButton))
          cc::Log::Info("autoplay: watches a video for the doubled reward");
        return;
      }
      // With the ads up, a video still loading is worth a few seconds' wait.
      if (button && flow::Access<flow::AdService>::Get() && waitedForVideo < 6) {
        waitedForVideo += readingTime;
        return;
      }
    }
    if (auto* events = cc::ui::EventSystem::Current(); events && events->TapObject(end.home)) {
      cc::Log::Info("autoplay: went home from the end of the level with Coins at {}", flow::keys::Coins.Get());
      wentHome = true;
      if (cc::Scene* scene = cc::SceneManager::GetActiveScene()) wentHomeFrom = scene->buildIndex();
    }
    return;
  }
  // A scene still under construction (the placeholder welcome level): read it, then go on
  // to the main menu, as the first launch does after the welcome drive.
  if (cc::GameObject::Find(standin::kGoToMainMenuButton)) {
    onScreenFor += cc::Time::unscaledDeltaTime();
    if (onScreenFor >= readingTime * 3) {
      onScreenFor = 0;
      if (auto* events = cc::ui::EventSystem::Current(); events && events->TapObject(standin::kGoToMainMenuButton))
        cc::Log::Info("autoplay: left a placeholder scene for the main menu");
    }
    return;
  }
  onScreenFor = 0;
}

}  // namespace content
