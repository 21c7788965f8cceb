#pragma once
// The collectible of a gift box: spins in place and pays its reward once when the player's
// car drives into its trigger, then disappears. It sits on the first child of a gift, so its
// parent carries the slot number that ties it to its store key.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

class RandomboxCollect : public cc::Component {
 public:
  enum class AxisToRotate { zAxis = 0, xAxis = 1, yAxis = 2 };
  enum class RewardTypes { Gems = 0, Coins = 1, RandomGems = 2 };

  /// Gems or coins paid, by `rewardTypes`.
  int rewardCash = 0;
  /// Spin rate, degrees per second of game time.
  float smooth = 90;
  AxisToRotate axisToRotate = AxisToRotate::yAxis;
  RewardTypes rewardTypes = RewardTypes::Gems;
  /// Played when a Coins reward (the special gift) is collected.
  std::vector<cc::Ref<cc::ParticleSystem>> glassShatter;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(cc::Collider& other) override;

  bool IsTriggered() const { return isTriggered; }
  /// The collectibles enabled in the loaded scenes, in the order they were enabled: the HUD
  /// pin looks for the nearest one every frame without building a list.
  static const std::vector<RandomboxCollect*>& Enabled();

 private:
  bool isTriggered = false;
  cc::Ref<cc::AudioSource> audio_;
};
