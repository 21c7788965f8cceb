/*
 * Runs an endless coroutine that lowers currTime once a frame, switches the banner on near the
 * end, asks the ad service for an interstitial and begins again. Start fills the counter before
 * the coroutine first reads it.
 */
#include "ads/AdNotification.h"

#include <algorithm>
#include <cmath>

#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"

using namespace cc;

void AdNotification::Start() {
  if (flow::keys::IsFirstRun.Get() == 0) return;
  currTime = static_cast<float>(totalTime);
  StartCoroutine(Countdown());
}

std::string AdNotification::CountdownText(float secondsLeft, int total) {
  // The inner max keeps the upper bound from falling below zero, which std::clamp requires; a
  // count of -0.7 is shown as 00.
  const float shown = std::clamp(secondsLeft, 0.0f, static_cast<float>(std::max(total, 0)));
  // Rounded to the nearest whole second, halves to even, so 0.5 s left already reads 00.
  const long whole = std::lrint(shown);
  std::string digits = std::to_string(whole);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return "AD in " + digits + " Sec(s)";
}

Sequence AdNotification::Countdown() {
  for (;;) {
    co_await WaitEndOfFrame();
    // The cast cuts toward zero, so -0.9 still counts as 0 and the cycle ends only at -1 or lower:
    // a total of 10 lasts about 11 seconds.
    if (static_cast<int>(currTime) < 0) {
      if (Application::platform() != RuntimePlatform::Editor)
        if (flow::AdService* ads = flow::Access<flow::AdService>::Get()) ads->ShowInterstitial();
      currTime = static_cast<float>(totalTime);
      if (GameObject* h = holder.Get()) h->SetActive(false);
      continue;
    }
    if (GameObject* h = holder.Get(); h && currTime <= 5 && !h->activeSelf()) h->SetActive(true);
    currTime -= Time::deltaTime();
    if (ui::Text* t = currTimeText.Get()) t->text = CountdownText(currTime, totalTime);
  }
}
