#pragma once
// A development aid: forces the global time scale every frame, so a scene that carries it
// runs at that fixed speed.
#include "platform/core/Component.h"

class testTime : public cc::Component {
 public:
  float time = 1;
  void Update() override;
};
