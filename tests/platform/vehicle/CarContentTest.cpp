// What every car template carries: the parts the damage model and the game's car
// components expect, dense panels, and clearly different driving figures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "VehicleFixture.h"
#include "content/cars/CarLights.h"
#include "flow/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DetachablePart.h"
#include "platform/vehicle/DrivingAssist.h"
#include "platform/vehicle/FlipControl.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/ShatterPart.h"
#include "platform/vehicle/SteeringPresetSwitch.h"
#include "platform/vehicle/StuntDetector.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleKeyboardInput.h"
#include "platform/vehicle/Wheel.h"

namespace cc {
namespace {

// Builds cars and inspects the result: first the parts and figures of the entries in the car
// table, then the police car and its wreck twin. Build hooks receive a car's part lists, so they
// are added before the cars are created; the finished object is then searched by component and by
// child name. The hooks capture locals by reference, which is why the tests that add them clear
// them at the end, before those locals go out of scope. The last two tests also run physics, on
// ground they add first.
TEST(CarContent, EveryPlayerCarCarriesItsPartsAndDensePanels) {
  test::VehicleWorld w;
  int hooked = 0;
  content::AddCarBuildHook([&](content::CarParts& parts) {
    // Counted before the checks, because a failed ASSERT in here returns from the lambda alone and
    // would otherwise skip the count.
    ++hooked;
    const std::string name = parts.root->name;
    // Totals the vertices of the whole car: each panel has to beat the 24 of a plain box (6 faces
    // with 4 corners each), and together they must exceed 3000.
    int vertices = 0;
    for (MeshFilter* f : parts.deformMeshes) {
      // A box that is not subdivided has 24 vertices: every panel must be finer.
      EXPECT_GT(f->sharedMesh()->vertexCount(), 24) << name << " " << f->gameObject().name;
      vertices += f->sharedMesh()->vertexCount();
    }
    EXPECT_GT(vertices, 3000) << name;
    EXPECT_EQ(parts.deformColliders.size(), 8u) << name << ": six lower-body pieces and two cabin pieces";
    EXPECT_GE(parts.displaceParts.size(), 10u) << name << ": panels and suspensions";
    EXPECT_EQ(parts.damageParts.size(), 2u) << name << ": motor and transmission";
    for (GameObject* sound : {parts.tirescreech, parts.wheelsnd, parts.crashsnd, parts.boostsnd,
                              parts.glassbreaksnd, parts.engine}) {
      ASSERT_NE(sound, nullptr) << name;
      EXPECT_NE(sound->GetComponent<AudioSource>(), nullptr) << name << " " << sound->name;
    }
  });
  // Creating each car runs the hook above, so its checks on the part lists come before the checks
  // on the finished object below.
  for (const content::CarSpec& entry : content::kCarTable) {
    GameObject* car = w.Car(entry.name);
    ASSERT_NE(car, nullptr) << entry.name;
    EXPECT_EQ(car->tag, flow::tags::kCar);
    auto* vc = car->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    // Fatal on a wrong count, while the wheel check that follows reports each corner without
    // stopping the test.
    ASSERT_EQ(vc->suspensions.size(), 4u) << entry.name;
    for (const Ref<Suspension>& s : vc->suspensions) EXPECT_TRUE(s->wheel) << entry.name;
    EXPECT_EQ(vc->wheels.size(), 4u);
    EXPECT_TRUE(vc->motor);
    EXPECT_TRUE(vc->transmission);
    EXPECT_EQ(vc->crashClips.size(), 4u);
    EXPECT_TRUE(vc->crashSnd && vc->sparks);
    // The components have different types; listing them as Component pointers lets one loop test
    // them all for null.
    for (Component* c : std::initializer_list<Component*>{
             car->GetComponent<DrivingAssist>(), car->GetComponent<FlipControl>(), car->GetComponent<StuntDetector>(),
             car->GetComponent<SteeringPresetSwitch>(), car->GetComponent<VehicleKeyboardInput>()})
      EXPECT_NE(c, nullptr) << entry.name;
    Transform* pivot = car->transform().FindDeep("CameraPivot");
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->gameObject().tag, flow::tags::kCameraPivot);
    // These names are looked up in the built hierarchy, so renaming a panel in the car builder
    // must be matched here.
    for (const char* panel : {"DoorFL", "DoorFR", "Hood", "Trunk", "FrontBumper", "RearBumper"}) {
      Transform* t = car->transform().FindDeep(panel);
      ASSERT_NE(t, nullptr) << entry.name << " " << panel;
      auto* part = t->gameObject().GetComponent<DetachablePart>();
      ASSERT_NE(part, nullptr) << entry.name << " " << panel;
      EXPECT_TRUE(part->canHinge);
      // The loose threshold has to come first: with a rising force, equal or swapped values would
      // leave no range in which the panel is loose but still attached.
      EXPECT_LT(part->looseForce, part->breakForce);
    }
    int panes = 0;
    for (ShatterPart* pane : car->GetComponentsInChildren<ShatterPart>(true)) {
      ++panes;
      EXPECT_TRUE(pane->renderer && pane->seamKeeper && pane->shards) << entry.name;
    }
    EXPECT_GE(panes, 4) << entry.name;
  }
  // One hook call per table entry; a car built twice, or one that bypasses the hook, would change
  // the count.
  EXPECT_EQ(hooked, content::kCarCount);
  content::ClearVehicleBuildHooks();
}

TEST(CarContent, CarsDifferClearlyInMassPowerGripAndBoost) {
  // A set drops duplicates, so its size equals the table's only if no two cars share a value. Two
  // cars of 1200 mass, for example, would leave the mass set one short.
  std::set<float> mass, power, grip, boost;
  for (const content::CarSpec& entry : content::kCarTable) {
    mass.insert(entry.mass);
    // Torque per unit of mass, not raw torque: a heavier car with more torque can still come out
    // equal to a light one, and that counts as a clash.
    power.insert(entry.maxTorque / entry.mass);
    grip.insert(entry.grip);
    boost.insert(entry.maxBoost);
    EXPECT_NE(content::FindCar(entry.name), nullptr);
    EXPECT_TRUE(std::string(entry.currency) == "Coin" || std::string(entry.currency) == "Gem");
  }
  EXPECT_EQ(mass.size(), content::kCarTable.size());
  EXPECT_EQ(power.size(), content::kCarTable.size());
  EXPECT_EQ(grip.size(), content::kCarTable.size());
  EXPECT_EQ(boost.size(), content::kCarTable.size());
  // An unknown name must give null, not a default car.
  EXPECT_EQ(content::FindCar("NoSuchCar"), nullptr);
}

TEST(CarContent, PoliceCarAndItsWreckTwin) {
  test::VehicleWorld w;
  int wrecks = 0;
  content::AddPoliceCarBuildHook([&](content::PoliceCarParts& parts) {
    // The hook runs for both prefabs but only the wreck adds to the sum, so the final count of 1
    // also proves that the ordinary car is not flagged as a wreck.
    wrecks += parts.wreck ? 1 : 0;
    EXPECT_GE(parts.destrubableObjects.size(), 7u);
    EXPECT_NE(parts.sparks, nullptr);
  });
  for (const char* prefab : {content::kPoliceCarPrefab, content::kPoliceCarWreckPrefab}) {
    GameObject* car = Resources::Instantiate(prefab, Vec3(0, 0.6f, 0), kQuatIdentity);
    ASSERT_NE(car, nullptr) << prefab;
    auto* controller = car->GetComponent<CarController>();
    ASSERT_NE(controller, nullptr);
    // Collider and mesh arrays are checked by the same index, four wheels in each.
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(controller->wheelColliders[i]) << prefab;
      EXPECT_TRUE(controller->wheelMeshes[i]) << prefab;
    }
    Transform* bar = car->transform().FindDeep("LightBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->gameObject().GetComponent<content::LightBar>(), nullptr);
    EXPECT_NE(car->transform().FindDeep("Siren"), nullptr);
  }
  EXPECT_EQ(wrecks, 1);
  content::ClearVehicleBuildHooks();
}

TEST(CarContent, PoliceCarAndItsWreckTwinRideClearOfTheRoad) {
  // At rest the springs hold the body well above the road on travel to spare: a body that
  // sits on its bump stops scrapes the ground and bottoms out on every kerb.
  test::VehicleWorld w;
  w.Ground();
  // Ten units apart on x, so the two cars settle without touching each other.
  GameObject* cars[2] = {Resources::Instantiate(content::kPoliceCarPrefab, Vec3(-5, 0.6f, 0), kQuatIdentity),
                         Resources::Instantiate(content::kPoliceCarWreckPrefab, Vec3(5, 0.6f, 0), kQuatIdentity)};
  // The heights mean something only at rest, so the drop from 0.6 gets three seconds to die down.
  w.Seconds(3);
  float heights[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(cars[i], nullptr);
    // The root sits at the body's floor.
    heights[i] = cars[i]->transform().position().y;
    // The band has two sides: below 0.15 the springs have given way, above 0.3 the body stands too
    // high or has not settled.
    EXPECT_GT(heights[i], 0.15f) << cars[i]->name;
    EXPECT_LT(heights[i], 0.3f) << cars[i]->name;
    auto* controller = cars[i]->GetComponent<CarController>();
    ASSERT_NE(controller, nullptr);
    for (size_t k = 0; k < 4; ++k) {
      WheelCollider* wheel = controller->wheelColliders[k].Get();
      ASSERT_NE(wheel, nullptr);
      // The height alone could come from a body resting on something else; ground contact at all
      // four wheels shows that the wheels carry it.
      EXPECT_TRUE(wheel->isGrounded()) << cars[i]->name << " wheel " << k;
    }
  }
  EXPECT_NEAR(heights[0], heights[1], 0.01f) << "the wreck twin rides as the car it stands in for";
}

TEST(CarContent, WreckPieceLetGoByTheWreckFallsAsItsOwnBody) {
  test::VehicleWorld w;
  w.Ground();
  GameObject* wreck = Resources::Instantiate(content::kPoliceCarWreckPrefab, Vec3(0, 0.6f, 0), kQuatIdentity);
  w.Seconds(0.5f);
  Transform* hood = wreck->transform().FindDeep("Hood");
  ASSERT_NE(hood, nullptr);
  // World height, taken before the piece is let go, is the reference for the fall.
  const float height = hood->position().y;
  // Unparenting is the sole trigger here: the test adds no Rigidbody itself, yet expects one on
  // the hood afterwards.
  hood->SetParent(nullptr, true);
  w.Seconds(1.5f);
  EXPECT_NE(hood->gameObject().GetComponent<Rigidbody>(), nullptr);
  EXPECT_LT(hood->position().y, height - 0.3f) << "fell off";
}

}  // namespace
}  // namespace cc
