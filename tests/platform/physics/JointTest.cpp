#include <algorithm>

#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"
#include "platform/physics/HingeJoint.h"

namespace cc::test {
namespace {

using JointTest = PhysicsTest;

/// Counts the joint-break calls its object receives.
class BreakListener : public Component {
 public:
  void OnJointBreak(float force) override { forces.push_back(force); }
  std::vector<float> forces;
};

/// A 10 kg panel hanging from a hinge on a fixed point above it (98.1 N of load).
struct Panel {
  GameObject* object;
  HingeJoint* hinge;
  BreakListener* listener;
};
Panel HangPanel(float breakForce) {
  Panel p;
  p.object = GameObject::Create("panel");
  p.object->transform().SetPosition({0, 5, 0});
  p.object->AddComponent<BoxCollider>()->SetSize({1, 1, 0.1f});
  p.object->AddComponent<Rigidbody>()->SetMass(10);
  p.hinge = p.object->AddComponent<HingeJoint>();
  p.hinge->SetAnchor({0, 0.5f, 0});
  p.hinge->SetAxis({1, 0, 0});
  p.hinge->SetBreakForce(breakForce);
  p.listener = p.object->AddComponent<BreakListener>();
  return p;
}

TEST_F(JointTest, HingeBreaksAtItsBreakForceAndReportsItOnce) {
  struct Case {
    float breakForce;
    bool breaksUnderOwnWeight;
  };
  for (Case c : {Case{90, true}, Case{110, false}}) {
    SCOPED_TRACE(c.breakForce);
    Restart();
    Panel p = HangPanel(c.breakForce);
    Simulate(1);
    Rigidbody* rb = p.object->GetComponent<Rigidbody>();
    if (c.breaksUnderOwnWeight) {
      ASSERT_EQ(p.listener->forces.size(), 1u);
      EXPECT_NEAR(p.listener->forces[0], 98.1f, 1.0f);
      EXPECT_EQ(p.object->GetComponent<HingeJoint>(), nullptr) << "a broken joint is removed";
      EXPECT_LT(p.object->transform().position().y, 1.0f) << "and the panel falls";
      continue;
    }
    EXPECT_TRUE(p.listener->forces.empty());
    EXPECT_NEAR(p.object->transform().position().y, 5.0f, 0.01f) << "held up by the hinge";
    EXPECT_NEAR(Magnitude(p.hinge->currentForce()), 98.1f, 0.5f);
    // A push of 20 N more takes it past 110 N.
    for (int i = 0; i < 10; ++i) {
      rb->AddForce({0, -20, 0});
      Step();
    }
    ASSERT_EQ(p.listener->forces.size(), 1u);
    EXPECT_GT(p.listener->forces[0], 110.0f);
    Simulate(1);
    EXPECT_EQ(p.listener->forces.size(), 1u) << "reported once";
    EXPECT_EQ(p.object->GetComponent<HingeJoint>(), nullptr);
  }
}

TEST_F(JointTest, BreakTorqueIsMeasuredAboutThePivot) {
  // A door held out level by a vertical hinge at its edge: its weight twists the hinge by
  // 98.1 N at 1 m, about 98 N·m, while the pull on the pivot is the same 98.1 N.
  GameObject* door = GameObject::Create("door");
  door->transform().SetPosition({0, 5, 0});
  door->AddComponent<BoxCollider>()->SetSize({2, 1, 0.1f});
  door->AddComponent<Rigidbody>()->SetMass(10);
  Ref<HingeJoint> hinge = door->AddComponent<HingeJoint>();
  hinge->SetAnchor({-1, 0, 0});
  hinge->SetAxis({0, 1, 0});
  hinge->SetBreakTorque(150);
  auto* listener = door->AddComponent<BreakListener>();
  Simulate(0.5f);
  ASSERT_TRUE(listener->forces.empty());
  EXPECT_NEAR(Magnitude(hinge->currentTorque()), 98.1f, 2.0f);
  EXPECT_NEAR(Magnitude(hinge->currentForce()), 98.1f, 2.0f);
  hinge->SetBreakTorque(90);
  Step(2);
  EXPECT_EQ(listener->forces.size(), 1u);
  EXPECT_NEAR(listener->forces[0], 98.1f, 2.0f) << "the callback carries the force";
  Step(2);
  EXPECT_FALSE(hinge);
}

TEST_F(JointTest, LimitsStopTheSwingAtTheirMaximum) {
  // A door hinged on a car body, swinging under a sideways shove: at most 50 degrees.
  GameObject* car = Box("car", {0, 5, 0}, 1000, {2, 1, 4});
  car->GetComponent<Rigidbody>()->SetKinematic(true);
  GameObject* door = Box("door", {1.1f, 5, 0.5f}, 20, {0.1f, 1, 1});
  auto* hinge = door->AddComponent<HingeJoint>();
  hinge->SetConnectedBody(car->GetComponent<Rigidbody>());
  hinge->SetAnchor({0, 0, -0.5f});
  hinge->SetAxis({0, 1, 0});
  JointMotor motor;
  motor.freeSpin = true;
  hinge->SetMotor(motor);
  hinge->SetUseLimits(true);
  hinge->SetLimits({0, 50, 0});
  hinge->SetBreakForce(100000);
  float maxAngle = 0;
  for (int i = 0; i < 150; ++i) {
    door->GetComponent<Rigidbody>()->AddForceAtPosition({300, 0, 0}, door->transform().TransformPoint({0, 0, 0.5f}));
    Step();
    maxAngle = std::max(maxAngle, std::fabs(hinge->angle()));
  }
  // The step that reaches the stop overshoots a little; then it rests on the limit.
  EXPECT_LT(maxAngle, 56.0f);
  EXPECT_NEAR(std::fabs(hinge->angle()), 50.0f, 0.5f);
  EXPECT_LT(Distance(door->transform().TransformPoint({0, 0, -0.5f}), {1.1f, 5, 0}), 0.02f)
      << "the pivot stays on the car";
}

TEST_F(JointTest, PanelOnAMovingCarStaysOnItsHinge) {
  // The panel is a child object of the car with a body of its own, as body parts are; its
  // body is made first, so it is written first after each step.
  GameObject* car = GameObject::Create("car");
  car->transform().SetPosition({0, 5, 0});
  car->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  GameObject* panel = GameObject::Create("panel", &car->transform());
  panel->transform().SetLocalPosition({1.1f, 0, 1});
  panel->AddComponent<BoxCollider>()->SetSize({0.1f, 0.8f, 1});
  panel->AddComponent<Rigidbody>()->SetMass(10);
  Rigidbody* carBody = car->AddComponent<Rigidbody>();
  carBody->SetMass(1000);
  carBody->SetUseGravity(false);
  auto* hinge = panel->AddComponent<HingeJoint>();
  hinge->SetConnectedBody(carBody);
  hinge->SetAnchor({0, 0, -0.5f});
  hinge->SetAxis({0, 1, 0});
  hinge->SetUseLimits(true);
  hinge->SetLimits({-10, 10, 0});
  Step();
  carBody->SetVelocity({0, 0, 10});
  Simulate(1);
  EXPECT_NEAR(car->transform().position().z, 10.0f, 0.3f);
  Vec3 pivot = panel->transform().TransformPoint({0, 0, -0.5f});
  EXPECT_LT(Distance(pivot, car->transform().TransformPoint({1.1f, 0, 0.5f})), 0.05f)
      << "the hinge holds the panel at the car's side, the hierarchy does not drag it twice";
  EXPECT_NEAR(panel->GetComponent<Rigidbody>()->velocity().z, 10.0f, 0.5f);
}

TEST_F(JointTest, MotorDrivesTheHingeToItsTargetSpeed) {
  GameObject* wheel = Box("wheel", {0, 5, 0}, 5, {1, 1, 0.2f});
  wheel->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto* hinge = wheel->AddComponent<HingeJoint>();
  hinge->SetAxis({0, 0, 1});
  hinge->SetUseMotor(true);
  hinge->SetMotor({90, 100, false});
  Simulate(2);
  EXPECT_NEAR(hinge->velocity(), 90.0f, 1.0f);
  EXPECT_NEAR(wheel->GetComponent<Rigidbody>()->angularVelocity().z, 90 * kDeg2Rad, 0.02f);
}

TEST_F(JointTest, JointAddsARigidbodyWhenItsObjectHasNone) {
  GameObject* o = GameObject::Create("piece");
  o->AddComponent<BoxCollider>();
  o->AddComponent<HingeJoint>();
  EXPECT_NE(o->GetComponent<Rigidbody>(), nullptr);
}

// A car put somewhere new by game code (a reset, a righting, a teleport) takes the panel
// hanging on its hinge along; left behind, the hinge would drag the panel across the gap in
// one step, far faster than anything in the game moves, and tear.
TEST_F(JointTest, ABodyPutSomewhereNewCarriesWhatHangsOnItsJoints) {
  const struct {
    const char* what;
    Vec3 move;
    float turn;
  } cases[] = {{"across the yard", {-150, 0, 120}, 0}, {"turned round where it stands", {0, 1, 0}, 180},
               {"a step to the side", {3, 0, 0}, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Ground();
    GameObject* car = Box("car", {0, 0.8f, 0}, 1500, {1.8f, 1, 4.4f});
    GameObject* door = Box("door", {1.0f, 0.8f, 0.5f}, 15, {0.06f, 0.8f, 1});
    auto* hinge = door->AddComponent<HingeJoint>();
    Rigidbody* carBody = car->GetComponent<Rigidbody>();
    hinge->SetConnectedBody(carBody);
    hinge->SetAnchor({0, 0, 0.5f});
    hinge->SetAxis({0, 1, 0});
    hinge->SetUseLimits(true);
    hinge->SetLimits({-80, 0, 0});
    hinge->SetBreakForce(25000);
    Physics::IgnoreCollision(*car->GetComponent<BoxCollider>(), *door->GetComponent<BoxCollider>());
    Simulate(0.5f);
    const Vec3 hingeOnCar = car->transform().InverseTransformPoint(door->transform().TransformPoint({0, 0, 0.5f}));

    car->transform().SetPositionAndRotation(car->transform().position() + c.move,
                                            car->transform().rotation() * AngleAxis(c.turn, kVecUp));
    carBody->SetVelocity(Vec3(0));
    float fastest = 0;
    for (int i = 0; i < 25; ++i) {
      Step();
      fastest = std::max(fastest, Magnitude(door->GetComponent<Rigidbody>()->velocity()));
    }
    EXPECT_LT(fastest, 5) << "metres per second";
    ASSERT_TRUE(door->GetComponent<HingeJoint>()) << "the hinge holds";
    EXPECT_LT(Distance(car->transform().TransformPoint(hingeOnCar), door->transform().TransformPoint({0, 0, 0.5f})), 0.05f)
        << "the door still hangs where it hung";
  }
}

}  // namespace
}  // namespace cc::test
