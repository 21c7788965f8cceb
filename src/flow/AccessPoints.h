#pragma once
// Access points: how flow (and anything above it) reaches a service that a module higher up
// provides, without including that module. The module that provides the service registers
// its implementation at start-up or when its component is created; a caller asks for it and
// gets nullptr while nobody has registered, and then does nothing (a missing ad facade is
// tolerated everywhere: the caller logs and goes on).
//
//   // in flow, the contract:          struct AdService { virtual void ShowInterstitial() = 0; };
//   // in ads, at start-up:            flow::Access<flow::AdService>::Set(&facade);
//   // in flow's HUD, when needed:     if (auto* ads = flow::Access<flow::AdService>::Get()) ...
#include "flow/RewardType.h"
#include "platform/core/GameObject.h"

namespace flow {

/// One registered implementation of `Service` at a time; the first registration holds until
/// it is cleared, as the game's singletons keep the first instance created.
template <class Service>
class Access {
 public:
  static Service* Get() { return current; }
  /// Registers `service` when none is registered; returns whether it is now the one.
  static bool Set(Service* service) {
    if (current && current != service) return false;
    current = service;
    return true;
  }
  /// Clears the registration, if it is `service` (a service going away).
  static void Clear(Service* service) {
    if (current == service) current = nullptr;
  }

 private:
  static inline Service* current = nullptr;
};

/// The ad facade, as the HUD, menus and reward requesters see it.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual bool HasRewardedVideo() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowInterstitial() = 0;
};

/// The reward dispatcher: a requester stores the kind it wants before asking for a video.
class RewardService {
 public:
  virtual ~RewardService() = default;
  virtual void RequestReward(RewardType type) = 0;
};

/// The chase controller, told by the spawner when the player's car exists and by the damage
/// model when a car is wrecked or destroyed.
class ChaseService {
 public:
  virtual ~ChaseService() = default;
  virtual void PlayerCarSpawned(cc::GameObject& car) = 0;
  virtual void AiCarDestroyed() = 0;
  virtual void PlayerDestroyed() = 0;
};

/// The player car's repair, flip and reset tools (the car's own tool component, in the
/// vehicle module), as the HUD buttons and the level set-up reach them. Each call acts on
/// `car` (the object tagged "Car") and does nothing when the car has no tools.
class CarTools {
 public:
  virtual ~CarTools() = default;
  /// Repairs the car and sets it upright where it stands (counted for an achievement).
  virtual void Repair(cc::GameObject& car) = 0;
  /// Sets the car upright where it stands; nothing else.
  virtual void Flip(cc::GameObject& car) = 0;
  /// Puts the car back at its spawn point, repaired.
  virtual void Reset(cc::GameObject& car) = 0;
  /// Switches the car's own per-frame checks (its reset keys and its fall limit) on or off;
  /// the three calls above keep working either way.
  virtual void SetChecksEnabled(cc::GameObject& car, bool enabled) = 0;
};

}  // namespace flow
