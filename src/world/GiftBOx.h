#pragma once
// Collectible gift boxes placed on the children of one parent object (the gift slots). The
// ordinary and the special kind are collected once for good (their slots are marked in the
// store); the random kind comes back at random slots on every load and pays every time.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

class GiftBOx : public cc::Component {
 public:
  enum class ObjectType { Gem = 0, Egg = 1, RandomGem = 2 };

  /// Object template of the ordinary gift (the Gem and RandomGem kinds).
  std::string giftBox_;
  /// Object template of the special gift (the Egg kind).
  std::string EggPrefab;
  /// RandomGem kind: placement budget, counted down as gifts are placed. A budget of b
  /// places b + 1 gifts, at most one per slot visited.
  int maxRandomObjects = 0;
  ObjectType objectType = ObjectType::Gem;

  /// Starts filling the slots (fields set right after AddComponent are in by then).
  void Start() override;

  /// Fills the slots, one slot per frame, starting in the frame the box is created.
  cc::Sequence InitBoxes();
  /// Places one ordinary gift paying random gems at a random slot.
  void InitRandomObjects();
  /// Logs the object that carries the scene's audio listener (a set-up check).
  void FindAudioListener();

 private:
  /// Puts a copy of `prefab` under slot `slot`, named after the slot; null when the
  /// template is unknown.
  cc::GameObject* PlaceGift(const std::string& prefab, int slot);
};
