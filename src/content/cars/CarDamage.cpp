// The damage side of every car template: the damage model, hit points, repair tools and
// stripper on the player's cars; the ram wreck swap on the police car and the damage model
// on its wreck twin; and the wreck effect "DestoryVehicle" (smoke, fire, scorched paint).
#include "content/cars/CarBody.h"
#include "content/cars/CarHooks.h"
#include "content/cars/VehicleContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "vehicle/CarDestroy.h"
#include "vehicle/DestructibleCarComponents.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/VehicleDebug.h"
#include "vehicle/VehicleHealth.h"

namespace content {

using namespace cc;

namespace {

// Height above the car's underside below which a contact counts as a ground scrape: the
// lowest few centimetres of the body (the nose and tail edges sit higher, see the hull).
constexpr float kScrapeHeight = 0.06f;

void ListDamage(VehicleDamage& damage, const std::vector<MeshFilter*>& meshes,
                const std::vector<MeshCollider*>& colliders, const std::vector<Transform*>& displace) {
  for (MeshFilter* m : meshes) damage.deformMeshes.emplace_back(m);
  for (MeshCollider* c : colliders) damage.deformColliders.emplace_back(c);
  for (Transform* t : displace) damage.displaceParts.emplace_back(t);
}

// Put on a car by the wreck effect: the car's paint and trim turn to scorched black.
class ScorchCar : public Component {
 public:
  std::shared_ptr<Material> scorched;
  void Start() override {
    Transform* car = transform().parent();
    if (!car || !scorched) return;
    for (Renderer* r : car->gameObject().GetComponentsInChildren<Renderer>(true)) {
      const std::shared_ptr<Material>& m = r->sharedMaterial();
      if (m && m->shader == ShaderKind::Lit) r->SetSharedMaterial(scorched);
    }
  }
};

GameObject* BuildWreckEffect() {
  GameObject* root = GameObject::Create(VehicleHealth::kWreckEffect);
  ParticleSettings smoke = ParticleSystem::Smoke();
  smoke.looping = true;
  smoke.playOnAwake = true;
  smoke.duration = 1;
  smoke.bursts.clear();
  smoke.rateOverTime = 14;
  smoke.startColor = Color(0.12f, 0.12f, 0.12f, 0.7f);
  smoke.endColor = Color(0.35f, 0.35f, 0.35f, 0);
  smoke.speedMin = 1.0f, smoke.speedMax = 2.2f;
  smoke.coneAngle = 20;
  smoke.gravityModifier = -0.08f;
  smoke.maxParticles = 120;
  GameObject* smokeObject = GameObject::Create("Smoke", &root->transform());
  smokeObject->transform().SetLocalPosition(Vec3(0, 0.9f, 0.8f));
  smokeObject->transform().SetLocalRotation(LookRotation(kVecUp, kVecBack));
  smokeObject->AddComponent<ParticleSystem>(smoke);

  ParticleSettings fire = ParticleSystem::Smoke();
  fire.looping = true;
  fire.playOnAwake = true;
  fire.duration = 1;
  fire.bursts.clear();
  fire.rateOverTime = 30;
  fire.lifetimeMin = 0.35f, fire.lifetimeMax = 0.7f;
  fire.sizeMin = 0.35f, fire.sizeMax = 0.6f;
  fire.endSizeFactor = 0.4f;
  fire.startColor = Color(1.0f, 0.75f, 0.2f, 0.95f);
  fire.endColor = Color(0.9f, 0.2f, 0.05f, 0);
  fire.speedMin = 0.8f, fire.speedMax = 1.8f;
  fire.coneAngle = 15;
  fire.radius = 0.35f;
  fire.gravityModifier = -0.1f;
  fire.maxParticles = 80;
  GameObject* fireObject = GameObject::Create("Fire", &root->transform());
  fireObject->transform().SetLocalPosition(Vec3(0, 0.7f, 1.1f));
  fireObject->transform().SetLocalRotation(LookRotation(kVecUp, kVecBack));
  fireObject->AddComponent<ParticleSystem>(fire);

  auto* scorch = root->AddComponent<ScorchCar>();
  scorch->scorched = MakeMaterial(Color(0.07f, 0.06f, 0.055f), 0.05f);
  scorch->scorched->name = "Scorched";
  return root;
}

}  // namespace

namespace detail {

void RegisterWreckEffect() { Resources::RegisterPrefab(VehicleHealth::kWreckEffect, [] { return BuildWreckEffect(); }); }

void FitPlayerCarDamage(CarParts& parts) {
  GameObject& car = *parts.root;
  auto* damage = car.AddComponent<VehicleDamage>();
  damage->strength = parts.entry ? parts.entry->strength : 0.35f;
  damage->collisionIgnoreHeight = parts.floorY + kScrapeHeight;
  ListDamage(*damage, parts.deformMeshes, parts.deformColliders, parts.displaceParts);
  for (Transform* t : parts.damageParts) damage->damageParts.emplace_back(t);
  car.AddComponent<VehicleHealth>();
  car.AddComponent<VehicleDebug>();
  car.AddComponent<CarDestroy>();
}

void FitPoliceCarDamage(PoliceCarParts& parts) {
  GameObject& car = *parts.root;
  if (parts.wreck) {
    auto* damage = car.AddComponent<VehicleDamage>();
    damage->strength = 0.3f;
    damage->collisionIgnoreHeight = parts.floorY + kScrapeHeight;
    ListDamage(*damage, parts.deformMeshes, parts.deformColliders, parts.displaceParts);
    auto* health = car.AddComponent<VehicleHealth>();
    health->isAI = true;
  } else {
    auto* ram = car.AddComponent<DestructibleCarComponents>();
    for (GameObject* piece : parts.destrubableObjects) ram->destrubableObjects.emplace_back(piece);
    ram->sparks = parts.sparks;
    ram->destructableCar = kPoliceCarWreckPrefab;
  }
  car.AddComponent<CarDestroy>();
}

}  // namespace detail

}  // namespace content
