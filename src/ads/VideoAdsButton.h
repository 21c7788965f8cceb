#pragma once
// Put on a watch-video button: every 0.1 s while enabled it lets the button (or a canvas
// group) be pressed only while a rewarded video is ready; an unavailable video shows the
// group at half alpha.
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

class VideoAdsButton : public cc::Component {
 public:
  cc::Ref<cc::ui::Button> adsButton;
  bool isCanvasGroup = false;
  cc::Ref<cc::ui::CanvasGroup> adsGroup;
  static inline bool isVideoAdAvail = false;  // not used

  void OnEnable() override;
  void OnDisable() override;
  void HasVideoAds();
};
