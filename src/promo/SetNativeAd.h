#pragma once
// A native promotion panel on a screen: waits until the cross-promotion library has a cached
// creative, shows its picture and name, reports the impression, and on a tap sends the
// player to that game's store page through the attribution service, then shows the next
// creative as soon as there is one (the old one stays on screen until then).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class VEP_Ads;

class SetNativeAd : public cc::Component {
 public:
  /// The screen the panel sits on, sent as "af_sub1".
  std::string screenName;
  cc::Ref<VEP_Ads> vep_Ads;
  cc::Ref<cc::GameObject> adHolder;
  cc::Ref<cc::ui::Image> productIcon;
  cc::Ref<cc::ui::Text> productName;
  std::string productLink;

  void OnEnable() override;
  /// The panel's button.
  void OpenLink();
  void onOpenStoreLinkGenerated(const std::string& link);

 private:
  cc::Sequence WaitForCreative();
  cc::Coroutine waiting;
};
