#pragma once
// The scripted player's tour of the front end (--autoplay): in the main menu it opens the
// garage, steps through the cars, buys the first one it can afford and selects it, opens
// and closes the settings and the achievements, then goes through the mode selection to
// the level selection, where it starts career level 1. One "tour:" line per step. It
// presses everything through the UI's event system, as a player's taps.
#include <string>

#include "platform/core/Component.h"

namespace content::menu {

class MenuTour : public cc::Component {
 public:
  /// Seconds between two taps (the camera glide and panel switches settle meanwhile).
  float pause = 0.6f;
  void Start() override;

 private:
  cc::Sequence Tour();
  cc::Sequence PickLevel();
};

}  // namespace content::menu
