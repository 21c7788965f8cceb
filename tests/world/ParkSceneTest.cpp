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
#include "platform/input/ScriptedInput.h"
#include "platform/store/PlayerPrefs.h"
#include "world/GiftBOx.h"
#include "world/PoolPrefabHandler.h"
#include "world/RandomboxCollect.h"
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

}  // namespace
}  // namespace cc
