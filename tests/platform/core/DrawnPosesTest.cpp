// Bodies are drawn between their last two physics steps; the game keeps the step's pose.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/DrawnPoses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

// Pushes its kinematic body along x by MovePosition, `speed` metres per second.
class KinematicSlider : public Component {
 public:
  float speed = 3;
  void FixedUpdate() override {
    auto* body = gameObject().GetComponent<Rigidbody>();
    body->MovePosition(body->position() + Vec3(speed * Time::deltaTime(), 0, 0));
  }
};

class DrawnPosesTest : public ::testing::Test {
 protected:
  /// A 1 m box floating without gravity, moving at `velocity`.
  GameObject* Drifter(const std::string& name, const Vec3& at, const Vec3& velocity) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    // With gravity off the velocity stays as given, and the tests' exact per-frame distances rest
    // on that steady motion.
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    body->SetVelocity(velocity);
    return go;
  }
  test::GameHarness h{test::HarnessOptions::Bare()};
};

TEST_F(DrawnPosesTest, ABodyIsDrawnMovingEveryFrameWhileTheGameSeesWholeSteps) {
  // Steady motion makes the blend exact: the drawn box trails the clock by one step, so it
  // moves speed / 60 on each frame of 1/60 s, or speed × 0.35 / 60 in slow motion.
  struct Case {
    float timeScale;
    int fewestSteps, mostSteps;  // in 60 frames, by where the step clock stands
  };
  // Sixty frames of 1/60 s are 1 s of game time at scale 1, about 50 physics steps. At scale 0.35
  // they are 0.35 s, worth 17.5 steps, so 17 or 18 land in the window.
  const Case cases[] = {{1.0f, 49, 51}, {0.35f, 17, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    const float speed = 6;
    GameObject* box = Drifter("box", {0, 5, 0}, {speed, 0, 0});
    GameObject* lamp = GameObject::Create("lamp");
    lamp->transform().SetParent(&box->transform(), false);
    lamp->transform().SetLocalPosition({0, 0.5f, 1});
    h.Frames(3);
    Time::SetTimeScale(c.timeScale);
    // The starting pose for the differences is read one frame after the scale changes, so no
    // measured difference mixes the two speeds.
    h.Frame();
    auto* body = box->GetComponent<Rigidbody>();
    Vec3 lastDrawn = DrawnPoses::DrawnPosition(box->transform());
    Vec3 lastStep = box->transform().position();
    int stepMoves = 0;
    for (int i = 0; i < 60; ++i) {
      h.Frame();
      const Vec3 drawn = DrawnPoses::DrawnPosition(box->transform());
      const Vec3 step = box->transform().position();
      // At scale 1 this is 6 / 60 = 0.1 m on each frame, in slow motion 0.035 m. The step pose
      // itself cannot pass this check: it stands still on some frames and jumps about 0.12 m on
      // the others.
      EXPECT_NEAR(drawn.x - lastDrawn.x, speed * c.timeScale / 60, 1e-4f) << "frame " << i;
      EXPECT_LE(drawn.x, step.x + 1e-5f) << "never ahead of the physics";
      EXPECT_LT(Distance(step, body->position()), 1e-5f) << "the transform keeps the physics pose";
      EXPECT_LT(Distance(DrawnPoses::DrawnPosition(lamp->transform()), drawn + Vec3(0, 0.5f, 1)), 1e-5f)
          << "what the box carries is drawn with it";
      // A frame is shorter than a step, so at most one step lands in it, and counting the frames
      // where the pose changed counts the steps.
      if (step != lastStep) ++stepMoves;
      lastDrawn = drawn;
      lastStep = step;
    }
    EXPECT_GE(stepMoves, c.fewestSteps);
    EXPECT_LE(stepMoves, c.mostSteps);
    Destroy(box);
    // The scale is shared by the whole game, so it goes back to 1 before the next case runs its
    // warm-up frames.
    Time::SetTimeScale(1);
    h.Frame();
  }
}

TEST_F(DrawnPosesTest, ATeleportIsDrawnWhereTheBodyWasPutNotOnTheWayThere) {
  struct Case {
    const char* how;
    void (*teleport)(GameObject&, const Vec3&);
  };
  const Case cases[] = {
      {"transform", [](GameObject& go, const Vec3& p) { go.transform().SetPosition(p); }},
      {"rigidbody", [](GameObject& go, const Vec3& p) { go.GetComponent<Rigidbody>()->SetPosition(p); }},
      {"move position", [](GameObject& go, const Vec3& p) { go.GetComponent<Rigidbody>()->MovePosition(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GameObject* box = Drifter("box", {0, 5, 0}, {10, 0, 0});
    h.Frames(7);
    // The checks below mean something only if blending is at work, so the case stops here unless
    // the drawn box trails its step pose.
    ASSERT_LT(DrawnPoses::DrawnPosition(box->transform()).x, box->transform().position().x)
        << "drawn part of a step behind";
    const Vec3 spawn(100, 5, 0);
    c.teleport(*box, spawn);
    const bool atOnce = std::string(c.how) != "move position";  // that one lands at the next step
    if (atOnce) {
      EXPECT_EQ(DrawnPoses::DrawnPosition(box->transform()), spawn) << "drawn at once where it was put";
    }
    int checked = 0;
    for (int i = 0; i < 10; ++i) {
      h.Frame();
      // Until the step that carries out MovePosition, the box is still drifting near x = 1, far
      // short of 100, and those frames say nothing about the teleport.
      if (!atOnce && box->transform().position().x < spawn.x) continue;
      ++checked;
      const float x = DrawnPoses::DrawnPosition(box->transform()).x;
      // A blend from the old place would draw the box somewhere between about 1 and 100. The box
      // keeps drifting at 10 m/s after the teleport, so the upper bound is its step pose, not the
      // spawn point.
      EXPECT_GE(x, spawn.x - 1e-3f) << "frame " << i << ": no smear from the old place";
      EXPECT_LE(x, box->transform().position().x + 1e-3f);
    }
    // At most two of the ten frames may pass before the move lands. This also keeps the loop from
    // succeeding by skipping every frame.
    EXPECT_GE(checked, 8);
    Destroy(box);
    h.Frame();
  }
}

TEST_F(DrawnPosesTest, AKinematicMoveGlidesEveryFrame) {
  GameObject* lift = GameObject::Create("lift");
  lift->AddComponent<BoxCollider>();
  lift->AddComponent<Rigidbody>()->SetKinematic(true);
  lift->AddComponent<KinematicSlider>();
  h.Frames(3);
  float last = DrawnPoses::DrawnPosition(lift->transform()).x;
  for (int i = 0; i < 30; ++i) {
    h.Frame();
    const float x = DrawnPoses::DrawnPosition(lift->transform()).x;
    // The slider's default 3 m/s gives 0.05 m per frame, also on frames in which no FixedUpdate
    // ran.
    EXPECT_NEAR(x - last, 3.0f / 60, 1e-4f) << "frame " << i;
    last = x;
  }
}

TEST_F(DrawnPosesTest, RestingAndStaticBodiesAreLeftOutAndDrawnAsTheyStand) {
  GameObject* ground = GameObject::Create("ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  GameObject* crate = GameObject::Create("crate");
  crate->transform().SetPosition({0, 2, 0});
  crate->AddComponent<BoxCollider>();
  auto* body = crate->AddComponent<Rigidbody>();
  // Ten frames are a sixth of a second, too short for the crate to fall from y = 2 to the ground's
  // top at y = 0. The ground has no Rigidbody and does not count as moved.
  h.Frames(10);
  EXPECT_EQ(DrawnPoses::Get().movedCount(), 1u) << "the falling crate";
  ASSERT_TRUE(h.RunUntil([&] { return body->IsSleeping(); }, 10));
  // One more frame runs so that the count comes from a frame in which the crate was already
  // asleep.
  h.Frame();
  EXPECT_EQ(DrawnPoses::Get().movedCount(), 0u) << "asleep: nothing to blend";
  // The matrices are compared without tolerance: a body left out of the blend gets its transform's
  // own matrix, not one rebuilt from two poses.
  EXPECT_EQ(DrawnPoses::DrawnMatrix(crate->transform()), crate->transform().localToWorldMatrix());
  EXPECT_EQ(DrawnPoses::DrawnMatrix(ground->transform()), ground->transform().localToWorldMatrix());
}

}  // namespace
}  // namespace cc
