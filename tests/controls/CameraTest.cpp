// The follow camera, the camera slider in both of its modes, and the scenery check that
// keeps the camera out of walls.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/BasicCameraInput.h"
#include "controls/OrbitalMovement.h"
#include "controls/SmoothFollow.h"
#include "controls/ViewWidth.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/OrbitCamera.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

struct Rig {
  test::GameHarness h{test::HarnessOptions::Bare()};
  GameObject* camera = GameObject::Create("Main Camera");
  SmoothFollow* follow = camera->AddComponent<SmoothFollow>();
  OrbitCamera* orbit = camera->AddComponent<OrbitCamera>();
  BasicCameraInput* input = camera->AddComponent<BasicCameraInput>();
  GameObject* pivot = nullptr;
  Rig() {
    follow->collisionRadius = 0;
    orbit->SetEnabled(false);
  }
  void AddPivot(float heading) {
    pivot = GameObject::Create("CameraPivot");
    pivot->tag = flow::tags::kCameraPivot;
    pivot->transform().SetPosition({5, 1, 5});
    pivot->transform().SetRotation(Euler(0, heading, 0));
  }
  float Heading() const { return Repeat(camera->transform().eulerAngles().y, 360); }
};

TEST(SmoothFollow, StaysUntilAPivotExistsThenTakesItsPlaceBehindIt) {
  Rig r;
  r.camera->transform().SetPosition({1, 2, 3});
  r.follow->Follow(0.02f);
  EXPECT_EQ(r.camera->transform().position(), (Vec3{1, 2, 3}));
  r.AddPivot(90);
  r.follow->Follow(0.02f);
  // 10 m behind a pivot heading +x, 5 m above it, looking at it.
  EXPECT_NEAR(Distance(r.camera->transform().position(), Vec3{-5, 6, 5}), 0, 1e-3f);
  EXPECT_GT(Dot(r.camera->transform().forward(), Normalized(Vec3{10, -5, 0})), 0.999f);
}

TEST(SmoothFollow, TurnsFrom350To10ThroughZero) {
  Rig r;
  r.AddPivot(350);
  r.follow->Follow(0.02f);
  ASSERT_NEAR(r.Heading(), 350, 1e-2f);
  r.pivot->transform().SetRotation(Euler(0, 10, 0));
  float previous = r.Heading();
  for (int step = 0; step < 200; ++step) {
    r.follow->Follow(0.02f);
    const float heading = r.Heading();
    // Always on the short arc 350..360..10, and always moving toward 10.
    EXPECT_TRUE(heading >= 349.99f || heading <= 10.01f) << heading;
    EXPECT_GE(DeltaAngle(previous, heading), -1e-3f);
    previous = heading;
  }
  EXPECT_NEAR(DeltaAngle(r.Heading(), 10), 0, 0.5f);
}

TEST(SmoothFollow, EasesTowardTheWantedHeightAtItsRate) {
  Rig r;
  r.AddPivot(0);
  r.follow->Follow(0.02f);
  r.pivot->transform().SetPosition({5, 11, 5});  // the pivot climbs 10 m
  r.follow->Follow(0.02f);
  // heightDamping 2 × 0.02 s: 4 % of the 10 m on the first step.
  EXPECT_NEAR(r.camera->transform().position().y, 6 + 0.4f, 1e-3f);
}

TEST(SmoothFollow, AWallBehindTheCarPullsTheCameraInFrontOfIt) {
  Rig r;
  r.follow->collisionRadius = 0.35f;
  r.AddPivot(0);
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().SetPosition({5, 3, -1});  // 6 m behind the pivot, across the view
  wall->AddComponent<BoxCollider>()->SetSize({20, 12, 0.5f});
  r.h.Frame();  // the collider joins the physics world
  r.follow->Follow(0.02f);
  const Vec3 camera = r.camera->transform().position();
  EXPECT_GT(camera.z, -0.75f);  // on the car's side of the wall
  EXPECT_LT(Distance(camera, r.pivot->transform().position()), 6.5f);
}

TEST(BasicCameraInput, SliderValuesInBothModes) {
  struct Case {
    float value;
    Vec2 orbit;        // cam_Option 1 (the default)
    float pivotYaw;    // cam_Option 2
  } cases[] = {
      {0.2f, {0, 0}, 10},     {0.05f, {0, 0}, 0},  {-0.05f, {0, 0}, 0},   {0.29f, {0, 0}, 14.5f},
      {-0.5f, {1, 0.5f}, -25}, {0.5f, {-1, 0.5f}, 25}, {-0.1f, {1, 0.9f}, -5}, {0.3f, {-1, 0.7f}, 15},
      {1, {-1, 0}, 50},       {-1, {1, 0}, -50},
  };
  for (const Case& c : cases) {
    const Vec2 orbit = BasicCameraInput::OrbitInput(c.value);
    EXPECT_NEAR(orbit.x, c.orbit.x, 1e-5f) << c.value;
    EXPECT_NEAR(orbit.y, c.orbit.y, 1e-5f) << c.value;
  }

  Rig r;
  r.AddPivot(0);
  r.follow->Follow(0.02f);
  flow::keys::cam_Option.Set(2);
  for (const Case& c : cases) {
    r.input->CameraControl(c.value);
    EXPECT_NEAR(DeltaAngle(0, r.pivot->transform().eulerAngles().y), c.pivotYaw, 1e-3f) << c.value;
  }
  EXPECT_FALSE(r.orbit->Enabled());  // follow mode never switches drivers

  flow::keys::cam_Option.Set(1);
  r.input->CameraControl(0.2f);  // dead zone: no input, no switch
  EXPECT_FALSE(r.orbit->Enabled());
  r.input->CameraControl(-0.5f);
  EXPECT_TRUE(r.orbit->Enabled());
  EXPECT_FALSE(r.follow->Enabled());
  r.input->SwitchCamera();
  EXPECT_FALSE(r.orbit->Enabled());
  EXPECT_TRUE(r.follow->Enabled());
}

TEST(OrbitalMovement, TheScaleSwellsAndShrinksAroundItsStart) {
  test::GameHarness h{test::HarnessOptions::Bare()};
  GameObject* marker = GameObject::Create("marker");
  auto* pulse = marker->AddComponent<OrbitalMovement>();
  pulse->delta = 0.01f;
  pulse->speed = 2 * kPi;  // one swell per second
  float low = 10, high = 0;
  for (int frame = 0; frame < 120; ++frame) {
    h.Frame();
    const float s = marker->transform().localScale().x;
    low = std::min(low, s), high = std::max(high, s);
    EXPECT_EQ(marker->transform().localScale().y, s);
  }
  // The per-frame changes add up: about ±delta / (2π / 60) around the start, never far off.
  EXPECT_GT(high, 1.05f);
  EXPECT_LT(low, 1.02f);
  EXPECT_NEAR(marker->transform().localScale().x, 1.0f, 0.2f);
}

// A tall screen widens the view until the road beside the car shows; a wide one keeps the
// camera's own angle.
TEST(ViewWidth, TallScreensWidenTheViewUpToItsLimit) {
  ViewWidth width;  // 60 degrees up the screen, at least 70 across, at most 110 up
  auto across = [](float vertical, float aspect) {
    return 2 * std::atan(std::tan(vertical * 0.5f * kDeg2Rad) * aspect) * kRad2Deg;
  };
  struct Case {
    const char* screen;
    float aspect;
  };
  const Case wide[] = {{"1280x720", 1280.0f / 720}, {"square", 1.25f}, {"no size yet", 0}};
  for (const Case& c : wide) EXPECT_FLOAT_EQ(width.VerticalFor(c.aspect), 60) << c.screen;
  const float tablet = width.VerticalFor(0.75f);
  EXPECT_GT(tablet, 60);
  EXPECT_NEAR(across(tablet, 0.75f), 70, 0.01f) << "just wide enough";
  EXPECT_FLOAT_EQ(width.VerticalFor(1080.0f / 2340), 110) << "a phone held upright opens to the limit";
}

}  // namespace
}  // namespace cc
