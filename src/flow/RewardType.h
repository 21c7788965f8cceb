#pragma once
// The kinds of reward a rewarded video pays. A caller stores the kind it wants in the reward
// dispatcher, asks the ad facade for a video, and the dispatcher pays that kind when the ad
// client reports the reward as earned. The numbers are the kinds' stored values.
namespace flow {

enum class RewardType {
  None = 0,            ///< reset value: pays nothing
  Revive = 1,          ///< requested by nobody: pays nothing
  SkipCheckpoint = 2,  ///< the HUD's skip button: the car moves on to the next ring
  Reward2x = 3,        ///< the level-complete popup: the level reward is paid again
  CoinReward = 4,      ///< the garage: +5000 coins
  GemReward = 5,       ///< the garage: +1 gem
};

}  // namespace flow
