#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"

namespace cc::test {
namespace {

class WheelColliderTest : public PhysicsTest {
 protected:
  /// A 1000 kg box car on four wheels; front wheels at +z.
  void BuildCar(const Vec3& position) {
    car = GameObject::Create("car");
    car->transform().SetPosition(position);
    car->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 4});
    body = car->AddComponent<Rigidbody>();
    body->SetMass(1000);
    body->SetCenterOfMass({0, -0.2f, 0});
    // The order is front left, front right, rear left, rear right. The driving test relies on it
    // when it reads wheels[2] as a driven wheel.
    for (Vec3 p : {Vec3(-0.9f, -0.25f, 1.4f), Vec3(0.9f, -0.25f, 1.4f), Vec3(-0.9f, -0.25f, -1.4f),
                   Vec3(0.9f, -0.25f, -1.4f)}) {
      GameObject* w = GameObject::Create("wheel", &car->transform());
      w->transform().SetLocalPosition(p);
      auto* wheel = w->AddComponent<WheelCollider>();
      wheel->radius = 0.35f;
      wheels.push_back(wheel);
    }
  }
  float Speed() const { return Magnitude(body->velocity()); }

  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST_F(WheelColliderTest, CarRestsOnItsSuspension) {
  Ground();
  BuildCar({0, 1.5f, 0});
  Simulate(3);
  // 2452 N per wheel on a 35000 N/m spring resting at half of 0.3 m: 0.22 m compressed, so
  // the suspension top sits 0.08 + 0.35 m above the ground.
  EXPECT_NEAR(car->transform().position().y, 0.25f + 0.43f, 0.02f);
  EXPECT_LT(Speed(), 0.05f);
  for (WheelCollider* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    // A quarter of the 1000 kg car, with room for small differences between the axles.
    EXPECT_NEAR(w->sprungMass(), 250.0f, 15.0f);
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, 2452.0f, 100.0f);
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
    Vec3 p;
    Quat q;
    w->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 0.35f, 0.02f) << "the visible wheel touches the ground";
  }
}

// The wheel meshes are placed in the car's own space; that pose is the world pose seen
// from the car, steered, spun and on a turned, tilted car. A scaled car keeps the world path.
TEST_F(WheelColliderTest, PoseInTheCarsSpaceMatchesTheWorldPose) {
  Ground();
  BuildCar({0, 1, 0});
  car->transform().SetRotation(Euler(8, 35, -5));
  wheels[0]->steerAngle = 20;
  wheels[0]->motorTorque = 300;
  Simulate(0.5f);
  for (WheelCollider* w : wheels) {
    Vec3 worldP, localP;
    Quat worldQ, localQ;
    w->GetWorldPose(worldP, worldQ);
    ASSERT_TRUE(w->GetPoseInParent(localP, localQ));
    EXPECT_LT(Distance(car->transform().TransformPoint(localP), worldP), 1e-4f);
    EXPECT_GT(std::fabs(glm::dot(car->transform().rotation() * localQ, worldQ)), 0.99999f);
  }
  car->transform().SetLocalScale(Vec3(2, 2, 2));
  Vec3 p;
  Quat q;
  EXPECT_FALSE(wheels[0]->GetPoseInParent(p, q));
}

TEST_F(WheelColliderTest, MotorDrivesBrakeStopsSteeringTurns) {
  Ground();
  BuildCar({0, 1, 0});
  Simulate(1);
  for (WheelCollider* w : wheels)
    if (w->transform().localPosition().z < 0) w->motorTorque = 600;
  Simulate(3);
  EXPECT_GT(body->velocity().z, 4.0f);
  EXPECT_LT(std::fabs(body->velocity().x), 0.1f) << "straight ahead";
  EXPECT_GT(wheels[2]->rpm(), 60.0f) << "driven wheels spin forward";

  // The motor is cut before braking, so the brakes work against the car's motion alone.
  for (WheelCollider* w : wheels) {
    w->motorTorque = 0;
    w->brakeTorque = 3000;
  }
  Simulate(3);
  EXPECT_LT(Speed(), 0.3f);

  for (WheelCollider* w : wheels) {
    w->brakeTorque = 0;
    if (w->transform().localPosition().z < 0) w->motorTorque = 600;
    if (w->transform().localPosition().z > 0) w->steerAngle = 25;
  }
  Simulate(3);
  EXPECT_GT(body->velocity().x, 0.5f) << "positive steering turns right (+x)";
  float yaw = car->transform().eulerAngles().y;
  // The range also tells the sides apart: if angles are reported from 0 to 360, a left turn would
  // read above 180.
  EXPECT_GT(yaw, 20.0f);
  EXPECT_LT(yaw, 180.0f);
}

TEST_F(WheelColliderTest, WheelsInTheAirAreNotGrounded) {
  BuildCar({0, 10, 0});
  Step(5);
  for (WheelCollider* w : wheels) {
    EXPECT_FALSE(w->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(w->GetGroundHit(hit));
    Vec3 p;
    Quat q;
    w->GetWorldPose(p, q);
    // The car is falling, so the wheel is compared with its mount's current height. With no ground
    // below, it hangs the full 0.3 m of travel lower.
    EXPECT_NEAR(p.y, car->transform().TransformPoint(w->transform().localPosition()).y - 0.3f, 0.01f)
        << "hanging at full travel";
  }
}

// A car's wheels find their ground among what lies round the car, gathered once for all
// four: over steps, ramps, seams, a ball, a resting crate and a trigger, each wheel stands
// on exactly what a plain ray cast along its suspension finds, at the same point.
TEST_F(WheelColliderTest, WheelsStandOnWhatAPlainRayFinds) {
  Ground();
  StillBox("step", {-1, 0.1f, 1.5f}, {1.2f, 0.2f, 1.2f});
  StillBox("ramp", {1, 0.05f, -1}, {1.5f, 0.3f, 2}, {12, 30, 0});
  StillBox("seamA", {0.5f, 0.05f, 2.5f}, {1, 0.1f, 1});
  StillBox("seamB", {1.5f, 0.05f, 2.5f}, {1, 0.1f, 1});
  StillBox("zone", {0, 0.5f, 0}, {6, 1, 6})->GetComponent<BoxCollider>()->SetTrigger(true);
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition({-1, 0, -1.5f});
  ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
  GameObject* crate = StillBox("crate", {-2, 0.2f, 0}, {0.6f, 0.4f, 0.6f});
  crate->AddComponent<Rigidbody>()->SetMass(30);
  BuildCar({0, 0.7f, 0});
  constexpr int kCarLayer = 9;
  car->layer = kCarLayer;
  body->SetKinematic(true);
  Step(10);  // the crate settles
  int grounded = 0;
  for (int i = 0; i < 40; ++i) {
    car->transform().SetPosition({-1.2f + 0.06f * static_cast<float>(i), 0.62f, -0.8f + 0.05f * static_cast<float>(i)});
    car->transform().SetRotation(Euler(0, 9.0f * static_cast<float>(i), 0));
    // The plain casts first, on the poses the wheels will see in the step (the crate moves
    // under a wheel's push once the step has run).
    std::vector<RaycastHit> plain(wheels.size());
    std::vector<bool> found(wheels.size());
    for (size_t k = 0; k < wheels.size(); ++k) {
      WheelCollider* w = wheels[k];
      const Vec3 top = w->transform().TransformPoint(w->center);
      found[k] = Physics::Raycast(top, -w->transform().up(), plain[k], w->suspensionDistance + w->radius,
                                  ~(1u << kCarLayer), QueryTriggerInteraction::Ignore);
    }
    Step();
    for (size_t k = 0; k < wheels.size(); ++k) {
      WheelHit hit;
      ASSERT_EQ(wheels[k]->GetGroundHit(hit), found[k]) << "step " << i;
      if (!found[k]) continue;
      ++grounded;
      EXPECT_EQ(hit.collider.Get(), plain[k].collider.Get()) << "step " << i << " on " << plain[k].collider->gameObject().name;
      EXPECT_EQ(hit.point, plain[k].point) << "step " << i;
    }
  }
  EXPECT_GT(grounded, 100);
}

}  // namespace
}  // namespace cc::test
