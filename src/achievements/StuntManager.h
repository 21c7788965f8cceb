#pragma once
// The level's stunt tuning: when it starts it copies its rates and flips into the shared
// tuning that every stunt detector reads.
#include <vector>

#include "platform/core/Component.h"
#include "platform/vehicle/Stunt.h"

using Stunt = cc::Stunt;

class StuntManager : public cc::Component {
 public:
  float driftScoreRate = 5.0f;
  float driftConnectDelay = 0.6f;
  float driftBoostAdd = 0.15f;
  float jumpScoreRate = 40.0f;
  float jumpBoostAdd = 0.25f;
  // Defaults: the shared tuning's own, so a level without its own values plays the same.
  std::vector<Stunt> stunts = cc::StuntTuning::DefaultStunts();

  void Start() override;
};
