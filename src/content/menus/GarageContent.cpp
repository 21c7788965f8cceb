/*
 * Supplies the garage with bumper prefabs, painted upgrade data and display cars. Registration
 * adds a build hook that sends a garage car through GarageUpgradeData for the sake of its side
 * effect on the paint material. BuildDisplayCar starts from a complete player car, switches off
 * what would move it or make noise, then attaches the same upgrade data and a parent for the front
 * bumper. RegisterGarageContent has to run before the bumper prefabs are asked for by name.
 */
#include "content/menus/GarageContent.h"

#include "content/cars/CarBody.h"
#include "content/cars/ExtraCars.h"
#include "content/cars/VehicleContent.h"
#include "flow/Tags.h"
#include "garage/CarUpgradeData.h"
#include "garage/SetUpgradeData.h"
#include "garage/UpgradeLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKeyboardInput.h"

namespace content::menu {

using namespace cc;

namespace {

// Bumpers are one metre wide; the car's data scales them to its width.
GameObject* Bumper(const char* name, int kind) {
  // The parts are children of an empty root, so scaling the root to a car's width scales the whole
  // bumper.
  GameObject* root = GameObject::Create(name);
  auto black = MakeMaterial(Color(0.08f, 0.08f, 0.09f), 0.35f);
  auto chrome = MakeMaterial(Color(0.82f, 0.84f, 0.88f), 0.9f, 0.7f);
  auto add = [&](const char* part, Vec3 size, Vec3 at, const std::shared_ptr<Material>& m) {
    GameObject* go = GameObject::Create(part, &root->transform());
    go->transform().SetLocalPosition(at);
    go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
    go->AddComponent<MeshRenderer>(m);
  };
  switch (kind) {
    case 0:  // a plain rubber bar
      add("Bar", {1, 0.16f, 0.12f}, {0, 0, 0}, black);
      break;
    case 1:  // a tubular bull bar with uprights
      add("Lower", {1, 0.07f, 0.07f}, {0, -0.05f, 0}, chrome);
      add("Upper", {0.7f, 0.07f, 0.07f}, {0, 0.3f, 0}, chrome);
      // The uprights span y from -0.09 to 0.33, which carries them across both tubes, centred at
      // -0.05 and 0.3.
      for (float x : {-0.3f, 0.3f}) add("Upright", {0.07f, 0.42f, 0.07f}, {x, 0.12f, 0}, chrome);
      add("Plate", {0.5f, 0.1f, 0.03f}, {0, 0.12f, 0.02f}, black);
      break;
    default:  // a low racing splitter with side fins
      add("Blade", {1, 0.03f, 0.28f}, {0, 0, 0.06f}, black);
      // At 0.48 from the middle and 0.03 thick, a fin ends at 0.495, just inside the blade's half
      // width of 0.5.
      for (float x : {-0.48f, 0.48f}) add("Fin", {0.03f, 0.12f, 0.22f}, {x, 0.05f, 0.04f}, black);
      break;
  }
  return root;
}

void ApplyStoredPaint(CarParts& parts) {
  const int index = GarageIndexOf(parts.entry->name);
  // A negative index means the car is not one of the garage's, so its paint is left as built.
  if (index < 0) return;
  GarageUpgradeData(index);  // applies the stored colour to the shared paint
}

}  // namespace

void RegisterGarageContent() {
  static bool registered = false;
  Resources::RegisterPrefab("Bumpers/Bar", [] { return Bumper("Bumper Bar", 0); });
  Resources::RegisterPrefab("Bumpers/BullBar", [] { return Bumper("Bumper BullBar", 1); });
  Resources::RegisterPrefab("Bumpers/Splitter", [] { return Bumper("Bumper Splitter", 2); });
  // The prefabs are registered again on every call; only the hook is guarded, since adding it
  // twice would repeat the paint work for each car.
  if (registered) return;
  registered = true;
  AddCarBuildHook(ApplyStoredPaint);
}

// Returns null for an index out of range or a car without upgrade data, so callers must check
// before using the result.
std::shared_ptr<CarUpgradeData> GarageUpgradeData(int index) {
  if (index < 0 || index >= kGarageCarCount) return nullptr;
  const CarSpec& car = GarageCars()[static_cast<size_t>(index)];
  std::shared_ptr<CarUpgradeData> data = LoadCarUpgradeData(car.name);
  if (!data) return nullptr;
  data->carIndex = index;
  // The material has to be filled in before the stored colour is applied, because SetColor below
  // writes to it. A material already in the data is kept.
  if (!data->bodyMaterial) data->bodyMaterial = CarPaint(car);
  // With no stored colour, both the colour list and the material stay as they were loaded.
  if (std::optional<Color> stored = StoredCarColor(index)) {
    data->bodyColors[1] = *stored;
    data->bodyMaterial->SetColor(data->PaintProperty(), *stored);
  }
  return data;
}

// `index` must be a valid garage index: it picks the car here without the range check that
// GarageUpgradeData makes.
GameObject* BuildDisplayCar(int index, Transform* parent) {
  const CarSpec& car = GarageCars()[static_cast<size_t>(index)];
  GameObject* model = BuildPlayerCar(car);
  model->tag = flow::tags::kUntagged;  // a stage model, not the player's car
  model->transform().SetParent(parent, false);
  model->transform().SetLocalPosition(Vec3(0, car.wheelRadius + 0.02f, 0));
  if (auto* body = model->GetComponent<Rigidbody>()) {
    body->SetKinematic(true);
    body->SetUseGravity(false);
  }
  if (auto* vc = model->GetComponent<VehicleController>()) vc->SetEnabled(false);
  if (auto* keys = model->GetComponent<VehicleKeyboardInput>()) keys->SetEnabled(false);
  // Passing true takes in sources on inactive children too. Clearing playOnAwake prevents a later
  // start, and Stop ends a sound already playing.
  for (AudioSource* source : model->GetComponentsInChildren<AudioSource>(true)) {
    source->playOnAwake = false;
    source->Stop();
  }
  auto* loader = model->AddComponent<UpgradeLoader>();
  loader->upgradeData = GarageUpgradeData(index);
  GameObject* bumpers = GameObject::Create("FrontBumpers", &model->transform());
  auto* tool = model->AddComponent<SetUpgradeData>();
  // The bumper parent is set, and the loader above already holds its data, before GeTUpgradeData
  // is called.
  tool->frontBumpersparent = bumpers;
  tool->GeTUpgradeData();
  return model;
}

}  // namespace content::menu
