/*
 * Start overwrites static values shared by the whole program, so when several of these components
 * start, the last one's tuning applies.
 */
#include "achievements/StuntManager.h"

void StuntManager::Start() {
  cc::StuntTuning::driftScoreRateStatic = driftScoreRate;
  cc::StuntTuning::driftConnectDelayStatic = driftConnectDelay;
  cc::StuntTuning::driftBoostAddStatic = driftBoostAdd;
  cc::StuntTuning::jumpScoreRateStatic = jumpScoreRate;
  cc::StuntTuning::jumpBoostAddStatic = jumpBoostAdd;
  cc::StuntTuning::stuntsStatic = stunts;
}
