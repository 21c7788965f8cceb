// The moving stunt hazards: the launch pad's cycle and shove, the barrier's angles as they
// are read back, sliders, the sliding wall, spinners, force fields, pushers, the vanishing
// and falling objects, the gravity switch, and a real car thrown and shoved in the hazard
// test scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/GameHarness.h"
#include "world/hazards/AddForce.h"
#include "world/hazards/Ballz.h"
#include "world/hazards/BarrierOpeningScript.h"
#include "world/hazards/DelayedMoveBox.h"
#include "world/hazards/FanRotation.h"
#include "world/hazards/Gravitytest.h"
#include "world/hazards/HammerRotation.h"
#include "world/hazards/LoopMovement.h"
#include "world/hazards/SpingBox.h"
#include "world/hazards/SphereBall.h"
#include "world/hazards/Spinner.h"
#include "world/hazards/WallsCollide.h"
#include "world/hazards/box_out.h"

namespace cc {
namespace {

// A bare engine: the hazards need nothing of the game but the flow's tag names.
class HazardTest : public ::testing::Test {
 protected:
  test::GameHarness h{test::HarnessOptions::Bare()};

  /// A floating body (no gravity) with a box collider, tagged `tag`, at `at`.
  static GameObject* Visitor(const std::string& name, const char* tag, const Vec3& at, float mass = 100) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(Vec3(1));
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    return go;
  }
  /// A trigger box of `size` at `at`.
  static GameObject* TriggerBox(const std::string& name, const Vec3& at, const Vec3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return go;
  }
  /// Moves a visitor to `at` and stills it.
  static void Place(GameObject* go, const Vec3& at) {
    go->transform().SetPosition(at);
    go->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
  }
};

// --- Launch pad -------------------------------------------------------------------------

TEST_F(HazardTest, LaunchPadRisesOnlyWithItsCollidersOnThenSinksRestsAndRisesAgain) {
  GameObject* base = GameObject::Create("PadBase");
  base->transform().SetPosition(Vec3(10, 0, -4));
  GameObject* plate = GameObject::Create("Pad", &base->transform());
  plate->transform().SetLocalPosition(Vec3(0.5f, box_out::kBottom, 0.25f));
  plate->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* solid = plate->AddComponent<BoxCollider>();
  solid->SetSize(Vec3(2, 1, 2));
  auto* pad = plate->AddComponent<box_out>();
  pad->launchSpeed = 2;
  pad->compressSpeed = 1;
  pad->frequency = 3;

  // Phase changes seen frame by frame: when the top was reached, when the sink ended and
  // when the next rise began, with the colliders' state along the way.
  double start = Time::time(), top = -1, rested = -1, again = -1;
  bool collidersOffWhileRising = false, collidersOnWhileSinking = false, collidersOnAtRest = false;
  float last = plate->transform().localPosition().y;
  while (Time::time() - start < 6 && again < 0) {
    h.Frame();
    const double t = Time::time() - start;
    const Vec3 local = plate->transform().localPosition();
    EXPECT_FLOAT_EQ(local.x, 0.5f);
    EXPECT_FLOAT_EQ(local.z, 0.25f);
    const bool rising = local.y > last + 1e-5f;
    const bool sinking = local.y < last - 1e-5f;
    if (rising && top < 0 && local.y < box_out::kTop - 1e-4f && !solid->Enabled()) collidersOffWhileRising = true;
    if (top < 0 && local.y >= box_out::kTop - 1e-4f) top = t;
    if (sinking && solid->Enabled()) collidersOnWhileSinking = true;
    if (top >= 0 && rested < 0 && local.y <= box_out::kRest + 1e-4f) rested = t;
    if (rested >= 0 && t - rested > 0.5 && t - rested < 2.5 && solid->Enabled()) collidersOnAtRest = true;
    if (rested >= 0 && rising) again = t;
    last = local.y;
  }
  EXPECT_NEAR(top, 0.48, 0.07) << "0.964 of rise at 2 a second";
  EXPECT_NEAR(rested - top, 0.94, 0.06) << "down to 0.06 at 1 a second";
  EXPECT_NEAR(again - rested, 3.0, 0.08) << "rests for the frequency";
  EXPECT_FALSE(collidersOffWhileRising);
  EXPECT_FALSE(collidersOnWhileSinking);
  EXPECT_FALSE(collidersOnAtRest);
  EXPECT_TRUE(solid->Enabled()) << "on again for the next rise";
}

TEST_F(HazardTest, LaunchPadShovesWhatEntersWhileRisingAndNothingWithoutABody) {
  GameObject* plate = GameObject::Create("Pad");
  plate->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* trigger = plate->AddComponent<BoxCollider>();
  trigger->SetSize(Vec3(4, 1, 4));
  trigger->SetTrigger(true);
  auto* pad = plate->AddComponent<box_out>();
  pad->launchSpeed = 0.01f;  // hardly moving: the trigger stays where the visitors come in
  pad->frequency = 1;
  // A 1 kg body sliding into the trigger from the side gets 140 N for one step upwards.
  GameObject* ball = Visitor("ball", flow::tags::kUntagged, Vec3(-3, 0.3f, 0), 1);
  ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(5, 0, 0));
  // A static collider sliding in has nothing to push.
  GameObject* post = GameObject::Create("post");
  post->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
  post->transform().SetPosition(Vec3(0, 0.3f, 5));
  h.Frames(6);
  post->transform().SetPosition(Vec3(0, 0.3f, 1));
  h.Seconds(0.5);
  const Vec3 v = ball->GetComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(v.y, box_out::kLaunchForce.y * Time::fixedDeltaTime(), 0.05f);
  EXPECT_NEAR(v.x, 5, 0.05f);
  EXPECT_TRUE(pad->Launching());
}

// --- Swinging barrier -------------------------------------------------------------------

TEST_F(HazardTest, BarrierOpensForThePlayerClosesAfterAndRestsAtItsShutAngle) {
  // Angles are read back from the pivot each step in 0..360; a gate shut at 0 that closes
  // a step past it reads just under 360 and must rest there, not swing on round.
  struct Case {
    const char* what;
    const char* tag;
    bool reverse;
    float maxAngel;
    bool opens;
    float openReading;  // the pivot's y angle once open, 0..360
  } cases[] = {
      {"car, forwards", flow::tags::kCar, false, 90, true, 90},
      {"player, forwards", flow::tags::kPlayer, false, 90, true, 90},
      {"car, reversed to -90", flow::tags::kCar, true, -90, true, 270},
      {"someone else", flow::tags::kUntagged, false, 90, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* gate = TriggerBox("gate", Vec3(0, 1, 0), Vec3(6, 2, 6));
    GameObject* hinge = GameObject::Create("hinge");
    hinge->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* barrier = gate->AddComponent<BarrierOpeningScript>();
    barrier->barrierPivot = &hinge->transform();
    barrier->yAxis = true;
    barrier->rotationSpeed = 90;
    barrier->maxAngel = c.maxAngel;
    barrier->isReverse = c.reverse;
    GameObject* visitor = Visitor("visitor", c.tag, Vec3(20, 1, 0));
    h.Seconds(0.5);
    EXPECT_EQ(barrier->direction, 0);
    EXPECT_NEAR(hinge->transform().localEulerAngles().y, 0, 1e-3f) << "still before anyone came";

    Place(visitor, Vec3(0, 1, 0));
    h.Seconds(1.5);
    const float step = 90 * Time::fixedDeltaTime();
    const float open = hinge->transform().localEulerAngles().y;
    if (c.opens) {
      EXPECT_EQ(barrier->direction, 1);
      EXPECT_LE(std::fabs(DeltaAngle(open, c.openReading)), step + 1e-3f);
    } else {
      EXPECT_NEAR(open, 0, 1e-3f);
    }

    Place(visitor, Vec3(20, 1, 0));
    h.Seconds(2);
    const float shut = hinge->transform().localEulerAngles().y;
    EXPECT_GE(shut, 0);
    EXPECT_LT(shut, 360);
    EXPECT_LE(std::fabs(DeltaAngle(shut, 0)), step + 1e-3f) << "shut within one step of 0";
    h.Seconds(2);
    EXPECT_NEAR(DeltaAngle(hinge->transform().localEulerAngles().y, shut), 0, 1e-3f) << "and resting there";
    if (c.opens) {
      EXPECT_EQ(barrier->direction, -1);
    }
    Destroy(gate);
    Destroy(hinge);
    Destroy(visitor);
    h.Frame();
  }
}

TEST_F(HazardTest, BarrierWithDefaultsOpensATenthOfADegreeASecondOnlyWhileThePlayerIsIn) {
  GameObject* gate = TriggerBox("gate", Vec3(0, 1, 0), Vec3(6, 2, 6));
  GameObject* hinge = GameObject::Create("hinge");
  auto* barrier = gate->AddComponent<BarrierOpeningScript>();
  barrier->barrierPivot = &hinge->transform();
  barrier->yAxis = true;
  GameObject* car = Visitor("car", flow::tags::kCar, Vec3(0, 1, 0));
  h.Seconds(10);
  EXPECT_NEAR(hinge->transform().localEulerAngles().y, 1.0f, 0.03f);
  Place(car, Vec3(30, 1, 0));
  h.Seconds(5);
  EXPECT_NEAR(hinge->transform().localEulerAngles().y, 0.5f, 0.03f) << "turning back towards 0";
  EXPECT_NEAR(hinge->transform().localEulerAngles().x, 0, 1e-3f);
  EXPECT_NEAR(hinge->transform().localEulerAngles().z, 0, 1e-3f);
}

// --- Sliders, walls and spinners --------------------------------------------------------

TEST_F(HazardTest, LoopMovementSwingsAroundItsStartOnTheGameClockAfterItsDelay) {
  struct Case {
    const char* what;
    LoopMovement::MovementType type;
    bool inverse;
    Vec3 axis;  // the offset per unit of delta × sin
  } cases[] = {
      {"horizontal", LoopMovement::horizontalMovement, false, Vec3(1, 0, 0)},
      {"horizontal inverse", LoopMovement::horizontalMovement, true, Vec3(-1, 0, 0)},
      {"vertical (inverse ignored)", LoopMovement::verticalMovement, true, Vec3(0, 1, 0)},
      {"back and forth", LoopMovement::backForth, false, Vec3(0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 start(3, 2, -5);
    GameObject* block = GameObject::Create("slider");
    block->transform().SetPosition(start);
    block->AddComponent<BoxCollider>();
    block->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* slide = block->AddComponent<LoopMovement>();
    slide->movement_Type = c.type;
    slide->isInverse = c.inverse;
    const double created = Time::time();
    h.Seconds(0.95);
    EXPECT_FALSE(slide->Moving());
    EXPECT_LT(Distance(block->transform().position(), start), 1e-4f) << "still for the delay";
    float widest = 0;
    while (Time::time() - created < 1.0 + 2 * kPi) {
      h.Frame();
      // Moving from the first physics step after the delay ran out.
      if (Time::time() - created < 1.05) continue;
      const Vec3 expected = start + c.axis * (1.5f * static_cast<float>(std::sin(2 * Time::fixedTime())));
      EXPECT_LT(Distance(block->transform().position(), expected), 1e-3f) << "at t = " << Time::fixedTime();
      widest = std::max(widest, Distance(block->transform().position(), start));
    }
    EXPECT_NEAR(widest, 1.5f, 0.01f);
    Destroy(block);
    h.Frame();
  }
}

TEST_F(HazardTest, LoopMovementOfAnUnknownKindSaysSoOnceAndHoldsItsStart) {
  GameObject* block = GameObject::Create("slider");
  block->transform().SetPosition(Vec3(1, 1, 1));
  auto* slide = block->AddComponent<LoopMovement>();
  slide->movement_Type = static_cast<LoopMovement::MovementType>(3);
  h.Seconds(3);
  EXPECT_LT(Distance(block->transform().position(), Vec3(1, 1, 1)), 1e-5f);
  EXPECT_EQ(h.log().Count(LogLevel::Error, "Movement Type Not Supported"), 1);
}

TEST_F(HazardTest, SlidingWallRestsMovesForwardRestsAndComesBack) {
  GameObject* wall = GameObject::Create("wall");
  // Facing +x: its forward is world +x.
  wall->transform().SetPositionAndRotation(Vec3(0, 1.5f, 0), LookRotation(kVecRight));
  wall->AddComponent<BoxCollider>();
  wall->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* slide = wall->AddComponent<WallsCollide>();
  slide->minlimit = 1;
  slide->maxlimit = 3;
  slide->speed = 1;
  struct Check {
    double at;
    float x;  // metres along +x from where it stood
  } checks[] = {{0.9, 0}, {2.0, 1}, {3.5, 2}, {3.9, 2}, {5.0, 1}, {6.5, 0}};
  const double created = Time::time();
  for (const Check& c : checks) {
    h.RunUntil([&] { return Time::time() - created >= c.at; }, 10);
    EXPECT_NEAR(wall->transform().position().x, c.x, 0.06f) << "at " << c.at << " s";
    EXPECT_NEAR(wall->transform().position().z, 0, 1e-4f);
  }
}

TEST_F(HazardTest, SpinnersStartAfterASecondHammersAndFansTurnAtOnce) {
  GameObject* spin = GameObject::Create("spinner");
  auto* spinner = spin->AddComponent<Spinner>();
  spinner->rotation_ = Vec3(0, 2, 0);
  spinner->speed = 10;  // 20 degrees a second about y
  GameObject* hammerObject = GameObject::Create("hammer");
  hammerObject->AddComponent<HammerRotation>()->speed = 30;
  GameObject* fanObject = GameObject::Create("fan");
  fanObject->AddComponent<FanRotation>()->speed = 40;
  h.Seconds(0.9);
  EXPECT_FALSE(spinner->Spinning());
  EXPECT_NEAR(spin->transform().localEulerAngles().y, 0, 1e-3f);
  const double from = Time::fixedTime();
  h.Seconds(1.6);
  const float seconds = static_cast<float>(Time::fixedTime() - from);
  const float spun = spin->transform().localEulerAngles().y;
  // Measured from 0.9 s: it has turned since the 1 s mark.
  EXPECT_NEAR(spun, 20 * (seconds - 0.1f), 1.5f);
  const float all = static_cast<float>(Time::fixedTime());
  // About the hammer's own x axis and the fan's own −z axis.
  EXPECT_NEAR(Angle(hammerObject->transform().localRotation(), AngleAxis(30 * all, kVecRight)), 0, 0.5f);
  EXPECT_NEAR(Angle(fanObject->transform().localRotation(), AngleAxis(-40 * all, kVecForward)), 0, 0.5f);
}

// --- Force fields and pushers -----------------------------------------------------------

TEST_F(HazardTest, ForceFieldPushesTheCarOnceAStepAlongItsUpOnlyWhenSetToStay) {
  struct Case {
    AddForce::ForceType type;
    const char* tag;
    bool pushes;
  } cases[] = {
      {AddForce::onStay, flow::tags::kCar, true},
      {AddForce::onEnter, flow::tags::kCar, false},
      {AddForce::OnExit, flow::tags::kCar, false},
      {AddForce::onStay, flow::tags::kUntagged, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Tipped so that its up axis points along +x: a side wind.
    GameObject* field = TriggerBox("field", Vec3(0, 0, 0), Vec3(8, 8, 8));
    field->transform().SetRotation(FromToRotation(kVecUp, kVecRight));
    auto* force = field->AddComponent<AddForce>();
    force->forceType_ = c.type;
    force->forceAmout = 200;
    // Two collision pieces on one body, as a car has: it is still pushed once a step.
    GameObject* car = Visitor("car", c.tag, Vec3(-20, 0, 0));
    GameObject* piece = GameObject::Create("piece", &car->transform());
    piece->transform().SetLocalPosition(Vec3(0, 0.6f, 0));
    piece->AddComponent<BoxCollider>()->SetSize(Vec3(0.8f, 0.2f, 0.8f));
    h.Frames(3);
    Place(car, Vec3(-1, 0, 0));
    h.Seconds(0.2);
    const Vec3 v = car->GetComponent<Rigidbody>()->velocity();
    Place(car, Vec3(-20, 0, 0));  // out again: an exit
    h.Frames(6);
    const Vec3 after = car->GetComponent<Rigidbody>()->velocity();
    if (c.pushes) {
      // 200 N on 100 kg for the steps it was inside.
      EXPECT_GT(v.x, 0.3f);
      EXPECT_LT(v.x, 0.45f);
      EXPECT_NEAR(v.y, 0, 1e-3f);
    } else {
      EXPECT_LT(Magnitude(v), 1e-4f);
      EXPECT_LT(Magnitude(after), 1e-4f) << "entry and exit push nothing";
    }
    Destroy(field);
    Destroy(car);
    h.Frame();
  }
}

TEST_F(HazardTest, PusherShovesTheCarOutOfItsFrontOncePerVisit) {
  GameObject* box = TriggerBox("pusher", Vec3(0, 0, 0), Vec3(4, 4, 4));
  box->transform().SetRotation(LookRotation(kVecForward));
  box->AddComponent<SpingBox>()->thrust = 5000;
  GameObject* car = Visitor("car", flow::tags::kCar, Vec3(0, 0, -20));
  GameObject* piece = GameObject::Create("piece", &car->transform());
  piece->transform().SetLocalPosition(Vec3(0, 0.6f, 0));
  piece->AddComponent<BoxCollider>()->SetSize(Vec3(0.8f, 0.2f, 0.8f));
  GameObject* crate = Visitor("crate", flow::tags::kUntagged, Vec3(10, 0, -20));
  h.Frames(3);
  // 5000 N for one step on 100 kg: 1 m/s, against the box's forward (+z).
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    Place(car, Vec3(0, 0, 0));
    Place(crate, Vec3(1.5f, 0, 1.5f));
    h.Seconds(0.3);
    const Vec3 v = car->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, -1.0f, 0.02f);
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_LT(Magnitude(crate->GetComponent<Rigidbody>()->velocity()), 1e-4f) << "only the car";
    Place(car, Vec3(0, 0, -20));
    Place(crate, Vec3(10, 0, -20));
    h.Frames(6);
  }
}

// --- Vanishing, falling and floating ----------------------------------------------------

TEST_F(HazardTest, VanishingBallGoesOnceTheCarClimbsWithinReachEvenIfTheCarCameLater) {
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition(Vec3(50, 10, 0));
  ball->AddComponent<SphereBall>()->destoryDistance = 3;
  Ref<GameObject> alive = ball;
  h.Seconds(1);  // no car yet: nothing to compare with
  EXPECT_TRUE(alive);
  // The car is spawned after the ball, as the spawner does on the scene's first frame.
  GameObject* car = Visitor("car", flow::tags::kCar, Vec3(0, 6.5f, 0));
  h.Seconds(1.5);
  EXPECT_TRUE(alive) << "3.5 m below";
  Place(car, Vec3(0, 7.2f, 0));
  h.Frames(4);
  EXPECT_FALSE(alive) << "within 3 m below, however far away sideways";
}

TEST_F(HazardTest, BumpedBoxFallsThreeSecondsLaterWithOneBody) {
  GameObject* ground = GameObject::Create("ground");
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
  GameObject* box = GameObject::Create("box");
  box->transform().SetPosition(Vec3(0, 3, 0));
  box->AddComponent<BoxCollider>()->SetSize(Vec3(1));
  box->AddComponent<DelayedMoveBox>()->mass = 30;
  // Something bumps it, twice.
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition(Vec3(-3, 3, 0));
  ball->AddComponent<SphereCollider>()->SetRadius(0.4f);
  auto* body = ball->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity(Vec3(10, 0, 0));
  h.RunUntil([&] { return body->velocity().x < 5; }, 2);
  const double bumped = Time::time();
  ball->transform().SetPosition(Vec3(-3, 3, 0));
  body->SetVelocity(Vec3(10, 0, 0));
  h.RunUntil([&] { return Time::time() - bumped > 2.8; }, 5);
  EXPECT_EQ(box->GetComponent<Rigidbody>(), nullptr) << "still waiting";
  EXPECT_NEAR(box->transform().position().y, 3, 1e-4f);
  h.Seconds(2);
  EXPECT_EQ(box->GetComponents<Rigidbody>().size(), 1u);
  EXPECT_FLOAT_EQ(box->GetComponent<Rigidbody>()->mass(), 30);
  EXPECT_LT(box->transform().position().y, 1) << "fell to the ground";
}

TEST_F(HazardTest, FloatingBallPushedWithItsWeightHangsWhereItIsAndLessSinks) {
  struct Case {
    float share;  // of the ball's weight
    bool hangs;
  } cases[] = {{1.0f, true}, {0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition(Vec3(0, 5, 0));
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->SetMass(4);
    ball->AddComponent<Ballz>()->thrust = c.share * 4 * 9.81f;
    h.Seconds(2);
    const float y = ball->transform().position().y;
    if (c.hangs)
      EXPECT_NEAR(y, 5, 0.05f);
    else
      EXPECT_NEAR(y, 5 - 0.5f * 0.5f * 9.81f * 4, 0.6f) << "half of gravity for two seconds";
    Destroy(ball);
    h.Frame();
  }
  // Without a body of its own it has nothing to push.
  GameObject* bare = GameObject::Create("bare");
  bare->AddComponent<Ballz>()->thrust = 100;
  h.Frames(5);
  EXPECT_EQ(bare->transform().position(), Vec3(0));
}

// --- Gravity switch ---------------------------------------------------------------------

TEST_F(HazardTest, GravitySwitchFloatsLooseThingsAtOneMetrePerSecondSquaredAndGivesGravityBack) {
  struct Case {
    bool check;
    float vy;  // after one second
  } cases[] = {{true, 1}, {false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    // No car in the scene: the switch works all the same.
    GameObject* switchObject = GameObject::Create("switch");
    switchObject->AddComponent<Gravitytest>()->check = c.check;
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition(Vec3(0, 50, 0));
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    h.Frame();
    body->SetVelocity(Vec3(0));
    const double from = Time::fixedTime();
    h.Seconds(1);
    EXPECT_NEAR(body->velocity().y, c.vy * static_cast<float>(Time::fixedTime() - from), 0.05f);
    EXPECT_EQ(Physics::gravity(), Vec3(0, c.check ? 1.0f : -1.0f, 0));
    Destroy(switchObject);
    Destroy(ball);
    h.Frame();
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0)) << "the next level must not float";
  }
}

// --- A real car in the hazard test scene ------------------------------------------------

class HazardSceneTest : public ::testing::Test {
 protected:
  static test::HarnessOptions Options(bool autoplay) {
    test::HarnessOptions o;
    o.startScene = flow::kHazardTestScene;
    o.autoplay = autoplay;
    return o;
  }
};

TEST_F(HazardSceneTest, TheLaunchPadsThrowACarDrivenDownTheLaunchLane) {
  test::GameHarness h(Options(true));
  ASSERT_TRUE(h.RunUntil([&] { return h.log().Contains("hazard-test: launched to"); }, 20));
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  // Thrown clear of the pads, not just bumped.
  bool high = false;
  for (const LogLine& line : h.log().Lines())
    if (line.text.find("hazard-test: launched to") != std::string::npos) high = high || std::stof(line.text.substr(25)) > 3;
  EXPECT_TRUE(high);

  // Further down the lane the double gate swings open for the car and lets it through.
  ASSERT_TRUE(h.RunUntil([&] {
    GameObject* c = GameObject::FindWithTag(flow::tags::kCar);
    return c && c->transform().position().x > 108;
  }, 30));
  for (BarrierOpeningScript* leaf : FindObjectsOfType<BarrierOpeningScript>()) {
    ASSERT_TRUE(leaf->barrierPivot);
    const float opened = leaf->GateAngle(leaf->barrierPivot->localEulerAngles().y);
    EXPECT_NEAR(std::fabs(opened), 90, 5) << leaf->gameObject().name;
  }
}

TEST_F(HazardSceneTest, TheMoonJumpZoneFloatsTheWorldOnlyWhileTheCarIsInIt) {
  test::GameHarness h(Options(false));
  h.Frames(2);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  GameObject* zone = h.Find("MoonJump");
  ASSERT_NE(zone, nullptr);
  const Vec3 inside = zone->transform().position() + Vec3(40, 3, 0);
  const Vec3 outside = zone->transform().position() + Vec3(40, 0.6f, 30);
  auto put = [&](GameObject* go, const Vec3& at) {
    go->transform().SetPositionAndRotation(at, LookRotation(kVecRight));
    go->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
  };
  const Vec3 normal = Physics::gravity();
  h.Seconds(1);
  EXPECT_EQ(Physics::gravity(), normal);
  put(car, inside);
  h.Seconds(1);
  EXPECT_EQ(Physics::gravity(), Vec3(0, -1, 0));
  EXPECT_GT(car->transform().position().y, inside.y - 1) << "falling at a tenth of the usual rate";
  put(car, outside);
  h.Seconds(0.5);
  EXPECT_EQ(Physics::gravity(), normal) << "gone out: normal gravity again";
  // A car that is removed while inside (a respawn) gives gravity back too.
  put(car, inside);
  h.Seconds(0.5);
  EXPECT_EQ(Physics::gravity(), Vec3(0, -1, 0));
  Destroy(car);
  h.Seconds(0.5);
  EXPECT_EQ(Physics::gravity(), normal);
}

TEST_F(HazardSceneTest, ASlidingWallShovesAParkedCarAcrossTheLane) {
  test::GameHarness h(Options(false));
  h.Frames(2);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  // Beside the lane's first pair of sliding walls, in the way of the one on the +z side.
  GameObject* lane = h.Find("WallLane");
  ASSERT_NE(lane, nullptr);
  const Vec3 park = lane->transform().position() + Vec3(40, 0.6f, 6.8f);
  car->transform().SetPositionAndRotation(park, LookRotation(kVecRight));
  car->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
  h.Seconds(4);
  const Vec3 at = car->transform().position();
  EXPECT_LT(at.z, park.z - 2) << "pushed towards the lane's middle";
  EXPECT_NEAR(at.x, park.x, 2.5f);
}

}  // namespace
}  // namespace cc
