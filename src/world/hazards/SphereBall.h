#pragma once
// A vanishing ball: it disappears once the player's car climbs to within `destoryDistance`
// metres below it (or anywhere above it). Only heights are compared, so it suits a climb.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SphereBall : public cc::Component {
 public:
  /// Metres below the ball at which the climbing car makes it vanish.
  float destoryDistance = 0;

  void Awake() override;
  void FixedUpdate() override;

 private:
  cc::Ref<cc::GameObject> car;
  double nextLookUp = 0;
};
