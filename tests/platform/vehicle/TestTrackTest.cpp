// Stunts and AI driving on the test track.
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleFixture.h"
#include "content/SceneList.h"
#include "content/cars/TestTrackDriver.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FlipControl.h"
#include "platform/vehicle/StuntDetector.h"
#include "platform/vehicle/TireMarks.h"
#include "platform/vehicle/Waypoint.h"

namespace cc {
namespace {

using test::VehicleWorld;

// Lets whole cars drive in the simulated world and checks what the stunt detector, the stored
// totals and the scripted driver make of it. The jump and drift tests feed inputs to
// VehicleController, step until the stunt is over, and compare the detector's last-run fields with
// hook calls, stored keys and, for the jump, a separate measurement. The running values are back
// at zero by then, so they can be seen only from inside the hooks. The lap tests leave the
// steering to TestTrackDriver and judge it by laps or waypoints passed.
TEST(TestTrack, RampJumpRecordsTheFlightDistance) {
  VehicleWorld w;
  w.Track();
  GameObject* car = w.Car("Cruiser", content::kJumpRunUp);
  auto* vc = car->GetComponent<VehicleController>();
  auto* stunts = car->GetComponent<StuntDetector>();
  int landings = 0;
  stunts->onLanded = [&](StuntDetector& d) {
    ++landings;
    EXPECT_GT(d.jumpDist, 0) << "the hook sees the jump before it is cleared";
  };
  w.Seconds(1);

  // Measure the flight from the car's own positions: last step on the ground to first
  // step back on it.
  bool airborne = false;
  float airTime = 0, flight = 0;
  Vec3 lastGrounded = car->transform().position();
  // Ends at the first flight long enough to count, or after 700 steps of 0.02 s, which is 14 s.
  for (int i = 0; i < 700 && flight == 0; ++i) {
    // Switching the throttle on and off around 24 keeps the approach speed steady, so the jump
    // comes out much the same each time.
    vc->SetAccel(vc->velMag < 24 ? 1.0f : 0.0f);
    const Vec3 before = car->transform().position();
    w.Steps(1);
    const bool inAir = vc->groundedWheels == 0;
    if (inAir && !airborne) {
      // Since `before` was read ahead of the step that lifted the car, it is the last position
      // with a wheel still on the ground.
      lastGrounded = before;
      airTime = 0;
    }
    if (inAir) airTime += 0.02f;
    // Uses the detector's own minimum air time, so a bounce too short for it to record does not
    // end the measurement here either.
    if (!inAir && airborne && airTime >= stunts->minJumpTime)
      flight = Distance(lastGrounded, car->transform().position());
    airborne = inAir;
  }
  ASSERT_GT(flight, 10) << "the car flew off the ramp";
  EXPECT_EQ(stunts->jumpsRecorded, 1);
  EXPECT_EQ(landings, 1);
  // The two measurements may choose take-off and landing points a step or so apart. At a speed of
  // 24 one step covers 0.48 m, hence a tolerance in proportion to the flight.
  EXPECT_NEAR(stunts->lastJumpDist, flight, flight * 0.1f);
  EXPECT_EQ(stunts->jumpDist, 0) << "cleared after the landing";
  EXPECT_NEAR(flow::keys::JumpDistance.Get(), stunts->lastJumpDist, 1e-3f);
  EXPECT_NEAR(flow::keys::SingleJumpDistance.Get(), stunts->lastJumpDist, 1e-3f);
  w.Seconds(2);
  EXPECT_GT(car->transform().up().y, 0.8f) << "landed on its wheels";
}

TEST(TestTrack, HandbrakeTurnAtSpeedRecordsADrift) {
  VehicleWorld w;
  w.Track();
  GameObject* car = w.Car("Cruiser", content::kPadCentre + Vec3(-30, 0.6f, -90));
  auto* vc = car->GetComponent<VehicleController>();
  auto* stunts = car->GetComponent<StuntDetector>();
  int drifts = 0;
  float hookScore = 0;
  stunts->onDriftEnd = [&](StuntDetector& d) {
    ++drifts;
    hookScore = d.driftScore;
  };
  w.Seconds(1);
  vc->SetAccel(1);
  ASSERT_TRUE(w.StepUntil([&] { return vc->velMag > 20; }, 10));
  vc->SetAccel(0.5f);
  vc->SetSteer(1);
  vc->SetEbrake(1);
  bool captioned = false;
  for (int i = 0; i < 40; ++i) {
    w.Steps(1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The caption is polled on every step because it may be gone again by the time the drift is
    // recorded.
    captioned = captioned || stunts->stuntString.rfind("Drift", 0) == 0;
  }
  vc->SetEbrake(0);
  vc->SetSteer(0);
  vc->SetAccel(0);
  // Releasing the controls lets the slide die out, but the drift counts only once the detector has
  // closed it. The predicate therefore keeps watching the caption while it waits, for up to 8 s.
  ASSERT_TRUE(w.StepUntil([&] {
    captioned = captioned || stunts->stuntString.rfind("Drift", 0) == 0;
    return stunts->driftsRecorded > 0;
  }, 8));
  EXPECT_TRUE(captioned);
  EXPECT_EQ(drifts, 1);
  EXPECT_GT(stunts->lastDriftScore, 5);
  EXPECT_GT(stunts->lastDriftDist, 5);
  EXPECT_FLOAT_EQ(hookScore, stunts->lastDriftScore);
  EXPECT_EQ(stunts->driftScore, 0) << "cleared after the drift";
  // The total equals the last drift because this was the only one and the stored values started
  // from nothing.
  EXPECT_NEAR(flow::keys::TotalDrift.Get(), stunts->lastDriftScore, 1e-3f);
  EXPECT_NEAR(flow::keys::DriftDistance.Get(), stunts->lastDriftDist, 1e-3f);
  EXPECT_GE(stunts->score, stunts->lastDriftScore);
  EXPECT_GT(TireMarkMesh::Get().segmentCount(), 10) << "the slide left skid marks";
}

TEST(TestTrack, FlipInTheAirCompletesTheStunt) {
  VehicleWorld w;
  w.Ground();
  // A fall from 40 m takes about 2.9 s (the root of 2 * 40 / 9.81), which is the time the flip has
  // to complete. The 3 s limit below covers the whole drop.
  GameObject* car = w.Car("Cruiser", Vec3(0, 40, 0));
  auto* flip = car->GetComponent<FlipControl>();
  auto* vc = car->GetComponent<VehicleController>();
  auto* stunts = car->GetComponent<StuntDetector>();
  flip->flipPower = Vec3(10, 10, -10);
  w.Steps(2);
  vc->SetPitch(1);  // nose down: a front flip
  bool seen = false;
  w.StepUntil([&] {
    seen = seen || stunts->stuntString.find("Front Flip") != std::string::npos;
    return seen;
  }, 3);
  EXPECT_TRUE(seen) << "caption '" << stunts->stuntString << "'";
  EXPECT_GT(stunts->score, 0);
}

TEST(TestTrack, PoliceCarOnMoveInputsFollowsTheWaypointLoop) {
  VehicleWorld w;
  content::TestTrack track = w.Track();
  GameObject* car = Resources::Instantiate(content::kPoliceCarPrefab, content::kTestTrackStart, kQuatIdentity);
  ASSERT_NE(car, nullptr);
  auto* controller = car->GetComponent<CarController>();
  auto* driver = car->AddComponent<content::TestTrackDriver>();
  driver->target = track.loop.front();
  driver->logLaps = false;
  float worstOffTrack = 0, topSpeed = 0;
  // At most 3000 steps of 0.02 s, so the car has 60 s to finish its first lap.
  for (int i = 0; i < 60 * 50 && driver->laps == 0; ++i) {
    w.Steps(1);
    // Distance from the oval the waypoints lie on (centre (60, 100), half axes 60 and 110).
    const Vec3 p = car->transform().position();
    // Scaling by the half axes turns the oval into a unit circle, so the root is 1 on the line and
    // the difference from 1, times 60, is roughly metres. At x = 126, z = 100 the root is 1.1,
    // which gives 6 m off the track. The figure is exact only along the short axis.
    const float ex = (p.x - 60) / 60, ez = (p.z - 100) / 110;
    worstOffTrack = std::max(worstOffTrack, std::fabs(std::sqrt(ex * ex + ez * ez) - 1) * 60);
    topSpeed = std::max(topSpeed, controller->CurrentSpeed());
  }
  EXPECT_EQ(driver->laps, 1) << "passed " << driver->waypointsPassed << " waypoints";
  EXPECT_LT(worstOffTrack, 25);
  EXPECT_GT(topSpeed, 30) << "miles per hour";
  EXPECT_GT(car->transform().up().y, 0.9f);
  auto* rb = car->GetComponent<Rigidbody>();
  // One metre per second is about 2.237 miles per hour, so the reported speed has to match the
  // body's velocity in that unit.
  EXPECT_NEAR(controller->CurrentSpeed(), Magnitude(rb->velocity()) * 2.2369363f, 1e-3f);
}

TEST(TestTrack, SceneIsRegisteredByName) {
  VehicleWorld w;
  content::RegisterTestTrackScene(flow::kTestTrackScene);
  EXPECT_EQ(SceneManager::IndexOfName(flow::kTestTrackName), flow::kTestTrackScene);
  SceneManager::LoadScene(flow::kTestTrackName);
  w.Steps(2);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  EXPECT_NE(car->GetComponent<VehicleController>(), nullptr);
  EXPECT_NE(GameObject::FindWithTag(flow::tags::kCameraPivot), nullptr);
  // Six cars of the table and the police car stand in the line-up.
  int parked = 0;
  for (GameObject* go : AllGameObjects())
    if (go->name.rfind("LineUp ", 0) == 0) ++parked;
  EXPECT_EQ(parked, content::kCarCount + 1);
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// What `crashcourse --headless --autoplay --scene test-track --seconds 20` runs.
TEST(TestTrack, AutoplayLapsTheTrackForTwentySeconds) {
  test::HarnessOptions options;
  options.startScene = -1;
  options.autoplay = true;
  test::GameHarness h(options);
  content::RegisterTestTrackScene(flow::kTestTrackScene);
  SceneManager::LoadScene(flow::kTestTrackName);
  h.Seconds(20);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  auto* driver = car->GetComponent<content::TestTrackDriver>();
  ASSERT_NE(driver, nullptr) << "the scripted driver took the wheel";
  // Progress is counted in waypoints, since 20 s need not be enough for a full lap.
  EXPECT_GE(driver->waypointsPassed, 6);
  EXPECT_GT(car->transform().up().y, 0.8f);
  EXPECT_EQ(h.log().Count(LogLevel::Error, ""), 0);
  EXPECT_TRUE(h.log().Contains("test track: Hopper laps the loop"));
}

}  // namespace
}  // namespace cc
