/*
 * Routes an earned video to whoever can pay it: the level HUD for level rewards, the garage
 * service for coins and gems. The kind must be stored through RequestReward before the result
 * arrives, because RewardMananger receives only a yes or no.
 */
#include "ads/AdRewardManager.h"

#include "flow/CanvasManager_.h"
#include "platform/core/Log.h"

using namespace cc;

void AdRewardManager::Awake() {
  if (!RM) RM = this;
  // A second dispatcher finds RM taken and does not register, so requests and payments meet in the
  // same object.
  if (RM.Get() == this) flow::Access<flow::RewardService>::Set(this);
}

void AdRewardManager::OnDestroy() { flow::Access<flow::RewardService>::Clear(this); }

void AdRewardManager::RewardMananger(bool rewarded) {
  if (rewarded)
    Rewared();
  else
    rewardType = RewardType::None;
}

void AdRewardManager::Rewared() {
  switch (rewardType) {
    // These two kinds end here without any payment or log entry.
    case RewardType::None:
    case RewardType::Revive:
      return;
    case RewardType::SkipCheckpoint:
    case RewardType::Reward2x: {
      // The HUD is looked up at payment time, since the level may have ended after the request.
      CanvasManager_* hud = CanvasManager_::instance.Get();
      if (!hud) {
        Log::Error("A level reward was earned outside a level; nothing to pay");
        return;
      }
      if (rewardType == RewardType::SkipCheckpoint)
        hud->SkipCheckPoint_Reward();
      else
        hud->Reward2x_Reward();
      return;
    }
    case RewardType::CoinReward:
    case RewardType::GemReward: {
      flow::GarageRewardService* garage = flow::Access<flow::GarageRewardService>::Get();
      if (!garage) {
        Log::Error("A garage reward was earned without the main menu; nothing to pay");
        return;
      }
      if (rewardType == RewardType::CoinReward)
        garage->CoinReward();
      else
        garage->GemReward();
      return;
    }
  }
}
