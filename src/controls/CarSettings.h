#pragma once
// In a level scene: half a second after the scene starts (time for the car to be spawned) it
// fits the player's car to the platform's input, turns on the driving assist, switches off
// the car's own reset checks, and hides the stunt texts outside the stunt mode. One pass
// only: a car spawned later is not adjusted.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

class CarSettings : public cc::Component {
 public:
  cc::Ref<cc::GameObject> car_;
  cc::Ref<cc::ui::Text> stuntText, scoreText;

  void Awake() override;
  void Car_Settings();
};
