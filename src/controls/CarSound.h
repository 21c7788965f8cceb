#pragma once
// On each player car: mutes or unmutes the car's six sound objects (tyre screech, wheel
// noise, crash, boost, glass breaking, motor) from the "Sound" setting when the car is made,
// so a car is silent from its first frame when sound is off.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class CarSound : public cc::Component {
 public:
  cc::Ref<cc::GameObject> tirescreech, wheelsnd, crashsnd, boostsnd, glassbreaksnd, engine;

  void Awake() override;
  void SoundON();
  void SoundOff();

 private:
  void SetMuted(bool muted);
};
