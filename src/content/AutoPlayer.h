#pragma once
// The scripted player behind --autoplay: it plays the game through the same taps and
// inputs a person would use. It accepts the consent screen, starts the welcome level from
// its popup, and when a level's end popup opens (complete, lose, time's up) it goes home
// through the popup's button and ends the run.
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
  float onScreenFor = 0;
  bool wentHome = false;
  /// Scene the scripted player left through a home button (-1: none yet).
  int wentHomeFrom = -1;
};

}  // namespace content
