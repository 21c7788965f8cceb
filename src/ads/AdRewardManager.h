#pragma once
// The one reward dispatcher: a requester stores the kind of reward it wants, asks the ad
// facade for a rewarded video, and the ad client calls RewardMananger(true) when the video
// closes after granting its reward. The kinds and what each pays are defined here.
#include "flow/AccessPoints.h"
#include "flow/RewardType.h"
#include "platform/core/Component.h"

class AdRewardManager : public cc::Component, public flow::RewardService {
 public:
  using RewardType = flow::RewardType;

  /// The dispatcher (the first one created).
  static inline cc::Ref<AdRewardManager> RM;
  RewardType rewardType = RewardType::None;

  void Awake() override;
  void OnDestroy() override;

  /// true: pays the stored kind; false: forgets it.
  void RewardMananger(bool rewarded);
  /// Pays `rewardType`; the kind stays stored.
  void Rewared();
  void FaildReward() { rewardType = RewardType::None; }

  void RequestReward(RewardType type) override { rewardType = type; }
};
