/*
 * A gift that spins until the car touches it, then pays once and destroys itself. OnTriggerEnter
 * adds the reward to the stored balance, marks the slot for the kinds that are collected for good,
 * and has the HUD update its cash. Enabled gifts also keep themselves in one shared list, joined
 * in OnEnable and left in OnDisable.
 */
#include "world/RandomboxCollect.h"

#include <string>

#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/store/PlayerPrefs.h"

using namespace cc;

namespace {
std::vector<RandomboxCollect*>& Registry() {
  // Built on the first call, so it is ready whichever gift is enabled first. Beyond 256 entries it
  // still works but has to grow.
  static std::vector<RandomboxCollect*> enabled = [] {
    std::vector<RandomboxCollect*> list;
    list.reserve(256);  // every park's gifts, so enabling one never allocates
    return list;
  }();
  return enabled;
}
}  // namespace

// This is the live list, not a copy: enabling or disabling a gift while looping over it
// invalidates iterators.
const std::vector<RandomboxCollect*>& RandomboxCollect::Enabled() { return Registry(); }

void RandomboxCollect::Awake() { audio_ = gameObject().GetComponent<AudioSource>(); }

void RandomboxCollect::OnEnable() { Registry().push_back(this); }

void RandomboxCollect::OnDisable() { std::erase(Registry(), this); }

void RandomboxCollect::Update() {
  // Scaled by frame time so the spin does not depend on frame rate: `smooth` 90 over 0.02 s gives
  // a step of 1.8.
  const float step = smooth * Time::deltaTime();
  switch (axisToRotate) {
    case AxisToRotate::zAxis: transform().Rotate({0, 0, step}); break;
    case AxisToRotate::xAxis: transform().Rotate({step, 0, 0}); break;
    case AxisToRotate::yAxis: transform().Rotate({0, step, 0}); break;
  }
}

void RandomboxCollect::OnTriggerEnter(Collider& other) {
  // The tag is checked on the root, because the collider that touches may sit on a child of the
  // car.
  Transform* root = other.transform().root();
  if (!root || root->gameObject().tag != flow::tags::kCar || isTriggered) return;
  // Set before paying: a car with several colliders can enter more than once, and only the first
  // entry may pay.
  isTriggered = true;
  // The slot's key is named after the gift instance, which is named after its slot.
  const std::string slot = transform().parent() ? transform().parent()->gameObject().name : std::string();
  switch (rewardTypes) {
    case RewardTypes::Gems:
      flow::keys::Gems.Set(flow::keys::Gems.Get() + rewardCash);
      // GiftBOx skips a slot whose mark is 1, so this value keeps the gift from being placed
      // again.
      PlayerPrefs::SetInt(flow::keys::IsGiftCollected.prefix + slot, 1);
      break;
    case RewardTypes::Coins:
      for (const Ref<ParticleSystem>& system : glassShatter)
        if (ParticleSystem* p = system.Get()) {
          p->Play();
          Log::Info("Playing Glass Shatter Particles");
        }
      if (AudioSource* source = audio_.Get()) source->Play();
      flow::keys::EggCollected.Set(flow::keys::EggCollected.Get() + 1);
      flow::keys::Coins.Set(flow::keys::Coins.Get() + rewardCash);
      PlayerPrefs::SetInt(flow::keys::IsGiftCollectedSpecial.prefix + slot, 1);
      break;
    case RewardTypes::RandomGems:
      flow::keys::Gems.Set(flow::keys::Gems.Get() + rewardCash);
      Log::Info("Random Rewarded Gems");
      break;
  }
  Destroy(&gameObject());
  // Comes after the switch, so the new balance is already stored when the HUD updates.
  if (CanvasManager_* hud = CanvasManager_::instance.Get()) hud->CashUpdate();
}
