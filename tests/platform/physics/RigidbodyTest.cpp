/*
 * Runs rigid bodies through whole engine frames and checks where they end up and how fast they
 * move. The usual path is to place objects, run physics steps through the fixture and read the
 * poses back from the transforms, so the copying between body and transform is tested along with
 * the motion. Expected numbers rest on the step of 0.02 s, 50 to the second. The determinism test
 * at the end stands apart from the fixture, because it builds and tears down an engine of its own
 * for each run.
 */
#include <cmath>
#include <cstring>

#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"

namespace cc::test {
namespace {

using RigidbodyTest = PhysicsTest;

// The same drop is made onto a box and onto triangles, as both must hold a body up equally well.
// The box is 1 m tall, so at rest its centre is at y = 0.5.
TEST_F(RigidbodyTest, DroppedBoxSettlesAtRestOnBoxAndMeshGround) {
  struct Case {
    const char* name;
    bool meshGround;
  };
  for (Case c : {Case{"box ground", false}, Case{"triangle-mesh ground", true}}) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.meshGround)
      GameObject::Create("ground")->AddComponent<MeshCollider>()->SetMesh(Quad(0, 50));
    else
      Ground();
    GameObject* box = Box("box", {0, 3, 0});
    box->transform().SetEulerAngles({0, 30, 0});
    // The fall of 2.5 m takes about 0.7 s; the rest of the time is for the box to settle.
    Simulate(4);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 0.01f);
    EXPECT_LT(Magnitude(rb->velocity()), 0.05f);
    EXPECT_LT(Magnitude(rb->angularVelocity()), 0.05f);
    // Sleep needs a spell of quiet, so it is checked only after three more seconds, along with the
    // height, to catch slow sinking.
    Simulate(3);
    EXPECT_TRUE(rb->IsSleeping()) << "a box at rest falls asleep";
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  }
}

// Two moving bodies meet with plain contact passes (only scenery gets the extra perturbed
// ones): a panel dropped on a wreck's hull still comes to rest on it and both fall asleep.
TEST_F(RigidbodyTest, APanelDroppedOnAHullBodySettlesOnItAndSleeps) {
  GameObject::Create("ground")->AddComponent<MeshCollider>()->SetMesh(Quad(0, 50));
  GameObject* wreck = GameObject::Create("wreck");
  wreck->transform().SetPosition({0, 0.4f, 0});
  auto hull = std::make_shared<CollisionMesh>();
  // The eight corners of a box 1.8 by 0.8 by 4.4 m. With the wreck at y = 0.4 it stands on the
  // ground and its top is at 0.8.
  for (float x : {-0.9f, 0.9f})
    for (float y : {-0.4f, 0.4f})
      for (float z : {-2.2f, 2.2f}) hull->vertices.push_back({x, y, z});
  auto* hullCollider = wreck->AddComponent<MeshCollider>();
  hullCollider->SetConvex(true);
  hullCollider->SetMesh(hull);
  wreck->AddComponent<Rigidbody>()->SetMass(1500);
  GameObject* panel = Box("panel", {0.2f, 1.5f, 0.5f}, 20, {1.2f, 0.05f, 1.0f});
  panel->transform().SetEulerAngles({0, 20, 0});
  Simulate(4);
  Rigidbody* rb = panel->GetComponent<Rigidbody>();
  // Half the panel's thickness above the hull: 0.8 + 0.025 = 0.825.
  EXPECT_NEAR(panel->transform().position().y, 0.825f, 0.03f) << "lies on the hull's top";
  EXPECT_LT(Magnitude(rb->velocity()), 0.05f);
  Simulate(3);
  EXPECT_TRUE(rb->IsSleeping());
  // The hull is a moving body too, so it must also come to rest under the panel instead of being
  // kept awake by the contact.
  EXPECT_TRUE(wreck->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(RigidbodyTest, UpwardGravityMakesALooseBodyRiseAtOneMetrePerSecondSquared) {
  Ground();
  GameObject* ball = Ball("ball", {0, 0.5f, 0});
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  Simulate(4);  // resting, then asleep on the ground
  ASSERT_TRUE(rb->IsSleeping());
  // Taken once the ball has settled, so the rise is measured from its true resting height and not
  // from the 0.5 it was placed at.
  float start = ball->transform().position().y;

  Physics::SetGravity({0, 1, 0});
  EXPECT_EQ(Physics::gravity(), Vec3(0, 1, 0));
  Simulate(1);
  EXPECT_FALSE(rb->IsSleeping()) << "changing gravity wakes sleeping bodies";
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-3f);
  // Semi-implicit Euler: 0.5 t² plus half a step's worth, 0.51 m after one second.
  EXPECT_NEAR(ball->transform().position().y - start, 0.5f, 0.02f);
  EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, GravityOffIgnoresWorldGravity) {
  GameObject* ball = Ball("ball", {0, 5, 0});
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  Simulate(1);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 5.0f);
}

// For a push of 10 the four modes should give 0.1, 0.2, 5 and 10 m/s: Force and Impulse divide by
// the 2 kg mass, Force and Acceleration multiply by the 0.02 s step.
TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirOwnRules) {
  // One 0.02 s step on a 2 kg body without gravity.
  struct Case {
    ForceMode mode;
    float expected;  // m/s after one step for a push of 10
  };
  for (Case c : {Case{ForceMode::Force, 10.0f / 2 * 0.02f}, Case{ForceMode::Acceleration, 10 * 0.02f},
                 Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Restart();
    GameObject* box = Box("box", {0, 10, 0}, 2);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // One step before the push, so the body is already running in the world and at rest when it
    // comes.
    Step();
    rb->AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    // A step with no new push: a force that was not cleared after its step would add its share
    // again here.
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "a continuous force lasts one step";
  }
}

TEST_F(RigidbodyTest, ForceAtAnOffsetPointSpinsTheBody) {
  GameObject* box = Box("box", {0, 10, 0});
  Rigidbody* rb = box->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  Step();
  // The push acts 1 m to the +x side of the centre, so its turning effect is (1, 0, 0) × (0, 0,
  // 10) = (0, -10, 0). The velocities are read without a step, so the impulse must show at once.
  rb->AddForceAtPosition({0, 0, 10}, {1, 10, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-4f);
  EXPECT_LT(rb->angularVelocity().y, -1.0f) << "a push on the +x side along +z turns it about -y";
}

TEST_F(RigidbodyTest, KinematicBodyDoesNotFallAndPushesDynamicOnes) {
  Ground();
  GameObject* pusher = Box("pusher", {-2, 0.5f, 0}, 1, {1, 1, 1});
  Rigidbody* kinematic = pusher->GetComponent<Rigidbody>();
  kinematic->SetKinematic(true);
  GameObject* crate = Box("crate", {0, 0.5f, 0}, 1, {1, 1, 1});
  // A second of rest lets the crate settle, so its start is not disturbed by landing while the
  // pusher comes near.
  Simulate(1);
  EXPECT_FLOAT_EQ(pusher->transform().position().y, 0.5f) << "kinematic bodies ignore gravity";
  float crateStart = crate->transform().position().x;

  // Drive the pusher 3 m along +x over 1.5 s, as a moving hazard would.
  for (int i = 1; i <= 75; ++i) {
    // Each step moves the target by 3 / 75 = 0.04 m, a steady 2 m/s. Small moves matter: the crate
    // is pushed by contact, so the pusher has to arrive beside it and not beyond it.
    kinematic->MovePosition({-2 + 3.0f * i / 75, 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
  // The pusher closed the 1 m gap, then shoved the crate ahead of it for 2 m.
  EXPECT_GT(crate->transform().position().x, crateStart + 1.9f);
  // Two 1 m boxes side by side have centres 1 m apart, so this allows them to overlap by up to 5
  // cm.
  EXPECT_GT(crate->transform().position().x, pusher->transform().position().x + 0.95f);
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f) << "and did not push back";
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformAlsoPushes) {
  Ground();
  GameObject* pusher = Box("pusher", {-2, 0.5f, 0});
  pusher->GetComponent<Rigidbody>()->SetKinematic(true);
  GameObject* crate = Box("crate", {0, 0.5f, 0});
  Simulate(0.5f);
  for (int i = 1; i <= 75; ++i) {
    // The same 0.04 m per step as with MovePosition, but written to the transform, which must also
    // push what is in the way and not merely place the body.
    pusher->transform().SetPosition({-2 + 3.0f * i / 75, 0.5f, 0});
    Step();
  }
  EXPECT_GT(crate->transform().position().x, 1.9f);
}

TEST_F(RigidbodyTest, Constraint122LeavesOnlyVerticalMotion) {
  Ground();
  GameObject* ball = Ball("ball", {0, 4, 0});
  ball->transform().SetEulerAngles({10, 20, 30});
  Quat startRotation = ball->transform().rotation();
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  // Passed as a bare number and then compared with the named flags, so the flags' numeric values
  // are held fixed as well as their effect.
  rb->SetConstraints(122);
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::kFreezeRotation |
                                   RigidbodyConstraints::kFreezePositionX |
                                   RigidbodyConstraints::kFreezePositionZ);
  // Motion is given along and about the frozen axes, and the loop keeps pushing there at every
  // step, so the constraints have to hold against both starting speed and steady force.
  rb->SetVelocity({3, 0, -2});
  rb->SetAngularVelocity({1, 2, 3});
  for (int i = 0; i < 100; ++i) {
    rb->AddForce({50, 0, 50});
    rb->AddTorque({5, 5, 5});
    Step();
  }
  Vec3 p = ball->transform().position();
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.z, 0.0f);
  EXPECT_NEAR(p.y, 0.5f, 0.02f) << "it still fell onto the ground";
  EXPECT_LT(Angle(ball->transform().rotation(), startRotation), 0.01f);

  rb->SetConstraints(RigidbodyConstraints::kNone);
  rb->AddForce({0, 0, 50}, ForceMode::Impulse);
  Step(10);
  EXPECT_GT(ball->transform().position().z, 1.0f) << "cleared constraints free it again";
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
  GameObject* ball = Ball("ball", {0, 10, 0});
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({1, 0, 0});
  Step(5);
  // The jump must not be turned into speed: 50 m within one 0.02 s step would be about 2500 m/s.
  // The ball keeps its 1 m/s instead, and the next step carries it from 50 to 50.02.
  ball->transform().SetPosition({50, 20, 0});
  Step();
  EXPECT_NEAR(ball->transform().position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, 20.0f, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(rb->position().x, 50.02f, 1e-4f);
}

TEST_F(RigidbodyTest, MovingStaticSceneryMovesItsCollider) {
  GameObject* ground = Ground();
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kVecDown, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  // The ground box reaches half a metre above its centre, so moving the centre to 2.5 puts the top
  // at 3.
  ground->transform().SetPosition({0, 2.5f, 0});
  Step();
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kVecDown, hit));
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, AddingABodyToASceneryObjectLetsItFall) {
  Ground();
  GameObject* crate = GameObject::Create("crate");
  crate->transform().SetPosition({0, 3, 0});
  crate->AddComponent<BoxCollider>();
  Simulate(0.5f);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 3.0f);
  // Until now the crate was scenery and hung in the air. Its collider is already in the world and
  // has to pass to the new body for the crate to fall and still land on the ground.
  crate->AddComponent<Rigidbody>();
  Simulate(2);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneCompoundBody) {
  Ground();
  // A dumbbell: two boxes under one body, the body's own object has no collider.
  GameObject* root = GameObject::Create("dumbbell");
  root->transform().SetPosition({0, 2, 0});
  // The ends sit evenly about the root, so the combined centre of mass is expected at x = 0.
  for (float x : {-1.5f, 1.5f}) {
    GameObject* end = GameObject::Create("end", &root->transform());
    end->transform().SetLocalPosition({x, 0, 0});
    end->AddComponent<BoxCollider>();
  }
  // Added after the children, so the body has to gather the colliders that already exist below it.
  Rigidbody* rb = root->AddComponent<Rigidbody>();
  rb->SetMass(4);
  Simulate(3);
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.02f) << "both ends rest on the ground";
  EXPECT_NEAR(rb->worldCenterOfMass().x, 0.0f, 1e-3f);
  for (Transform* child : root->transform().Children())
    EXPECT_EQ(child->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(), rb);
}

TEST_F(RigidbodyTest, BadMassIsRefusedWithAnError) {
  // Has to be in place before the calls it listens to; both refused masses must log, one error
  // each.
  Log::Capture log;
  Rigidbody* rb = Box("box", {0, 0, 0}, 3)->GetComponent<Rigidbody>();
  rb->SetMass(0);
  rb->SetMass(-1);
  // The mass is still the 3 that Box() set, so a refused value leaves the old one in force.
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  EXPECT_EQ(log.Count(LogLevel::Error, "mass must be a positive number"), 2);
}

/// Builds a pile of boxes and balls, runs it and hashes every pose: the run must repeat bit
/// for bit, which is what the headless harness relies on.
uint64_t RunPile() {
  // Lives only for this call, so the second run starts from an empty world. The poses are read
  // before it is torn down, while the object pointers still hold.
  Engine engine;
  GameObject::Create("ground")->AddComponent<MeshCollider>()->SetMesh(Quad(0, 30));
  std::vector<GameObject*> objects;
  for (int i = 0; i < 40; ++i) {
    GameObject* o = GameObject::Create("item");
    // Five columns, three rows deep, each item 0.6 m above the last. Item 7, for example, starts
    // at x = 2 * 0.7 - 1.4 = 0, y = 5.2 and z = 0.3.
    o->transform().SetPosition({(i % 5) * 0.7f - 1.4f, 1.0f + i * 0.6f, (i / 5 % 3) * 0.3f});
    o->transform().SetEulerAngles({i * 7.0f, i * 13.0f, 0});
    if (i % 3 == 0)
      o->AddComponent<SphereCollider>()->SetRadius(0.4f);
    else
      o->AddComponent<BoxCollider>()->SetSize({0.8f, 0.5f, 0.6f});
    o->AddComponent<Rigidbody>()->SetMass(1.0f + i % 4);
    objects.push_back(o);
  }
  // Four seconds of frames, long enough for the items to fall and knock into one another, where a
  // difference in order would show.
  for (int frame = 0; frame < 240; ++frame) engine.Frame(1.0f / 60.0f);
  uint64_t h = 1469598103934665603ull;
  // Mixes the raw bits by xor and then multiply, so both the order of the values and a change in a
  // float's last bit can alter the result. memcpy is the allowed way to read a float's bits as an
  // integer.
  auto mix = [&h](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (GameObject* o : objects) {
    Vec3 p = o->transform().position();
    Quat q = o->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
  }
  return h;
}

// Uses a plain TEST because the fixture would keep an engine of its own alive beside the one in
// RunPile. The console log is therefore switched off here by hand.
TEST(PhysicsDeterminism, SameInputsGiveTheSameRun) {
  Log::SetConsole(false);
  uint64_t first = RunPile();
  // The two runs are compared with each other and not with a stored hash, so the test says nothing
  // about runs on different machines or builds.
  EXPECT_EQ(RunPile(), first);
}

}  // namespace
}  // namespace cc::test
