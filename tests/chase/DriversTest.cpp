// The police driver's and the chase AI driver's rules, with the small AI cars.
#include <gtest/gtest.h>

#include <string>

#include "chase/CarAIControl.h"
#include "chase/FollowAI.h"
#include "chase/SimpleAICars.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Waypoint.h"
#include "support/GameHarness.h"
#include "vehicle/VehicleMenu.h"

namespace cc {
namespace {

TEST(CarAIControl, SteersHalfAtTenDegreesAndFullFromTwenty) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* ai = GameObject::Create("Police")->AddComponent<CarAIControl>();
  const struct {
    float bearing, steer;
  } cases[] = {{10, 0.5f}, {-10, -0.5f}, {20, 1}, {35, 1}, {-90, -1}, {0, 0}};
  for (const auto& c : cases) EXPECT_NEAR(ai->SteerFor(c.bearing), c.steer, 1e-6f) << c.bearing;
}

TEST(CarAIControl, WantsHalfWayToCautiousSpeedAtFiftyUnits) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* ai = GameObject::Create("Police")->AddComponent<CarAIControl>();
  const float top = 110;
  EXPECT_NEAR(ai->WantedSpeed(top, 50, 0, 0), (top + top * 0.05f) * 0.5f, 1e-3f);
  EXPECT_NEAR(ai->WantedSpeed(top, 150, 0, 0), top, 1e-3f);
  EXPECT_NEAR(ai->WantedSpeed(top, 0, 0, 0), top * 0.05f, 1e-3f);
  // Spinning at 50/30 rad/s is full caution whatever the distance.
  EXPECT_NEAR(ai->WantedSpeed(top, 150, 50.0f / 30, 0), top * 0.05f, 1e-3f);
  ai->m_BrakeCondition = CarAIControl::BrakeCondition::NeverBrake;
  EXPECT_NEAR(ai->WantedSpeed(top, 0, 5, 90), top, 1e-3f);
  ai->m_BrakeCondition = CarAIControl::BrakeCondition::TargetDirectionDifference;
  EXPECT_NEAR(ai->WantedSpeed(top, 0, 0, 25), (top + top * 0.05f) * 0.5f, 1e-3f);
  // Too fast brakes hard, too slow throttles gently.
  EXPECT_EQ(ai->AccelFor(10, 12), -1);
  EXPECT_NEAR(ai->AccelFor(20, 10), 0.4f, 1e-6f);
}

TEST(CarAIControl, GivesNoInputUntilItHasATarget) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto* ai = GameObject::Create("Police")->AddComponent<CarAIControl>();
  EXPECT_FALSE(ai->foundPlayer());
  EXPECT_FALSE(ai->m_Driving);
  GameObject* target = GameObject::Create("Target");
  ai->SetTarget(&target->transform());
  EXPECT_TRUE(ai->foundPlayer());
  EXPECT_TRUE(ai->m_Driving);
  EXPECT_GE(ai->randomPerlin(), 0);
  EXPECT_LE(ai->randomPerlin(), 100);
}

// Two police cars touching side by side, nose to tail: the rear one halves its speed, the
// front one keeps it, and each swerves away from the other for a second.
TEST(CarAIControl, TwoPoliceCarsTouchingAvoidEachOther) {
  test::GameHarness h(test::HarnessOptions::Bare());
  auto make = [](const char* name, const Vec3& at) {
    GameObject* car = GameObject::Create(name);
    car->transform().SetPosition(at);
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    car->AddComponent<BoxCollider>()->SetSize({2, 1, 4.4f});
    return car->AddComponent<CarAIControl>();
  };
  // The rear car is behind and a little to the left of the front car.
  CarAIControl* rear = make("Rear", {-1.0f, 0, 0});
  CarAIControl* front = make("Front", {0.9f, 0, 3.9f});
  h.Frames(3);
  EXPECT_GT(rear->clock(), 0.0f);
  EXPECT_NEAR(rear->avoidOtherCarTime(), rear->clock() + 1, 0.1f);
  EXPECT_NEAR(front->avoidOtherCarTime(), front->clock() + 1, 0.1f);
  EXPECT_EQ(rear->avoidOtherCarSlowdown(), 0.5f);
  EXPECT_EQ(front->avoidOtherCarSlowdown(), 1.0f);
  // The front car is on the rear car's right: the rear one moves left, the front one right.
  EXPECT_EQ(rear->avoidPathOffset(), -3.0f);
  EXPECT_EQ(front->avoidPathOffset(), 3.0f);
}

TEST(PursuitLevel, SpawnsItsThreeCarsInTheFrameThePlayersCarFirstExists) {
  test::GameHarness h(test::HarnessOptions::Bare());
  for (int i = 0; i < 3; ++i)
    Resources::RegisterPrefab("Chaser" + std::to_string(i), [i] {
      GameObject* car = GameObject::Create("Chaser" + std::to_string(i));
      car->transform().SetPosition({static_cast<float>(i) * 5, 0, 20});
      car->AddComponent<CarAIControl>();
      return car;
    });
  VehicleMenu::newVehicle = nullptr;
  auto* level = GameObject::Create("Pursuit")->AddComponent<PursuitLevel>();
  level->aiCars = {"Chaser0", "Chaser1", "Chaser2"};
  h.Frames(3);
  EXPECT_TRUE(level->spawned().empty());
  GameObject* player = GameObject::Create("Player");
  VehicleMenu::newVehicle = player;
  h.Frame();
  ASSERT_EQ(level->spawned().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    GameObject* copy = level->spawned()[static_cast<size_t>(i)].Get();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform().position(), Vec3(static_cast<float>(i) * 5, 0, 20));
    auto* ai = copy->GetComponent<CarAIControl>();
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->m_Target.Get(), &player->transform());
  }
  VehicleMenu::newVehicle = nullptr;
}

// The chase AI driver, fed what its car senses one physics step at a time.
class FollowAITest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  test::GameHarness h{test::HarnessOptions::Bare()};
  FollowAI* ai = nullptr;
  GameObject* target = nullptr;
  FollowAI::Senses stuck;

  void SetUp() override {
    ai = GameObject::Create("AI")->AddComponent<FollowAI>();
    target = GameObject::Create("Target");
    target->transform().SetPosition({0, 0, 50});
    ai->Follow(&target->transform());
    stuck.forwardSpeed = 0;
  }
  FollowAI::Inputs StepFor(float seconds, const FollowAI::Senses& s) {
    FollowAI::Inputs in;
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) in = ai->Think(s, kStep);
    return in;
  }
};

TEST_F(FollowAITest, TargetAheadSteersStraightAndTheReverseAttemptSteersFullLock) {
  FollowAI::Inputs in = ai->Think(stuck, kStep);
  EXPECT_EQ(ai->steerDot(), 0);
  EXPECT_EQ(in.steer, 0);
  EXPECT_EQ(in.accel, 1);
  // Nearly stopped for just over a second: a reverse attempt, brake on, full lock.
  in = StepFor(1.02f, stuck);
  EXPECT_EQ(ai->reverseAttempts(), 1);
  EXPECT_GT(ai->reverseTime(), 0);
  EXPECT_EQ(in.brake, 1);
  EXPECT_EQ(in.accel, 0);
  EXPECT_EQ(in.steer, -1);
}

TEST_F(FollowAITest, StuckThenReverseThenTeleport) {
  StepFor(1.02f, stuck);
  ASSERT_EQ(ai->reverseAttempts(), 1);
  EXPECT_EQ(ai->reverseResets(), 0);
  // Still stuck after the 1 s attempt: the second attempt asks for the teleport at once.
  StepFor(0.98f, stuck);
  EXPECT_EQ(ai->reverseResets(), 0);
  int steps = 0;
  while (ai->reverseResets() == 0 && steps < 5) {
    ai->Think(stuck, kStep);
    ++steps;
  }
  EXPECT_LE(steps, 2);
  EXPECT_EQ(ai->reverseResets(), 1);
  EXPECT_EQ(ai->reverseAttempts(), 0);
  EXPECT_EQ(ai->reverseTime(), 0);
  // Still stuck on the next step: the count starts again from one.
  ai->Think(stuck, kStep);
  EXPECT_EQ(ai->reverseAttempts(), 1);
}

// Put back beside a yard wall with the target car on the spot: the tries a car's length
// behind lie beyond the wall, out of the level; the car lands beside the target instead.
TEST_F(FollowAITest, AStuckCarIsPutBackOnItsTargetsSideOfAWall) {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().SetPosition({0, 3, -4});
  wall->AddComponent<BoxCollider>()->SetSize({200, 6, 2});
  GameObject* quarry = GameObject::Create("Quarry");
  quarry->transform().SetPosition({0, 0.5f, -1});
  quarry->AddComponent<BoxCollider>()->SetSize({1.8f, 1, 4.2f});
  quarry->AddComponent<Rigidbody>()->SetMass(1200);
  h.Frames(2);
  const Vec3 landing = ai->ClearSpotNear({0, 0, -1}, kVecForward);
  EXPECT_GT(landing.z, -3.0f) << "landed beyond the wall at z " << landing.z;
  EXPECT_GT(std::abs(landing.x), 3.0f) << "landed on the target car";
  EXPECT_TRUE(landing.y >= 0 && landing.y < 1) << "on the ground, at y " << landing.y;
  // In the open the first try behind the target is taken.
  wall->SetActive(false);
  h.Frames(2);
  EXPECT_NEAR(ai->ClearSpotNear({0, 0, -1}, kVecForward).z, -7.0f, 0.01f);
}

TEST_F(FollowAITest, NegativeCountsNeverTeleportNorRight) {
  ai->resetReverseCount = -1;
  ai->rollResetTime = -1;
  FollowAI::Senses rolled = stuck;
  rolled.rolledOver = true;
  StepFor(12, rolled);
  EXPECT_GT(ai->reverseAttempts(), 3);
  EXPECT_EQ(ai->reverseResets(), 0);
  EXPECT_EQ(ai->rotationResets(), 0);
  EXPECT_GT(ai->rolledOverTime(), 11);
  // With the defaults the car is righted after 3 s on its roof.
  ai->rollResetTime = 3;
  ai->Think(rolled, kStep);
  EXPECT_EQ(ai->rotationResets(), 1);
}

TEST_F(FollowAITest, ASlowerLegBrakesForTheRatioOfSpeeds) {
  auto waypoint = [](const char* name, const Vec3& at, float speed) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* w = go->AddComponent<Waypoint>();
    w->speed = speed;
    return w;
  };
  Waypoint* a = waypoint("A", {0, 0, 5}, 1);
  Waypoint* b = waypoint("B", {0, 0, 100}, 0.5f);
  Waypoint* c = waypoint("C", {0, 0, 200}, 1);
  a->nextPoint = b;
  b->nextPoint = c;
  ai->Follow(&a->transform());
  FollowAI::Senses moving;
  moving.forwardSpeed = 8;
  FollowAI::Inputs in = ai->Think(moving, kStep);
  EXPECT_EQ(ai->target.Get(), &b->transform());
  EXPECT_NEAR(ai->brakeTime(), 2 - kStep, 1e-5f);
  EXPECT_NEAR(in.brake, (2 - kStep) * 0.2f, 1e-5f);
  EXPECT_NEAR(in.accel, 0.5f, 1e-6f);
  // Arriving at B, the leg to C is faster: no braking.
  moving.position = {0, 0, 99};
  StepFor(3, moving);
  EXPECT_EQ(ai->target.Get(), &c->transform());
  EXPECT_EQ(ai->brakeTime(), 0);
}

TEST_F(FollowAITest, AHiddenTargetIsSteeredAtWhereItWasLastSeen) {
  FollowAI::Senses s;
  s.forwardSpeed = 10;
  ai->Think(s, kStep);
  EXPECT_EQ(ai->targetPoint(), Vec3(0, 0, 50));
  target->transform().SetPosition({40, 0, 50});
  s.targetVisible = false;
  ai->Think(s, kStep);
  EXPECT_EQ(ai->targetPoint(), Vec3(0, 0, 50));
  EXPECT_EQ(ai->steerDot(), 0);
  s.targetVisible = true;
  ai->Think(s, kStep);
  EXPECT_EQ(ai->targetPoint(), Vec3(40, 0, 50));
  EXPECT_GT(ai->steerDot(), 0.5f);
}

TEST(FollowAI, StaysInertWithoutASpawnedCarAndTakesItOnceThereIsOne) {
  test::GameHarness h(test::HarnessOptions::Bare());
  VehicleMenu::newVehicle = nullptr;
  auto* early = GameObject::Create("Early")->AddComponent<FollowAI>();
  h.Frames(2);
  EXPECT_FALSE(early->foundTarget());
  GameObject* player = GameObject::Create("Player");
  VehicleMenu::newVehicle = player;
  auto* late = GameObject::Create("Late")->AddComponent<FollowAI>();
  h.Frames(2);
  EXPECT_FALSE(early->foundTarget());
  EXPECT_TRUE(late->foundTarget());
  EXPECT_EQ(late->target.Get(), &player->transform());
  VehicleMenu::newVehicle = nullptr;
}

}  // namespace
}  // namespace cc
