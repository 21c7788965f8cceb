/*
 * Polls the ad facade on a named timer and copies its answer to one control, either the group or
 * the button.
 */
#include "ads/VideoAdsButton.h"

#include "ads/AdsManager.h"

void VideoAdsButton::OnEnable() {
  InvokeRepeating("HasVideoAds", 0.1f, 0.1f, [this] { HasVideoAds(); });
}

void VideoAdsButton::OnDisable() { CancelInvoke("HasVideoAds"); }

void VideoAdsButton::HasVideoAds() {
  AdsManager* ads = AdsManager::instance.Get();
  // Without a facade the control keeps its last state.
  if (!ads) return;
  const bool ready = ads->HasRewardedVideo();
  if (isCanvasGroup) {
    if (cc::ui::CanvasGroup* group = adsGroup.Get()) {
      group->interactable = ready;
      group->alpha = ready ? 1.0f : 0.5f;
    }
    // Group mode never touches adsButton, even when adsGroup is empty.
    return;
  }
  if (cc::ui::Button* button = adsButton.Get()) button->interactable = ready;
}
