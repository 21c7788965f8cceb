#pragma once
// The ad facade: the rest of the game asks it whether a rewarded video is ready and to show
// interstitials and rewarded videos; it passes the requests to the ad client. It survives
// scene changes and is reached through the flow access point.
#include "flow/AccessPoints.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class GoogleMobileAdsMediationScript;
class VEP_Ads;

class AdsManager : public cc::Component, public flow::AdService {
 public:
  static inline cc::Ref<AdsManager> instance;
  cc::Ref<GoogleMobileAdsMediationScript> admobscript;
  /// The remote ad configuration object (the promotion panels reach the library through it).
  cc::Ref<cc::GameObject> vEP_Ads;
  int isMainMenuActive = 0;  // not read

  void Awake() override;
  void OnDestroy() override;

  /// True in the development editor; otherwise whether the client has a video loaded.
  bool HasRewardedVideo() override;
  bool HasAdmobRewardedVideo();
  void ShowRewardedVideo() override;
  void ShowAdmobRewardedVideo();
  void ShowInterstitial() override;
};
