// The repair, flip and reset tools: a car on its roof, a damaged car flipped, a car off
// the map, the input buttons and the tools as the HUD reaches them.
#include <gtest/gtest.h>

#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "platform/input/ScriptedInput.h"
#include "platform/vehicle/VehicleFixture.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/VehicleDebug.h"

namespace cc {
namespace {

using test::VehicleWorld;

// Parks a car away from the origin and facing diagonally, so a tool that put it back at the origin
// or at the default heading would be caught. Tests dent and roll it with the helpers before using
// a tool.
struct ToolRig {
  VehicleWorld w;
  GameObject* car = nullptr;
  VehicleDebug* tools = nullptr;
  VehicleDamage* damage = nullptr;
  ToolRig() {
    w.Ground();
    car = w.Car("Cruiser", Vec3(3, 0.6f, 4), Normalized(Vec3(1, 0, 1)));
    tools = car->GetComponent<VehicleDebug>();
    damage = car->GetComponent<VehicleDamage>();
    w.Seconds(1);
  }
  // Rolls the car onto its roof where it stands and lets it settle.
  void RollOver() {
    Transform& t = car->transform();
    // The half turn is multiplied on the right, so it is about the car's own long axis and keeps
    // the heading. The lift of 1.5 m gives the roof room above the ground before it drops.
    t.SetPositionAndRotation(t.position() + Vec3(0, 1.5f, 0), t.rotation() * AngleAxis(180, kVecForward));
    w.Seconds(2);
  }
  void Dent() {
    damage->ApplyDamage(car->transform().TransformPoint(Vec3(0.3f, 0.4f, 2.2f)), -car->transform().forward() * 30.0f);
    // Forty steps let the deformation finish, so vertices are not still changing when a test
    // counts them.
    w.Steps(40);
  }
  int Moved() const {
    int n = 0;
    for (const vehicle::meshVerts& m : damage->meshVertices)
      for (size_t i = 0; i < m.verts.size(); ++i) n += m.verts[i] != m.initialVerts[i];
    return n;
  }
  // The heading with its vertical part removed. It stays comparable between a car on its roof and
  // the same car upright, where the full rotation would not.
  Vec3 Flat() const { return Normalized(ProjectOnPlane(car->transform().forward(), kVecUp)); }
};

TEST(VehicleDebug, RepairOnTheRoofSetsTheCarUprightHigherAtRestUndamaged) {
  ToolRig r;
  r.Dent();
  r.RollOver();
  ASSERT_LT(Dot(r.car->transform().up(), kVecUp), -0.5f) << "on its roof";
  ASSERT_GT(r.Moved(), 0);
  // Height, heading and repair count are taken after the car has settled on its roof, as the
  // expected pose is relative to them: a metre higher, same heading within about 2.6 degrees, one
  // repair more.
  const Vec3 before = r.car->transform().position();
  const Vec3 flat = r.Flat();
  const float repaired = flow::keys::CarRepaired.Get();
  r.tools->RepairCar();
  r.w.Steps(1);
  const Transform& t = r.car->transform();
  EXPECT_NEAR(Dot(t.up(), kVecUp), 1, 1e-4f);
  EXPECT_NEAR(t.position().y, before.y + 1, 0.1f) << "(the mended roof lifts it a little more)";
  EXPECT_GT(Dot(r.Flat(), flat), 0.999f) << "faces the same way";
  EXPECT_EQ(r.Moved(), 0);
  EXPECT_FLOAT_EQ(flow::keys::CarRepaired.Get(), repaired + 1);
  r.w.Seconds(2);
  EXPECT_GT(Dot(r.car->transform().up(), kVecUp), 0.95f) << "lands on its wheels";
}

TEST(VehicleDebug, FlipKeepsTheDamageAndTheCount) {
  ToolRig r;
  r.Dent();
  r.RollOver();
  const int moved = r.Moved();
  ASSERT_GT(moved, 0);
  const float repaired = flow::keys::CarRepaired.Get();
  r.tools->FlipVehicle();
  r.w.Steps(1);
  EXPECT_NEAR(Dot(r.car->transform().up(), kVecUp), 1, 1e-4f);
  // The count of moved vertices has to match exactly: flipping rights the car as repair does, but
  // leaves the dents and the repair counter alone.
  EXPECT_EQ(r.Moved(), moved);
  EXPECT_FLOAT_EQ(flow::keys::CarRepaired.Get(), repaired);
}

TEST(VehicleDebug, FallingBelowTheLimitResetsToTheSpawnPointWithinAStep) {
  ToolRig r;
  r.tools->spawnPos = Vec3(20, 1, 30);
  // spawnRot holds a direction to face, not angles: the car's forward axis is later expected to
  // equal (−1, 0, 0).
  r.tools->spawnRot = Vec3(-1, 0, 0);
  r.Dent();
  // Puts the car at y = −10.5, under the limit, and far from the spawn point in x and z, so
  // reaching the spawn point cannot be a matter of height alone.
  r.car->transform().SetPosition(Vec3(200, -10.5f, 200));
  r.w.Steps(1);  // the frame that sees it below the limit
  r.w.Steps(1);  // one physics step later it stands at the spawn point
  const Transform& t = r.car->transform();
  EXPECT_LT(Distance(t.position(), r.tools->spawnPos), 0.1f);
  EXPECT_NEAR(Dot(t.forward(), Vec3(-1, 0, 0)), 1, 1e-3f);
  EXPECT_EQ(r.Moved(), 0) << "repaired";
}

TEST(VehicleDebug, InputButtonsReachTheToolsUnlessSwitchedOffAndTheHudAlwaysDoes) {
  ToolRig r;
  r.RollOver();
  r.tools->SetEnabled(false);
  ScriptedInput::PressButton(VehicleDebug::kResetRotationButton);
  r.w.Steps(3);
  EXPECT_LT(Dot(r.car->transform().up(), kVecUp), -0.5f) << "switched off: the button does nothing";
  flow::CarTools* hud = flow::Access<flow::CarTools>::Get();
  ASSERT_NE(hud, nullptr);
  // The access point still reaches the tools of the given car though the component is switched
  // off; disabling stops the button checks, not the tool calls.
  hud->Flip(*r.car);
  r.w.Steps(2);
  EXPECT_GT(Dot(r.car->transform().up(), kVecUp), 0.99f);

  r.RollOver();
  // Switching the checks on through the HUD must undo the SetEnabled(false) above, as the same
  // button press is now expected to right the car.
  hud->SetChecksEnabled(*r.car, true);
  ScriptedInput::PressButton(VehicleDebug::kResetRotationButton);
  r.w.Steps(3);
  EXPECT_GT(Dot(r.car->transform().up(), kVecUp), 0.99f) << "R repairs and rights the car";
}

}  // namespace
}  // namespace cc
