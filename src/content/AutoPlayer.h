#pragma once
// The scripted player behind --autoplay: it plays the game through the same taps and
// inputs a person would use.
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
  float onScreenFor = 0;
};

}  // namespace content
