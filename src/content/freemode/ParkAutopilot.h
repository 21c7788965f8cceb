#pragma once
// The scripted player of the park (--autoplay in scene 4): drives the car with the chase AI
// driver's pedals and steering to the nearest gift still standing, one after the other,
// then on through the hazard field. The park's tally, kept while it plays and while a
// recorded park run is replayed, prints what the run collected when it ends:
// "result: free mode gifts N coins C gems G stunt-score S".
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

class RandomboxCollect;

namespace content::freemode {

/// Counts the gifts collected and the currencies earned in the park, and prints the run's
/// result line when the run ends.
class ParkTally : public cc::Component {
 public:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  int giftsCollected() const { return gifts; }

 private:
  void Report();

  /// Every collectible seen so far and whether it was last seen collected.
  struct Seen {
    cc::Ref<RandomboxCollect> gift;
    bool triggered = false;
  };
  std::vector<Seen> seen;
  int gifts = 0;
  int startCoins = 0;
  int startGems = 0;
  bool reported = false;
};

class ParkAutopilot : public cc::Component {
 public:
  /// Seconds spent on one gift before the player gives it up for another.
  float giveUpAfter = 30;

  void Start() override;
  void Update() override;

  /// Gifts collected so far (by the park's tally).
  int giftsCollected() const;

 private:
  /// The gift to drive for next (not given up on), or null.
  RandomboxCollect* PickGift(const cc::Vec3& from);

  cc::Ref<cc::Transform> goal;
  cc::Ref<RandomboxCollect> heading;
  std::vector<cc::Ref<RandomboxCollect>> givenUp;
  float onThisGift = 0;
  /// Where the car was when it last got clear of the spot before, and how long it has
  /// stayed near there since.
  cc::Vec3 stuckAt{0, 0, 0};
  float stuckFor = 0;
  size_t fieldPoint = 0;
  bool announced = false;
  float sinceStart = 0;
};

}  // namespace content::freemode
