// Gift boxes: which slots get a gift, what collecting one pays and marks, and the random
// spawner's timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/freemode/ParkProps.h"
#include "flow/Keys.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/PlayerPrefs.h"
#include "world/CreateRandomObj.h"
#include "world/GiftBOx.h"
#include "world/RandomboxCollect.h"
#include "world/WorldTestSupport.h"

namespace cc {
namespace {

using test::GameHarness;
using test::BareWithContent;
using test::MakeTestCar;
using test::PlaceCar;

// Builds a holder with its slots as children before the GiftBOx is added, since slots are found as
// the holder's children. Slot i stands at x = i * spacing, so slot 4 of a default box is at x =
// 40. The box does its filling in later frames, which leaves the caller time to set fields such as
// maxRandomObjects before the first one runs.
GiftBOx* MakeBox(GiftBOx::ObjectType kind, int slots, float spacing = 10) {
  content::freemode::RegisterParkProps();
  GameObject* holder = GameObject::Create("Gifts");
  for (int i = 0; i < slots; ++i)
    GameObject::Create("Slot", &holder->transform())->transform().SetPosition({spacing * static_cast<float>(i), 0, 0});
  auto* box = holder->AddComponent<GiftBOx>();
  box->giftBox_ = content::freemode::kGiftPrefab;
  box->EggPrefab = content::freemode::kEggPrefab;
  box->objectType = kind;
  return box;
}

// Names of the gifts under each slot, in slot order ("" for an empty slot).
std::vector<std::string> GiftNames(GiftBOx& box) {
  // Only the first child of a slot is read, so a second gift in the same slot would not show here.
  std::vector<std::string> names;
  for (Transform* slot : box.transform().Children())
    names.push_back(slot->childCount() > 0 ? slot->GetChild(0)->gameObject().name : "");
  return names;
}

// Walks slot, gift instance, then the instance's first child, which carries the RandomboxCollect.
// Null means that some link is absent: no such slot, an empty slot, or a gift without its
// collectible. Tests use null as the sign that a gift was taken.
RandomboxCollect* CollectibleOf(GiftBOx& box, int slot) {
  Transform* s = box.transform().GetChild(slot);
  if (!s || s->childCount() == 0) return nullptr;
  Transform* gift = s->GetChild(0);
  return gift->childCount() > 0 ? gift->GetChild(0)->gameObject().GetComponent<RandomboxCollect>() : nullptr;
}

TEST(GiftBox, CollectedSlotsStayEmptyAndTheRestFillOneAFrame) {
  GameHarness h(BareWithContent());
  // Marked before the box exists, because the box reads the mark while it fills its slots.
  flow::keys::IsGiftCollected.Set(2, 1);
  GiftBOx* box = MakeBox(GiftBOx::ObjectType::Gem, 5);
  h.Frame();
  // One slot a frame: slot 0 when the box starts, slot 1 at the end of that frame, and so on.
  EXPECT_EQ(GiftNames(*box), (std::vector<std::string>{"0", "1", "", "", ""}));
  // Three slots remain after the first frame, so six more leave frames to spare; slot 2 staying
  // empty is then a skip and not a late fill.
  h.Frames(6);
  EXPECT_EQ(GiftNames(*box), (std::vector<std::string>{"0", "1", "", "3", "4"}));
  for (int slot : {0, 1, 3, 4}) {
    RandomboxCollect* gift = CollectibleOf(*box, slot);
    ASSERT_NE(gift, nullptr) << slot;
    EXPECT_EQ(gift->rewardTypes, RandomboxCollect::RewardTypes::Gems);
    EXPECT_EQ(box->transform().GetChild(slot)->GetChild(0)->localPosition(), Vec3(0, 0, 0));
  }
}

TEST(GiftBox, RandomGiftsFollowTheBudgetAndPayGems) {
  // The budget lets one more gift through than its number: placed is the lesser of slots and
  // budget + 1. So 10 slots with budget 3 give 4, budget -1 gives 0, and 2 slots with budget 5
  // stop at 2.
  const struct {
    int slots, budget, placed;
  } cases[] = {{10, 3, 4}, {10, -1, 0}, {2, 5, 2}};
  for (const auto& c : cases) {
    // A harness for each case keeps the gifts of the case before out of the count below.
    GameHarness h(BareWithContent());
    GiftBOx* box = MakeBox(GiftBOx::ObjectType::RandomGem, c.slots);
    box->maxRandomObjects = c.budget;
    h.Frames(c.slots + 3);
    int placed = 0;
    for (RandomboxCollect* gift : FindObjectsOfType<RandomboxCollect>()) {
      ++placed;
      EXPECT_EQ(gift->rewardTypes, RandomboxCollect::RewardTypes::RandomGems);
      // Named after the slot it stands in.
      Transform* instance = gift->transform().parent();
      EXPECT_EQ(instance->gameObject().name, std::to_string(instance->parent()->GetSiblingIndex()));
    }
    EXPECT_EQ(placed, c.placed) << c.slots << " slots, budget " << c.budget;
  }
}

TEST(GiftBox, TheEggInSlotFourPaysCoinsCountsAndIsGoneNextLaunch) {
  GameHarness h(BareWithContent());
  GiftBOx* box = MakeBox(GiftBOx::ObjectType::Egg, 5);
  h.Frames(8);
  RandomboxCollect* egg = CollectibleOf(*box, 4);
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->rewardTypes, RandomboxCollect::RewardTypes::Coins);
  // Read now, because the egg is gone once the car has reached it.
  const int reward = egg->rewardCash;
  ASSERT_GT(reward, 0);
  GameObject* car = MakeTestCar({100, 0, 0});
  PlaceCar(h, *car, egg->transform().position());
  EXPECT_EQ(flow::keys::Coins.Get(), reward);
  EXPECT_EQ(flow::keys::EggCollected.Get(), 1);
  // The egg is marked under a key of its own, apart from the IsGiftCollected keys that gem gifts
  // use.
  EXPECT_EQ(PlayerPrefs::GetInt("IsGiftCollectedSpecial4"), 1);
  EXPECT_EQ(CollectibleOf(*box, 4), nullptr);  // the egg is gone
  EXPECT_TRUE(h.log().Contains("Playing Glass Shatter Particles"));

  // A new launch fills every slot but the collected one.
  h.Relaunch(-1);
  GiftBOx* again = MakeBox(GiftBOx::ObjectType::Egg, 5);
  h.Frames(8);
  EXPECT_EQ(GiftNames(*again), (std::vector<std::string>{"0", "1", "2", "3", ""}));
}

TEST(GiftBox, OnlyTheCarCollectsAndTwoEntriesInOneStepPayOnce) {
  GameHarness h(BareWithContent());
  GiftBOx* box = MakeBox(GiftBOx::ObjectType::Gem, 1);
  h.Frames(3);
  RandomboxCollect* gift = CollectibleOf(*box, 0);
  ASSERT_NE(gift, nullptr);
  const Vec3 at = gift->transform().position();

  // Something that is not the car drives through: nothing is paid.
  GameObject* other = MakeTestCar({50, 0, 0});
  // Same body and colliders as the real car, so the tag is the one difference that can decide the
  // outcome.
  other->tag = flow::tags::kUntagged;
  PlaceCar(h, *other, at);
  EXPECT_EQ(flow::keys::Gems.Get(), 0);
  ASSERT_NE(CollectibleOf(*box, 0), nullptr);
  // Moved off the gift again so that it does not stand in the way when the real car arrives.
  PlaceCar(h, *other, {50, 0, 0});

  // The car arrives with two colliders of its own (body and bumper) in the same step.
  GameObject* car = MakeTestCar({-50, 0, 0});
  GameObject* bumper = GameObject::Create("Bumper", &car->transform());
  bumper->AddComponent<BoxCollider>()->SetSize({1.8f, 0.4f, 0.4f});
  bumper->transform().SetLocalPosition({0, 0, 0.5f});
  PlaceCar(h, *car, at, 6);
  // An exact match: paying once for each collider would give twice this amount.
  EXPECT_EQ(flow::keys::Gems.Get(), content::freemode::kGiftGems);
  EXPECT_EQ(PlayerPrefs::GetInt("IsGiftCollected0"), 1);
}

TEST(GiftBox, TheSpawnerDropsACopyAtOneSecondThenEveryDelay) {
  GameHarness h(BareWithContent());
  GameObject* original = GameObject::Create("Falling");
  // The original shares its name with the copies, so it is kept inactive and the count below takes
  // active objects alone.
  original->SetActive(false);
  GameObject* holder = GameObject::Create("Spawner");
  auto* spawner = holder->AddComponent<CreateRandomObj>();
  // Two opposite corners of the box in which drop points are picked. The original has no Rigidbody
  // here, so copies stay where they appear and the range check holds at every later count.
  spawner->pos_ = {Vec3{-5, 10, -5}, Vec3{5, 12, 5}};
  spawner->Obj_ = original;
  spawner->delay_ = 2;
  const float start = Time::time();
  auto copies = [] {
    int n = 0;
    for (GameObject* go : AllGameObjects())
      if (go->name == "Falling" && go->activeSelf()) {
        ++n;
        const Vec3 p = go->transform().position();
        EXPECT_TRUE(p.x >= -5 && p.x <= 5 && p.y >= 10 && p.y <= 12 && p.z >= -5 && p.z <= 5);
      }
    return n;
  };
  const struct {
    float at;
    // With a delay of 2 the drops fall at 1, 3 and 5 seconds; the checks sit 0.1 s either side of
    // each.
    int copies;
  } checks[] = {{0.9f, 0}, {1.1f, 1}, {2.9f, 1}, {3.1f, 2}, {4.9f, 2}, {5.1f, 3}};
  for (const auto& c : checks) {
    while (Time::time() - start < c.at) h.Frame();
    EXPECT_EQ(copies(), c.copies) << "at " << c.at << " s";
  }
}

// With a pool of copies the spawner builds them all when it starts and, once each has been
// out, drops the one out longest again: at the new point, at rest.
TEST(GiftBox, ASpawnerWithAPoolDropsItsOldestCopyAgainFromRest) {
  GameHarness h(BareWithContent());
  GameObject* original = GameObject::Create("Falling");
  original->AddComponent<SphereCollider>()->SetRadius(0.5f);
  // Gives the copies a fall, so that a reused one has height and speed to lose.
  original->AddComponent<Rigidbody>()->SetMass(5);
  original->SetActive(false);
  auto* spawner = GameObject::Create("Spawner")->AddComponent<CreateRandomObj>();
  spawner->pos_ = {Vec3{-5, 10, -5}, Vec3{5, 12, 5}};
  spawner->Obj_ = original;
  spawner->delay_ = 1;
  spawner->maxCopies = 2;
  h.Frames(2);
  ASSERT_EQ(spawner->pooledCopies().size(), 2u);
  EXPECT_EQ(test::CountActive("Falling"), 0) << "built ahead, out of sight until dropped";
  // Held as a Ref so that the checks further down can tell whether this copy still exists: it must
  // be reused, not destroyed and replaced.
  const Ref<GameObject> first = spawner->pooledCopies()[0];
  const float start = Time::time();
  const struct {
    float at;
    int out;
  } checks[] = {{1.1f, 1}, {2.1f, 2}, {2.9f, 2}};
  for (const auto& c : checks) {
    while (Time::time() - start < c.at) h.Frame();
    EXPECT_EQ(test::CountActive("Falling"), c.out) << "at " << c.at << " s";
  }
  ASSERT_TRUE(first);
  EXPECT_LT(first->transform().position().y, 10) << "the first copy has been falling for two seconds";
  // The third drop takes the first copy back up into the box, at rest.
  while (Time::time() - start < 3.05f) h.Frame();
  // Still two active and two pooled: the third drop moved a copy and added none.
  EXPECT_EQ(test::CountActive("Falling"), 2);
  EXPECT_EQ(spawner->pooledCopies().size(), 2u);
  ASSERT_TRUE(first);
  const Vec3 p = first->transform().position();
  // The lower bound is 9.9 and not 10 because the copy has already fallen for a few frames since
  // its drop, a matter of centimetres.
  EXPECT_TRUE(p.x >= -5 && p.x <= 5 && p.y >= 9.9f && p.y <= 12 && p.z >= -5 && p.z <= 5) << p.x << " " << p.y << " " << p.z;
  // A few frames of fall stay under 1 m/s, while speed kept from two seconds of falling would be
  // near 20.
  EXPECT_LT(Magnitude(first->GetComponent<Rigidbody>()->velocity()), 1.0f);
}

}  // namespace
}  // namespace cc
