// The chase AI driver on the test track's waypoint loop: it laps, gets out of a pen it has
// been shut in, and is righted after a roll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chase/FollowAI.h"
#include "content/TestTrack.h"
#include "content/cars/TestTrackDriver.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/DrivingAssist.h"
#include "platform/vehicle/Waypoint.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

class TestTrackLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    test::HarnessOptions options;
    options.startScene = -1;
    h = std::make_unique<test::GameHarness>(options);
    content::TestTrackOptions track;
    track.lineUp = false;
    track.noPlayer = true;
    track.camera = false;
    loop = content::BuildTestTrack(track).loop;
    car = content::AddLoopFollower(loop);
    ASSERT_NE(car, nullptr);
    ai = car->GetComponent<FollowAI>();
    laps = car->GetComponent<content::LoopLaps>();
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(laps, nullptr);
  }
  // Distance from the oval the waypoints lie on (centre (60, 100), half axes 60 and 110).
  float OffTheOval() const {
    const Vec3 p = car->transform().position();
    const float ex = (p.x - 60) / 60, ez = (p.z - 100) / 110;
    return std::fabs(std::sqrt(ex * ex + ez * ez) - 1) * 60;
  }

  std::unique_ptr<test::GameHarness> h;
  std::vector<Waypoint*> loop;
  GameObject* car = nullptr;
  FollowAI* ai = nullptr;
  content::LoopLaps* laps = nullptr;
};

TEST_F(TestTrackLoop, CompletesLapsOnTheLoopWithoutHelp) {
  float worstOff = 0;
  ASSERT_TRUE(h->RunUntil([&] {
    worstOff = std::max(worstOff, OffTheOval());
    return laps->laps >= 2;
  }, 120)) << "reached " << laps->waypointsPassed << " waypoints";
  EXPECT_LT(worstOff, 25) << "metres off the loop";
  EXPECT_EQ(ai->reverseResets(), 0) << "an open loop never needs a teleport";
  EXPECT_EQ(ai->rotationResets(), 0);
  EXPECT_GT(car->transform().up().y, 0.9f);
  EXPECT_TRUE(h->log().Contains("finished lap 2 on the chase AI driver"));
}

// Penned in by four walls: the car stands, backs out on opposite lock into the rear wall,
// stands again, and after the second attempt is put on the waypoint it was heading for,
// facing the next one, and laps on.
TEST_F(TestTrackLoop, PennedInBacksOutThenIsPutBackOnTheLoop) {
  // Under way on the straight before the first waypoint.
  h->Seconds(2);
  const Transform& t = car->transform();
  std::vector<GameObject*> pen;
  const struct {
    Vec3 offset, size;
  } walls[] = {{{0, 1, 3.6f}, {6, 2, 0.5f}}, {{0, 1, -3.6f}, {6, 2, 0.5f}}, {{2.2f, 1, 0}, {0.5f, 2, 8}}, {{-2.2f, 1, 0}, {0.5f, 2, 8}}};
  for (const auto& w : walls) {
    GameObject* wall = GameObject::Create("Pen");
    wall->transform().SetPositionAndRotation(t.TransformPoint(w.offset), t.rotation());
    wall->AddComponent<BoxCollider>()->SetSize(w.size);
    pen.push_back(wall);
  }
  if (Rigidbody* body = car->GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
  bool reversed = false;
  const Transform* heading = nullptr;
  ASSERT_TRUE(h->RunUntil([&] {
    reversed = reversed || ai->reverseTime() > 0;
    heading = ai->target.Get();
    return ai->reverseResets() > 0;
  }, 10));
  EXPECT_TRUE(reversed) << "a reverse attempt came first";
  for (GameObject* wall : pen) Destroy(wall);
  h->Frames(3);
  ASSERT_NE(heading, nullptr);
  EXPECT_LT(Distance(Vec3(t.position().x, 0, t.position().z), heading->position()), 7) << "put on its target point";
  const int before = laps->waypointsPassed;
  h->Seconds(20);
  EXPECT_GT(laps->waypointsPassed, before + 3) << "and drives on round the loop";
}

// With the driving assist's own flip switched off, the chase AI driver rights a car that
// lies on its roof after 3 s.
TEST_F(TestTrackLoop, RolledOverIsRightedAndDrivesOn) {
  for (DrivingAssist* assist : car->GetComponentsInChildren<DrivingAssist>(true)) assist->autoFlip = false;
  h->Seconds(4);
  car->transform().SetPositionAndRotation(car->transform().position() + Vec3(0, 1.5f, 0),
                                          car->transform().rotation() * AngleAxis(180, kVecForward));
  if (Rigidbody* body = car->GetComponent<Rigidbody>()) body->SetVelocity(Vec3(0));
  ASSERT_TRUE(h->RunUntil([&] { return ai->rotationResets() > 0; }, 8)) << "righted after lying rolled over";
  EXPECT_GT(ai->rolledOverTime(), 3);
  h->Seconds(1);
  EXPECT_GT(car->transform().up().y, 0.9f);
  const int before = laps->waypointsPassed;
  h->Seconds(15);
  EXPECT_GT(laps->waypointsPassed, before + 2);
}

}  // namespace
}  // namespace cc
