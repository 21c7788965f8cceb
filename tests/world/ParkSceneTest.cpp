// The park as a player meets it: the scripted player drives round collecting gifts (the
// egg counter on the HUD follows), prop groups come and go as it passes, and on the next
// launch the gifts it took for good are gone while the random ones are back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/freemode/ParkAutopilot.h"
#include "content/freemode/ParkScene.h"
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/input/ScriptedInput.h"
#include "platform/store/PlayerPrefs.h"
#include "world/GiftBOx.h"
#include "world/PoolPrefabHandler.h"
#include "world/RandomLevel.h"
#include "world/RandomboxCollect.h"
#include "world/hazards/DelayedMoveBox.h"
#include "world/WorldTestSupport.h"

namespace cc {
namespace {

using test::GameHarness;
using test::HarnessOptions;

// Gifts standing under the named box, and how many of its slots are marked collected.
struct BoxState {
  int standing = 0;
  int marked = 0;
  int slots = 0;
};

BoxState StateOf(GameHarness& h, const char* box, const char* keyPrefix) {
  BoxState s;
  GameObject* holder = h.Find(box);
  if (!holder) return s;
  s.slots = holder->transform().childCount();
  for (int i = 0; i < s.slots; ++i) {
    Transform* slot = holder->transform().GetChild(i);
    for (Transform* gift : slot->Children())  // a random slot may be picked twice
      if (gift->childCount() > 0) ++s.standing;
    if (PlayerPrefs::GetInt(keyPrefix + std::to_string(i)) == 1) ++s.marked;
  }
  return s;
}

TEST(ParkScene, TheScriptedPlayerCollectsGiftsAndTheCollectedStayGone) {
  HarnessOptions o;
  o.startScene = 4;
  o.autoplay = true;
  GameHarness h(o);
  h.Seconds(2);
  const BoxState gems = StateOf(h, "GiftBoxes", "IsGiftCollected");
  const BoxState eggs = StateOf(h, "EggBoxes", "IsGiftCollectedSpecial");
  EXPECT_EQ(gems.standing, gems.slots);
  EXPECT_EQ(eggs.standing, 3);

  // Which prop groups were out at some point, and which went back again.
  std::vector<std::string> placed, removed;
  for (int second = 0; second < 90; ++second) {
    h.Seconds(1);
    for (PoolPrefabHandler* group : FindObjectsOfType<PoolPrefabHandler>()) {
      const std::string name = group->gameObject().name;
      auto has = [&](const std::vector<std::string>& list) { return std::find(list.begin(), list.end(), name) != list.end(); };
      if (group->transformHandled() && !has(placed)) placed.push_back(name);
      if (!group->transformHandled() && has(placed) && !has(removed)) removed.push_back(name);
    }
  }
  const int coins = flow::keys::Coins.Get(), gemsPaid = flow::keys::Gems.Get();
  const BoxState gemsAfter = StateOf(h, "GiftBoxes", "IsGiftCollected");
  const BoxState eggsAfter = StateOf(h, "EggBoxes", "IsGiftCollectedSpecial");
  auto* player = FindObjectOfType<content::freemode::ParkAutopilot>();
  ASSERT_NE(player, nullptr);
  EXPECT_GE(player->giftsCollected(), 3);
  EXPECT_GE(gemsAfter.marked + eggsAfter.marked, 1);
  EXPECT_GT(coins + gemsPaid, 0);
  EXPECT_EQ(gemsAfter.standing, gemsAfter.slots - gemsAfter.marked);
  EXPECT_GE(placed.size(), 2u);
  EXPECT_GE(removed.size(), 1u);
  // The egg counter reads the eggs taken so far.
  CanvasManager_* hud = CanvasManager_::instance.Get();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->easterEggText.Get()->text, std::to_string(flow::keys::EggCollected.Get()) + " / 3");
  EXPECT_TRUE(hud->easterEggStatus.Get()->activeInHierarchy());

  // The next launch: the collected gifts and eggs are not placed again; random gifts are.
  h.Relaunch(4);
  h.Seconds(2);
  const BoxState gemsNext = StateOf(h, "GiftBoxes", "IsGiftCollected");
  const BoxState eggsNext = StateOf(h, "EggBoxes", "IsGiftCollectedSpecial");
  EXPECT_EQ(gemsNext.standing, gems.slots - gemsAfter.marked);
  EXPECT_EQ(eggsNext.standing, 3 - eggsAfter.marked);
  EXPECT_EQ(StateOf(h, "RandomGifts", "").standing, 3);
}

TEST(ParkScene, TheBackKeyPausesTheParkInsteadOfLeavingIt) {
  HarnessOptions o;
  o.startScene = 4;
  GameHarness h(o);
  h.Seconds(1);
  ScriptedInput::PressKey(KeyCode::Escape);
  h.Seconds(0.5);
  EXPECT_EQ(h.ActiveScene(), 4);
  GameObject* pause = h.Find(flow::names::kPausePanel);
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->activeInHierarchy());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

// The crate field beside the start is shaken up when the park loads: some crates are gone,
// every one left waits as a falling box, and the car ramming a stack brings it down a few
// seconds later.
TEST(ParkScene, TheCrateFieldIsShakenUpAndARammedStackComesDownLater) {
  HarnessOptions o;
  o.startScene = 4;
  GameHarness h(o);
  h.Seconds(1);
  GameObject* field = h.Find(content::freemode::kShakeUpField);
  ASSERT_NE(field, nullptr);
  auto* shake = field->GetComponent<RandomLevel>();
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(shake->removed() + shake->falling(), 40) << "every crate is either gone or kept";
  EXPECT_GT(shake->removed(), 0);
  EXPECT_GT(shake->falling(), 0);
  std::vector<GameObject*> crates;
  for (Collider* collider : field->GetComponentsInChildren<Collider>(true)) crates.push_back(&collider->gameObject());
  ASSERT_EQ(static_cast<int>(crates.size()), shake->falling());
  for (GameObject* crate : crates) {
    EXPECT_NE(crate->GetComponent<DelayedMoveBox>(), nullptr);
    EXPECT_EQ(crate->GetComponent<Rigidbody>(), nullptr) << "nothing has knocked into it yet";
  }

  // Ram a bottom crate of the first row, side on.
  GameObject* target = nullptr;
  for (GameObject* crate : crates) {
    const Vec3 local = crate->transform().localPosition();
    if (local.x == 0 && local.y < content::freemode::kShakeUpCrate) target = crate;
  }
  ASSERT_NE(target, nullptr) << "a whole first row gone";
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  auto* body = car->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  const Vec3 start = target->transform().position() + Vec3(-8, 0, 0);
  const Vec3 at(start.x, 0.8f, start.z);
  const Quat facing = LookRotation(kVecRight, kVecUp);
  car->transform().SetPositionAndRotation(at, facing);
  body->SetPosition(at);
  body->SetRotation(facing);
  body->SetVelocity(Vec3(14, 0, 0));
  body->SetAngularVelocity(Vec3(0, 0, 0));
  const double launched = Time::time();
  ASSERT_TRUE(h.RunUntil([&] { return Distance(car->transform().position(), target->transform().position()) < 4; }, 2))
      << "the car never reached the stack";
  h.RunUntil([&] { return Time::time() - launched > 2.5; }, 3);
  EXPECT_EQ(target->GetComponent<Rigidbody>(), nullptr) << "the crate waits before it falls";
  ASSERT_TRUE(h.RunUntil([&] { return target->GetComponent<Rigidbody>() != nullptr; }, 3))
      << "the rammed crate never came down";
  EXPECT_EQ(target->GetComponents<Rigidbody>().size(), 1u);
}

}  // namespace
}  // namespace cc
