/*
 * Fills the slots, which are the direct children of this object, from a sequence started in Start.
 * The gift kind decides whether a slot is filled by its stored mark or by a random draw. Gifts go
 * under the slots, so placing them does not change the child count the loop runs on.
 */
#include "world/GiftBOx.h"

#include "flow/Keys.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "world/RandomboxCollect.h"

using namespace cc;

void GiftBOx::Start() { StartCoroutine(InitBoxes()); }

Sequence GiftBOx::InitBoxes() {
  // The child count is read again for every slot: slots added while filling are filled too.
  for (int i = 0; i < transform().childCount(); ++i) {
    switch (objectType) {
      case ObjectType::RandomGem:
        if (maxRandomObjects >= 0) InitRandomObjects();
        break;
      case ObjectType::Egg:
        if (flow::keys::IsGiftCollectedSpecial.Get(i) != 1) PlaceGift(EggPrefab, i);
        break;
      case ObjectType::Gem:
        if (flow::keys::IsGiftCollected.Get(i) != 1) PlaceGift(giftBox_, i);
        break;
    }
    co_await WaitEndOfFrame();
  }
}

void GiftBOx::InitRandomObjects() {
  const int count = transform().childCount();
  if (count == 0) return;
  // Draws are independent of each other and of the loop index, so one slot can receive two gifts.
  const int slot = Random::Range(0, count);  // max exclusive: 0 .. count - 1
  GameObject* gift = PlaceGift(giftBox_, slot);
  // The collector is looked for on the gift's first child only; without it the template's reward
  // type stays.
  if (gift && gift->transform().childCount() > 0)
    if (auto* collect = gift->transform().GetChild(0)->gameObject().GetComponent<RandomboxCollect>())
      collect->rewardTypes = RandomboxCollect::RewardTypes::RandomGems;
  // Counted down even when the template gave no gift.
  --maxRandomObjects;
}

GameObject* GiftBOx::PlaceGift(const std::string& prefab, int slot) {
  Transform* at = transform().GetChild(slot);
  if (!at) return nullptr;
  GameObject* gift = Resources::Instantiate(prefab, at->position(), at->rotation(), at);
  if (!gift) return nullptr;
  gift->transform().SetLocalPosition({0, 0, 0});
  // RandomboxCollect reads its parent's name to build the slot's key, so slot 3 must be named "3".
  gift->name = std::to_string(slot);
  return gift;
}

void GiftBOx::FindAudioListener() {
  if (auto* listener = FindObjectOfType<AudioListener>())
    Log::Info("Audio Listener Object Name is  : {}", listener->gameObject().name);
}
