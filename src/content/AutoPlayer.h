#pragma once
// The scripted player behind --autoplay: it plays the game through the same taps and
// inputs a person would use. It accepts the consent screen, starts the welcome level from
// its popup, watches a full-screen ad through and closes it, asks for the doubled reward of
// a completed level with a rewarded video when one is ready, and when a level's end popup
// opens (complete, lose, time's up) it goes home through the popup's button and ends the run.
#include "platform/core/Component.h"

namespace content {

/// True when the scripted player plays this run (--autoplay, or a harness that asks for it).
bool AutoplayEnabled();
void SetAutoplayEnabled(bool enabled);

class AutoPlayer : public cc::Component {
 public:
  /// Seconds the player "reads" a screen before tapping.
  float readingTime = 1.0f;
  void Update() override;

 private:
  /// Taps `button` once the screen named `screen` has been up for `readingTime`; true when
  /// that screen is up.
  bool Answer(const char* screen, const char* button, const char* what);
  /// Watches the full-screen ad on screen, if any, and closes it once it may; true while one is up.
  bool WatchAd();
  float onScreenFor = 0;
  /// The doubled reward was asked for in this level.
  bool askedForDouble = false;
  /// Seconds spent on the complete popup waiting for a video to be ready.
  float waitedForVideo = 0;
  bool wentHome = false;
  /// Scene the scripted player left through a home button (-1: none yet).
  int wentHomeFrom = -1;
};

}  // namespace content
