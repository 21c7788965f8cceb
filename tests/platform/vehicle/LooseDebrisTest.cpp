// Loose pieces of a car: what hangs on a car that is put somewhere new stays on it, a
// piece under a wheel is not thrown by the tyre, and nothing loose flies faster than the
// fastest car.
#include <gtest/gtest.h>

#include <algorithm>

#include "VehicleFixture.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/DetachablePart.h"
#include "platform/vehicle/VehicleParts.h"

namespace cc {
namespace {

using test::Part;
using test::VehicleWorld;

// A reset puts the car back at its start between two steps. Its suspension pushes at the
// wheels' new places before the step takes the move in; measured from where the body still
// was, each push had a lever as long as the jump, the car spun at 70 rad/s and its hanging
// hood tore off at nearly 40 m/s.
TEST(LooseDebris, ACarPutFarAwayKeepsItsHangingHoodAndDoesNotSpin) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Cruiser");
  w.Seconds(1);
  DetachablePart* hood = Part(car, "Hood");
  ASSERT_NE(hood, nullptr);
  hood->Detach(true);
  w.Seconds(1);
  ASSERT_TRUE(hood->hinge);
  Rigidbody* hoodBody = hood->gameObject().GetComponent<Rigidbody>();
  Rigidbody* carBody = car->GetComponent<Rigidbody>();

  car->transform().SetPosition(car->transform().position() + Vec3(-150, 0, 120));
  float hoodFastest = 0, carSpin = 0;
  for (int i = 0; i < 25; ++i) {
    w.Steps(1);
    hoodFastest = std::max(hoodFastest, Magnitude(hoodBody->velocity()));
    carSpin = std::max(carSpin, Magnitude(carBody->angularVelocity()));
  }
  EXPECT_LT(hoodFastest, 3) << "metres per second";
  EXPECT_LT(carSpin, 1) << "radians per second";
  EXPECT_TRUE(hood->hinge) << "the hood still hangs on";
  EXPECT_LT(Distance(hood->transform().position(), car->transform().position()), 3);
}

// A police car stands with a front wheel on a loose plank that slides sideways. The tyre's
// grip was sized to stop the car's share at that wheel, 19 times the plank's mass: its
// reaction flung the plank back and forth, faster than it was pushed, instead of holding it.
// (On a concrete pad: a thin piece on a road mesh has troubles of its own under a load.)
TEST(LooseDebris, APlankSlidingUnderAWheelIsHeldNotThrown) {
  VehicleWorld w;
  GameObject* pad = GameObject::Create("Pad");
  pad->transform().SetPosition(Vec3(0, -0.5f, 0));
  pad->AddComponent<BoxCollider>()->SetSize(Vec3(100, 1, 100));
  GameObject* plank = GameObject::Create("Plank");
  plank->transform().SetPosition(Vec3(-0.79f, 0.03f, 1.41f));
  plank->AddComponent<BoxCollider>()->SetSize(Vec3(0.6f, 0.06f, 0.3f));
  Rigidbody* plankBody = plank->AddComponent<Rigidbody>();
  plankBody->SetMass(20);
  GameObject* car = Resources::Instantiate("PoliceCarDestructible", Vec3(0, 0.3f, 0), kQuatIdentity);
  ASSERT_NE(car, nullptr);
  w.Seconds(0.6f);
  ASSERT_TRUE(car->GetComponent<WheelCollider>() || car->GetComponentInChildren<WheelCollider>());

  plankBody->SetVelocity(Vec3(1.5f, 0, 0));
  float fastest = 0;
  for (int i = 0; i < 25; ++i) {
    w.Steps(1);
    const Vec3 v = plankBody->velocity();
    fastest = std::max(fastest, Magnitude(Vec3(v.x, 0, v.z)));
  }
  EXPECT_LT(fastest, 1.6f) << "never faster than it was pushed, metres per second";
  EXPECT_LT(Magnitude(plankBody->velocity()), 0.1f) << "the tyre holds it still";
}

TEST(LooseDebris, LoosePartsCarryASpeedCapThatTheStepHolds) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Cruiser");
  w.Seconds(0.5f);
  DetachablePart* bumper = Part(car, "FrontBumper");
  ASSERT_NE(bumper, nullptr);
  bumper->Detach(false);
  Rigidbody* body = bumper->gameObject().GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->maxLinearVelocity(), vehicle_detail::kLoosePartTopSpeed);
  EXPECT_TRUE(std::isinf(car->GetComponent<Rigidbody>()->maxLinearVelocity())) << "the car itself has none";

  // However the solver throws it, it leaves no faster than the cap; below it nothing changes.
  const struct {
    float thrown, expected;
  } cases[] = {{200, vehicle_detail::kLoosePartTopSpeed}, {60, 60}};
  for (const auto& c : cases) {
    body->transform().SetPosition(Vec3(0, 50, 30));
    body->SetVelocity(Vec3(c.thrown, 0, 0));
    w.Steps(1);
    EXPECT_NEAR(body->velocity().x, c.expected, 0.5f) << "thrown at " << c.thrown;
  }
}

}  // namespace
}  // namespace cc
