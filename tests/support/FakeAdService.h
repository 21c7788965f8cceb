#pragma once
// An ad facade for tests: counts what the game asks of it and answers whether a rewarded
// video is ready as the test says. Registered for the lifetime of the object.
#include "flow/AccessPoints.h"

namespace cc::test {

class FakeAdService : public flow::AdService, public flow::RewardService {
 public:
  FakeAdService() {
    flow::Access<flow::AdService>::Set(this);
    flow::Access<flow::RewardService>::Set(this);
  }
  ~FakeAdService() override {
    flow::Access<flow::AdService>::Clear(this);
    flow::Access<flow::RewardService>::Clear(this);
  }
  FakeAdService(const FakeAdService&) = delete;
  FakeAdService& operator=(const FakeAdService&) = delete;

  bool videoReady = false;
  int interstitials = 0;
  int videos = 0;
  flow::RewardType requested = flow::RewardType::None;

  bool HasRewardedVideo() override { return videoReady; }
  void ShowRewardedVideo() override { ++videos; }
  void ShowInterstitial() override { ++interstitials; }
  void RequestReward(flow::RewardType type) override { requested = type; }
};

}  // namespace cc::test
