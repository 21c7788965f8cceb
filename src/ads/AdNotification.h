#pragma once
// A repeating countdown that shows an interstitial every cycle of about `totalTime` + 1 s,
// announcing it in its last 5 seconds as "AD in 05 Sec(s)" .. "AD in 00 Sec(s)".
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

class AdNotification : public cc::Component {
 public:
  /// Seconds per cycle (scene content).
  int totalTime = 10;
  int showCDTime = 5;  // not read
  /// The countdown banner, shown for the last 5 seconds.
  cc::Ref<cc::GameObject> holder;
  cc::Ref<cc::ui::Text> currTimeText;
  /// Seconds left.
  float currTime = 0;

  void Start() override;

  /// The number the text shows for `secondsLeft` of a `total`-second cycle ("05".."00").
  static std::string CountdownText(float secondsLeft, int total);

 private:
  cc::Sequence Countdown();
};
