// Parts that come off or break, the stunt store, the gearbox, the camera and the helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleFixture.h"
#include "flow/Keys.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/DetachablePart.h"
#include "platform/vehicle/HoverWheel.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/OrbitCamera.h"
#include "platform/vehicle/ShatterPart.h"
#include "platform/vehicle/StuntDetector.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleUtility.h"

namespace cc {
namespace {

using test::Part;
using test::VehicleWorld;

// The hinge point is recorded in world space while the door is still on the car. Measuring the
// door's own anchor against it later shows how far the hinge let the door drift. The test then
// walks through the states in order: hanging, torn off, refitted.
TEST(Parts, LooseDoorHangsOnItsHingeAndTornDoorFliesFree) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Cruiser");
  w.Seconds(1);
  DetachablePart* door = Part(car, "DoorFL");
  ASSERT_NE(door, nullptr);
  const Vec3 hingeWorld = door->transform().TransformPoint(door->hingeAnchor);

  // The argument chooses how the door comes off: true leaves it hanging on a hinge tied to the
  // car's body, false leaves no hinge. In both cases the door is no longer a child of the car, so
  // only the hinge can hold it there.
  door->Detach(true);
  EXPECT_TRUE(door->detached);
  EXPECT_EQ(door->transform().parent(), nullptr);
  ASSERT_TRUE(door->hinge);
  EXPECT_EQ(door->hinge->connectedBody(), car->GetComponent<Rigidbody>());
  w.Seconds(2);
  EXPECT_LT(Distance(door->transform().TransformPoint(door->hingeAnchor), hingeWorld), 0.3f) << "hangs on";

  // A second loose detach changes nothing; a tear takes the hinge away.
  door->Detach(true);
  EXPECT_TRUE(door->hinge);
  door->Detach(false);
  EXPECT_FALSE(door->hinge);
  w.Seconds(2);
  EXPECT_LT(door->transform().position().y, 0.5f) << "fell to the ground";

  // Without an argument the part goes back to its initialPos under the car. Its Rigidbody
  // component stays on the object but is switched off, which is why the last check can still fetch
  // it.
  door->Reattach();
  EXPECT_FALSE(door->detached);
  EXPECT_EQ(door->transform().parent(), &car->transform());
  EXPECT_NEAR(Distance(door->transform().localPosition(), door->initialPos), 0, 1e-4f);
  EXPECT_FALSE(door->gameObject().GetComponent<Rigidbody>()->Enabled());
}

TEST(Parts, ReattachAtARecordedPositionAndDisplacedAnchorMovesTheHinge) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Cruiser");
  w.Seconds(1);
  DetachablePart* hood = Part(car, "Hood");
  ASSERT_NE(hood, nullptr);
  // The mounting position is recorded before the hood comes loose, because two steps of hanging on
  // the hinge may move it.
  const Vec3 built = hood->transform().localPosition();
  hood->Detach(true);
  ASSERT_TRUE(hood->hinge);
  hood->displacedAnchor = Vec3(0, 0, 0.1f);
  // The new displacement is read back from the hinge only after steps have run. The expected
  // anchor is the sum of both vectors, here hingeAnchor moved 0.1 along z.
  w.Steps(2);
  EXPECT_NEAR(Distance(hood->hinge->anchor(), hood->hingeAnchor + Vec3(0, 0, 0.1f)), 0, 1e-5f);
  // Refitting at a given position also clears displacedAnchor, so a later detach does not start
  // from the old displacement.
  hood->Reattach(built);
  EXPECT_NEAR(Distance(hood->transform().localPosition(), built), 0, 1e-5f);
  EXPECT_EQ(hood->displacedAnchor, Vec3(0));
}

TEST(Parts, GlassShattersIntoShardsAndIsRestored) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Cruiser");
  w.Steps(1);
  struct Case {
    const char* pane;
    bool cracks;  // has a broken look instead of vanishing
  };
  // One pane of each kind: the windscreen stays visible and swaps to brokenMat, while the side
  // window has its renderer switched off. Restore has to undo either change, so both the renderer
  // and the material are checked for each pane afterwards.
  for (const Case c : {Case{"Windscreen", true}, Case{"WindowLeft", false}}) {
    auto* pane = car->transform().FindDeep(c.pane)->gameObject().GetComponent<ShatterPart>();
    ASSERT_NE(pane, nullptr) << c.pane;
    Renderer* look = pane->renderer.Get();
    ASSERT_NE(look, nullptr);
    // The particle count is a running total, so only its growth across the call shows that shards
    // were emitted.
    const int64_t shardsBefore = pane->shards->totalEmitted();
    pane->Shatter();
    EXPECT_TRUE(pane->shattered);
    EXPECT_GT(pane->shards->totalEmitted(), shardsBefore);
    EXPECT_GT(pane->shatterSnd->VoiceCount(), 0);
    if (c.cracks) EXPECT_EQ(look->sharedMaterial(), pane->brokenMat);
    else EXPECT_FALSE(look->Enabled());
    pane->Shatter();  // already broken: nothing more
    pane->Restore();
    EXPECT_FALSE(pane->shattered);
    EXPECT_TRUE(look->Enabled());
    EXPECT_EQ(look->sharedMaterial(), pane->initialMat);
  }
}

TEST(Parts, StoreStuntsValuesAddsTotalsAndRaisesOnlyBests) {
  VehicleWorld w;
  w.Ground();
  auto* stunts = w.Car("Cruiser")->GetComponent<StuntDetector>();
  // A best of 100 is planted first, so that the first drift of 40 must leave it alone and the
  // second of 150 must replace it.
  flow::keys::SingleDrift.Set(100);
  stunts->driftScore = 40;
  stunts->driftDist = 12;
  stunts->jumpDist = 30;
  stunts->StoreStuntsValues();
  stunts->driftScore = 150;
  stunts->driftDist = 5;
  stunts->jumpDist = 0;
  stunts->StoreStuntsValues();
  // Totals add up over both calls: 40 + 150 = 190, 12 + 5 = 17 and 30 + 0 = 30. Bests keep the
  // larger value: 150 beats the planted 100, while the later 5 and 0 do not lower 12 and 30.
  EXPECT_FLOAT_EQ(flow::keys::TotalDrift.Get(), 190);
  EXPECT_FLOAT_EQ(flow::keys::DriftDistance.Get(), 17);
  EXPECT_FLOAT_EQ(flow::keys::JumpDistance.Get(), 30);
  EXPECT_FLOAT_EQ(flow::keys::SingleDrift.Get(), 150);
  EXPECT_FLOAT_EQ(flow::keys::SingleDriftDistance.Get(), 12);
  EXPECT_FLOAT_EQ(flow::keys::SingleJumpDistance.Get(), 30);
  stunts->storeValues = false;
  stunts->StoreStuntsValues();
  EXPECT_FLOAT_EQ(flow::keys::TotalDrift.Get(), 190);
}

TEST(Parts, StuntRecordCopyStartsWithoutProgress) {
  Stunt flip("Back Flip", {-1, 0, 0}, 0.8f, 150, 2, 300, 0.3f);
  // Progress is made non-zero so that the 0 in the copy can't come from simply copying the member.
  flip.progress = 120;
  const Stunt copy(flip);
  EXPECT_EQ(copy.name, "Back Flip");
  EXPECT_EQ(copy.multiplier, 2);
  EXPECT_EQ(copy.angleThreshold, 300);
  EXPECT_EQ(copy.progress, 0);
}

TEST(Parts, GearboxDisengagesWhileShiftingAndStaysInItsGears) {
  VehicleWorld w;
  w.Ground();
  auto* vc = w.Car("Cruiser")->GetComponent<VehicleController>();
  auto* box = dynamic_cast<GearboxTransmission*>(vc->transmission.Get());
  ASSERT_NE(box, nullptr);
  box->automatic = false;
  vc->brakeIsReverse = false;
  w.Steps(1);
  // Shifting up only starts the change. The box stays disengaged until shiftDelay has run out, and
  // the extra 0.05 s below keeps the check clear of that boundary.
  box->ShiftUp();
  EXPECT_TRUE(box->shifting);
  EXPECT_FALSE(box->Engaged());
  w.Seconds(box->shiftDelay + 0.05f);
  EXPECT_EQ(box->currentGear, 3);
  EXPECT_TRUE(box->Engaged());
  for (int i = 0; i < 20; ++i) {
    // An index far past the end must settle on the last gear. At the bottom of the list, index 1
    // is neutral and index 0 is reverse, with a negative ratio.
    box->SetGear(100);
    w.Seconds(0.3f);
  }
  EXPECT_EQ(box->currentGear, static_cast<int>(box->gears.size()) - 1);
  box->SetGear(1);
  w.Seconds(0.3f);
  EXPECT_FALSE(box->Engaged()) << "neutral";
  box->SetGear(0);
  w.Seconds(0.3f);
  EXPECT_LT(box->Ratio(), 0) << "reverse";
}

TEST(Parts, ContinuousTransmissionGoesNegativeForReverse) {
  VehicleWorld w;
  w.Ground();
  auto* vc = w.Car("Mule")->GetComponent<VehicleController>();
  auto* cvt = dynamic_cast<ContinuousTransmission*>(vc->transmission.Get());
  ASSERT_NE(cvt, nullptr);
  w.Seconds(1);
  // Holding the brake on the standing car makes it drive backwards, seen as a negative ratio and
  // negative local z velocity.
  vc->SetBrake(1);
  w.Seconds(1);
  EXPECT_TRUE(vc->reversing);
  EXPECT_LT(cvt->currentRatio, 0);
  EXPECT_LT(vc->localVelocity.z, -0.5f);
  vc->SetBrake(0);
  vc->SetAccel(1);
  // Two seconds must cover both stopping the backward roll and gaining forward speed.
  w.Seconds(2);
  EXPECT_GT(cvt->currentRatio, 0);
  EXPECT_GT(vc->localVelocity.z, 1);
}

TEST(Parts, TopmostParentSearchSkipsTheTargetAndFindsTheOuterBody) {
  VehicleWorld w;
  GameObject* outer = GameObject::Create("outer");
  outer->AddComponent<Rigidbody>()->SetKinematic(true);
  GameObject* inner = GameObject::Create("inner", &outer->transform());
  // Every level carries a Rigidbody, so returning the target's own body or the nearest parent's
  // would fail; only the outermost one is right.
  inner->AddComponent<Rigidbody>()->SetKinematic(true);
  GameObject* target = GameObject::Create("target", &inner->transform());
  target->AddComponent<Rigidbody>()->SetKinematic(true);
  EXPECT_EQ(VehicleUtility::GetTopmostParentComponent<Rigidbody>(target->transform()),
            outer->GetComponent<Rigidbody>());
  EXPECT_EQ(VehicleUtility::GetTopmostParentComponent<Rigidbody>(outer->transform()), nullptr)
      << "a root target is not examined itself";
}

TEST(Parts, HoverPadsHoldTheCarAboveTheGround) {
  VehicleWorld w;
  w.Ground();
  GameObject* hover = GameObject::Create("Hover");
  hover->transform().SetPosition(Vec3(0, 1.5f, 0));
  auto* rb = hover->AddComponent<Rigidbody>();
  rb->SetMass(800);
  hover->AddComponent<BoxCollider>()->SetSize(Vec3(1.6f, 0.4f, 3));
  auto* vc = hover->AddComponent<VehicleController>();
  for (float x : {-0.7f, 0.7f})
    for (float z : {-1.2f, 1.2f}) {
      GameObject* pad = GameObject::Create("Pad", &hover->transform());
      pad->transform().SetLocalPosition(Vec3(x, -0.2f, z));
      auto* h = pad->AddComponent<HoverWheel>();
      // Each pad's share of the weight is 800 × 9.81 / 4 = 1962 N. Dividing by 0.2 gives 9810, so
      // a pad carries its share at a fifth of hoverForce.
      h->hoverForce = 800 * 9.81f / 4 / 0.2f;
      h->hoverDamping = 800;
      vc->hoverWheels.emplace_back(h);
    }
  w.Seconds(4);
  EXPECT_EQ(vc->groundedWheels, 4);
  // The pads and the underside of the 0.4 high box both lie 0.2 below the object's origin, so this
  // is the clearance under a level car.
  const float gap = hover->transform().position().y - 0.2f;
  EXPECT_GT(gap, 0.25f) << "floats";
  EXPECT_LT(gap, 0.65f);
  HoverWheel* pad = vc->hoverWheels[0].Get();
  pad->Detach();
  EXPECT_EQ(pad->transform().parent(), nullptr);
  pad->Reattach();
  EXPECT_EQ(pad->transform().parent(), &hover->transform());
}

TEST(Parts, OrbitCameraSwingsWithLookInputAndDragAndComesBackBehind) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Cruiser");
  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* orbit = cameraObject->AddComponent<OrbitCamera>();
  w.Seconds(0.5f);
  // The offset is taken relative to the car, so any movement of the car itself does not count.
  const Vec3 behind = cameraObject->transform().position() - car->transform().position();
  EXPECT_LT(behind.z, -3) << "starts behind the car";
  orbit->SetInput(1, 0);
  w.Seconds(0.5f);
  EXPECT_GT(orbit->yawOffset(), 40);
  // The look input holds its value until it is set again, so it is zeroed here to let the camera
  // return.
  orbit->SetInput(0, 0);
  orbit->OnDrag(Vec2(0, -100));
  EXPECT_GT(orbit->pitchAngle(), orbit->defaultPitch);
  // The wait covers the idle delay plus 3 s for the swing back, after which the yaw needs only to
  // be within 5 of zero.
  w.Seconds(orbit->returnDelay + 3);
  EXPECT_NEAR(orbit->yawOffset(), 0, 5);
  const Vec3 back = cameraObject->transform().position() - car->transform().position();
  EXPECT_LT(back.z, -3);
}

}  // namespace
}  // namespace cc
