#include "content/AutoPlayer.h"

#include "content/standin/StandInNavigation.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"

namespace content {

namespace {
bool gAutoplay = false;
}
bool AutoplayEnabled() { return gAutoplay; }
void SetAutoplayEnabled(bool enabled) { gAutoplay = enabled; }

void AutoPlayer::Update() {
  // The consent screen: read it, then accept.
  if (cc::GameObject::Find(flow::names::kConsentAccept)) {
    onScreenFor += cc::Time::unscaledDeltaTime();
    if (onScreenFor >= readingTime) {
      onScreenFor = 0;
      if (auto* events = cc::ui::EventSystem::Current(); events && events->TapObject(flow::names::kConsentAccept))
        cc::Log::Info("autoplay: accepted the consent screen");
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
