#pragma once
// What the level HUD needs of the driving input on the same canvas: the interstitial counter
// that repair, reset and the checkpoint respawn share, and the pause state. The driving input
// itself (MobileInput, in the controls module) derives from this, so the HUD controller in
// flow can use it without including the module above it.
#include <vector>

#include "platform/core/Component.h"

namespace flow {

class DrivingInput : public cc::Component {
 public:
  /// Interstitial thresholds: the 7th call of CanShowInterstitial answers yes, then every 5th.
  std::vector<int> adsCounter{7, 5};
  /// Calls since the counter last answered yes.
  int adsCount = 0;
  /// Index into `adsCounter`.
  int adsIndex = 0;
  /// Interstitials allowed at all: set when the input is created, from "IsFirstRun" ≠ 0
  /// (the main menu has been opened once).
  bool canPlayAds = false;

  /// The shared interstitial counter: counts one call and answers whether this call is the
  /// one that shows an interstitial.
  bool CanShowInterstitial();
};

}  // namespace flow
