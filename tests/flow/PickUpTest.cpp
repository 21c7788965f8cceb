// Ring pickups: rings count in order (any order in destruction levels), only for the player's
// car, with the ring sound from the second ring on.
#include <gtest/gtest.h>

#include "flow/CareerTestSupport.h"
#include "flow/PickUp.h"
#include "flow/Tags.h"
#include "platform/audio/AudioSource.h"

namespace cc {
namespace {

using test::CareerFixture;
using test::CourseSetup;
using test::StraightCourse;

int RingSounds() {
  int n = 0;
  for (AudioSource* source : FindObjectsOfType<AudioSource>())
    for (const AudioSource::Voice& v : source->voices())
      if (v.clip && v.clip->name == "RingSound") ++n;
  return n;
}

TEST(PickUp, TheDueRingCountsWithItsSoundAndARingOutOfOrderStays) {
  CourseSetup setup;
  setup.rings = StraightCourse(6);
  CareerFixture f(setup);
  EXPECT_EQ(RingSounds(), 0);  // ring 0 is taken silently at the spawn
  ASSERT_TRUE(f.DriveThrough(1));
  EXPECT_EQ(f.level().collectedRings, 2);
  f.h().Seconds(2);  // let the first ring's sound end

  EXPECT_FALSE(f.DriveThrough(4));  // not due: nothing happens
  EXPECT_EQ(f.level().collectedRings, 2);
  EXPECT_TRUE(f.ring(4)->activeSelf());
  EXPECT_EQ(f.ring(4)->tag, flow::tags::kUntagged);

  f.car()->transform().SetPosition(f.ring(2)->transform().position());
  f.h().Frames(2);
  EXPECT_FALSE(f.ring(2)->activeSelf());
  EXPECT_EQ(f.level().collectedRings, 3);
  EXPECT_EQ(RingSounds(), 1);
  EXPECT_EQ(f.ring(3)->tag, flow::tags::kPickUp);
}

TEST(PickUp, OnlyThePlayersCarCounts) {
  CourseSetup setup;
  setup.rings = StraightCourse(3);
  CareerFixture f(setup);
  GameObject* other = GameObject::Create("Traffic");
  auto* body = other->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  other->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  other->transform().SetPosition(f.ring(1)->transform().position());
  f.h().Frames(3);
  EXPECT_TRUE(f.ring(1)->activeSelf());
  EXPECT_EQ(f.level().collectedRings, 1);
  EXPECT_TRUE(f.DriveThrough(1));
  EXPECT_EQ(f.level().collectedRings, 2);
}

TEST(PickUp, DestructionLevelsCountEveryRingWhateverItsNumber) {
  CourseSetup setup;
  setup.rings = StraightCourse(5);
  setup.destruction = true;
  setup.destructionAmount = 5;
  CareerFixture f(setup);
  // A part of the car with its own collider enters together with the body: one ring, one count.
  GameObject* bumper = GameObject::Create("Bumper", &f.car()->transform());
  bumper->AddComponent<BoxCollider>()->SetSize({1.8f, 0.4f, 0.4f});
  bumper->transform().SetLocalPosition({0, 0, 2.2f});
  const int order[] = {4, 2, 3};
  int expected = 1;
  for (int ring : order) {
    ASSERT_TRUE(f.DriveThrough(ring)) << ring;
    EXPECT_EQ(f.level().collectedRings, ++expected);
  }
}

}  // namespace
}  // namespace cc
