/*
 * Declares a popup component that hides by deactivating the object it sits on and keeps the rating
 * and the level count in stored keys, not in its fields.
 */
#pragma once
// The rate-us popup on the menu's rate panel.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

class RateUsManager : public cc::Component {
 public:
  // Highest level count that CheckIfPromptRateDialogue still stores.
  int NumberOfLevelPlayedToShowRateUs = 3;
  cc::Ref<cc::ui::Button> btnYes, btnLater, btnNever;
  std::shared_ptr<cc::AudioClip> click;
  cc::Ref<cc::ui::CanvasGroup> popupCanvasGroup;
  int enableCount = 0;
  cc::Ref<cc::GameObject> holder;
  std::string iOSURL, ANDROIDURL;

  void OnEnable() override;
  void OnClickedYes();
  void OnClickedLater();
  void OnClickedNever();
  void CheckIfPromptRateDialogue();
};
