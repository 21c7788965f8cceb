// Lamp units on the cars: every head and tail lamp gets one housing round its lenses, the
// lenses keep the lamps' own materials (so the brake lamps still glow brighter while the car
// brakes), fitting twice adds nothing, and the damage model's denting meshes stay as they
// were. The scenery test scene parks a player car; a police car is dropped in beside it.
#include <gtest/gtest.h>

#include <string>

#include "content/cars/CarLights.h"
#include "content/cars/VehicleContent.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameHarness.h"
#include "vehicle/VehicleDamage.h"

namespace cc {
namespace {

bool IsLamp(const GameObject& go) { return go.name == content::kHeadLamp || go.name == content::kTailLamp; }

std::vector<GameObject*> Housings(GameObject& lamp) {
  std::vector<GameObject*> out;
  for (int i = 0; i < lamp.transform().childCount(); ++i) {
    GameObject& child = lamp.transform().GetChild(i)->gameObject();
    if (child.name == content::kLampHousing) out.push_back(&child);
  }
  return out;
}

int LampParts(GameObject& car) {
  int parts = 0;
  for (MeshFilter* f : car.GetComponentsInChildren<MeshFilter>(true))
    if (IsLamp(f->gameObject()) || f->gameObject().name == content::kLampHousing) ++parts;
  return parts;
}

TEST(CarLights, CarsGetLampUnitsThatKeepTheirGlowAndLeaveTheDentsAlone) {
  test::HarnessOptions o;
  o.startScene = flow::kSceneryTestScene;
  test::GameHarness h(o);
  h.Frames(3);
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  ASSERT_NE(car, nullptr);
  GameObject* police = Resources::Instantiate(content::kPoliceCarPrefab, Vec3(30, 0.6f, -20), kQuatIdentity);
  ASSERT_NE(police, nullptr);
  h.Frames(2);

  for (GameObject* c : {car, police}) {
    SCOPED_TRACE(c->name);
    int heads = 0, tails = 0;
    for (MeshFilter* f : c->GetComponentsInChildren<MeshFilter>(true)) {
      GameObject& lamp = f->gameObject();
      if (!IsLamp(lamp)) continue;
      const bool head = lamp.name == content::kHeadLamp;
      ++(head ? heads : tails);
      const std::vector<GameObject*> housings = Housings(lamp);
      ASSERT_EQ(housings.size(), 1u);
      const Mesh& lens = *f->sharedMesh();
      const Mesh& housing = *housings[0]->GetComponent<MeshFilter>()->sharedMesh();
      std::string problem;
      EXPECT_TRUE(lens.Validate(&problem)) << problem;
      EXPECT_TRUE(housing.Validate(&problem)) << problem;
      // Shaped units, not strips: the lenses are several shapes and the housing stands
      // round them, out of the body's face.
      EXPECT_GT(lens.triangleCount(), 20);
      EXPECT_GT(housing.triangleCount(), 60);
      EXPECT_GE(housing.bounds.size().x, lens.bounds.size().x);
      EXPECT_GE(housing.bounds.size().y, lens.bounds.size().y);
      const float out = head ? housing.bounds.max().z : -housing.bounds.min().z;
      EXPECT_GT(out, 0.0f);
      EXPECT_EQ(lamp.GetComponent<MeshRenderer>()->sharedMaterial()->shader, ShaderKind::Emissive);
    }
    EXPECT_EQ(heads, 2);
    EXPECT_EQ(tails, 2);

    const int parts = LampParts(*c);
    content::FitLampUnits(*c);
    EXPECT_EQ(LampParts(*c), parts) << "fitting twice adds nothing";
    if (auto* damage = c->GetComponent<VehicleDamage>())
      for (const Ref<MeshFilter>& dented : damage->deformMeshes)
        if (MeshFilter* f = dented.Get()) {
          EXPECT_FALSE(IsLamp(f->gameObject()) || f->gameObject().name == content::kLampHousing);
        }
  }

  // The brake lamps: the tail lenses draw with the lights' material, which glows while braking.
  auto* lights = car->GetComponent<content::CarLights>();
  ASSERT_TRUE(lights && lights->tailLamps);
  for (MeshFilter* f : car->GetComponentsInChildren<MeshFilter>(true))
    if (f->gameObject().name == content::kTailLamp) {
      EXPECT_EQ(f->gameObject().GetComponent<MeshRenderer>()->sharedMaterial(), lights->tailLamps);
    }
  auto* vc = car->GetComponent<VehicleController>();
  ASSERT_NE(vc, nullptr);
  // Rolling forward, so the brake pedal brakes rather than backs the car up.
  vc->SetAccel(1);
  h.Seconds(1);
  vc->SetAccel(0);
  vc->SetBrake(1);
  h.Frames(3);
  EXPECT_GT(lights->tailLamps->GetColor("_EmissionColor").r, 0.9f);
  vc->SetBrake(0);
  h.Frames(3);
  EXPECT_LT(lights->tailLamps->GetColor("_EmissionColor").r, 0.5f);

  // The reversing lamps: one material for both, dim going forwards, lit while backing up
  // under the brake pedal, dim again once the car drives forwards.
  ASSERT_TRUE(lights->reversingLamps);
  int reversingLamps = 0;
  for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>(true))
    if (r->gameObject().name == content::kReversingLamp) {
      ++reversingLamps;
      EXPECT_EQ(r->sharedMaterial(), lights->reversingLamps);
      EXPECT_NE(r->sharedMaterial(), lights->tailLamps);
    }
  EXPECT_EQ(reversingLamps, 2);
  EXPECT_LT(lights->reversingLamps->GetColor("_EmissionColor").r, 0.3f);
  vc->SetBrake(1);
  h.Seconds(3);  // stops, then backs up
  ASSERT_TRUE(vc->reversing);
  EXPECT_GT(lights->reversingLamps->GetColor("_EmissionColor").r, 0.9f);
  vc->SetBrake(0);
  vc->SetAccel(1);
  h.Seconds(2);
  EXPECT_FALSE(vc->reversing);
  EXPECT_LT(lights->reversingLamps->GetColor("_EmissionColor").r, 0.3f);
}

}  // namespace
}  // namespace cc
