// The police car: a black and white sedan with a light bar and a siren on the wheel-collider
// car controller, and its wreck twin with the same look whose pieces can be let go.
#include "content/cars/CarBody.h"
#include "content/cars/CarHooks.h"
#include "content/cars/CarLights.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/VehicleContent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Surfaces.h"
#include "platform/vehicle/CarController.h"

namespace content {

using namespace cc;

namespace {
// Both the live car and the wreck are built from these sizes, which is what makes the wreck line
// up with the car it replaces.
constexpr float kLength = 4.6f, kWidth = 1.86f, kBodyHeight = 0.62f, kCabinHeight = 0.52f;
constexpr float kWheelRadius = 0.34f;
constexpr float kMass = 1500;
}  // namespace

namespace {
// Builds either twin along one path, so they share look, wheels and piece order. The wreck differs
// in its name, in having a dentable hull instead of two boxes, and in keeping its siren, engine
// and light bar off. The body must exist before the lamps, colliders, light bar and pieces that
// are taken from it. Must run inside BuildDeferred, because fields such as playOnAwake are set
// after their component is added.
GameObject* AssemblePoliceCar(bool wreck) {
  GameObject* root = GameObject::Create(wreck ? kPoliceCarWreckPrefab : kPoliceCarPrefab);
  Transform& car = root->transform();
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetMass(kMass);
  rb->SetAngularDrag(0.1f);
  rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);

  BodyLayout layout;
  layout.length = kLength;
  layout.width = kWidth;
  layout.bodyHeight = kBodyHeight;
  layout.cabinHeight = kCabinHeight;
  layout.floorY = 0.0f;
  // Arches round the wheels as they are placed below (centres 0.15 m up at rest).
  layout.archRadius = kWheelRadius + 0.07f;
  // Equal to the collider height of 0.3 less the 0.15 offset of the visible wheels below. The axle
  // formulas are repeated there too, so the arches and corners must be changed together.
  layout.wheelCentreY = 0.15f;
  layout.frontAxleZ = kLength * 0.5f - 0.55f - kWheelRadius;
  layout.rearAxleZ = -(kLength * 0.5f - 0.6f - kWheelRadius);
  layout.wheelInnerX = kWidth * 0.5f - 0.14f - 0.13f - 0.05f;
  BodyLooks looks;
  looks.paint = SurfaceMaterial(Surface::CarPaint, {Color(0.06f, 0.06f, 0.08f), 0})->Clone();
  looks.doorPaint = SurfaceMaterial(Surface::CarPaint, {Color(0.95f, 0.95f, 0.95f), 0})->Clone();
  looks.trim = MakeMaterial(Color(0.12f, 0.12f, 0.12f), 0.4f);
  looks.glass = MakeGlass(false);
  looks.brokenGlass = MakeGlass(true);
  looks.headLamps = MakeLamp(Color(1, 0.95f, 0.8f));
  looks.tailLamps = MakeLamp(Color(0.35f, 0.01f, 0.01f));
  BuiltBody body = BuildBody(*root, layout, looks);
  // The police car has no CarLights to do this in its Start, so it is done here, after BuildBody
  // has made the lamp pieces it looks for.
  FitLampUnits(*root);

  // The live car is two boxes; the wreck dents, so it gets the pieces that keep dents.
  std::vector<MeshCollider*> hull;
  // Stays empty for the live car, so the damage fitting gets no colliders to deform there.
  if (wreck) {
    hull = BuildDentableHull(*root, layout, body);
  } else {
    auto* lower = root->AddComponent<BoxCollider>();
    lower->SetCenter(Vec3(0, layout.floorY + kBodyHeight * 0.5f, 0));
    // Slightly smaller than the painted shell, 1.80 by 0.62 by 4.55 m, so the box does not stick
    // out past the panels.
    lower->SetSize(Vec3(kWidth - 0.06f, kBodyHeight, kLength - 0.05f));
    auto* cabinBox = root->AddComponent<BoxCollider>();
    cabinBox->SetCenter(body.cabinCentre);
    cabinBox->SetSize(Vec3(kWidth - 0.2f, kCabinHeight, body.cabinLength * 0.85f));
  }

  // Light bar on the roof.
  GameObject* bar = GameObject::Create("LightBar", &car);
  // Half the cabin height reaches the roof, and 0.06 more leaves a 2 cm gap under the bar, which
  // is 0.08 thick.
  bar->transform().SetLocalPosition(body.cabinCentre + Vec3(0, kCabinHeight * 0.5f + 0.06f, -0.1f));
  bar->AddComponent<MeshFilter>(carmesh::Panel(Vec3(1.2f, 0.08f, 0.3f)));
  bar->AddComponent<MeshRenderer>(looks.trim);
  auto* flasher = bar->AddComponent<LightBar>();
  // The flasher and the lamp meshes below share these two materials, so a change the flasher makes
  // to one shows on its lamp.
  flasher->red = MakeLamp(Color(1, 0.05f, 0.05f));
  flasher->blue = MakeLamp(Color(0.1f, 0.2f, 1));
  for (int side = 0; side < 2; ++side) {
    GameObject* lamp = GameObject::Create(side == 0 ? "LightBarRed" : "LightBarBlue", &bar->transform());
    // Each lamp sinks 1 cm into the bar, its bottom at 0.03 against the bar's top at 0.04, so no
    // gap shows. Side 0 is the red lamp on the left.
    lamp->transform().SetLocalPosition(Vec3(side == 0 ? -0.32f : 0.32f, 0.08f, 0));
    lamp->AddComponent<MeshFilter>(carmesh::Panel(Vec3(0.5f, 0.1f, 0.24f)));
    lamp->AddComponent<MeshRenderer>(side == 0 ? flasher->red : flasher->blue);
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = side == 0 ? Color(1, 0.1f, 0.1f) : Color(0.2f, 0.3f, 1);
    light->range = 8;
    light->intensity = 2;
    (side == 0 ? flasher->redLight : flasher->blueLight) = light;
  }

  // Wheels on the physics layer's wheel colliders; the visible wheels follow them.
  auto* controller = root->AddComponent<CarController>();
  auto tyreMaterial = MakeMaterial(Color(0.08f, 0.08f, 0.09f), 0.15f);
  auto rimMaterial = MakeMaterial(Color(0.7f, 0.7f, 0.72f), 0.8f, 0.6f);
  const float halfTrack = kWidth * 0.5f - 0.14f;
  const float frontAxle = kLength * 0.5f - 0.55f - kWheelRadius, rearAxle = -(kLength * 0.5f - 0.6f - kWheelRadius);
  const Vec3 corners[4] = {{-halfTrack, 0.3f, frontAxle}, {halfTrack, 0.3f, frontAxle},
                           {-halfTrack, 0.3f, rearAxle}, {halfTrack, 0.3f, rearAxle}};
  static const char* kNames[4] = {"FL", "FR", "RL", "RR"};
  for (size_t i = 0; i < 4; ++i) {
    GameObject* colliderObject = GameObject::Create(std::string("WheelCollider ") + kNames[i], &car);
    colliderObject->transform().SetLocalPosition(corners[i]);
    auto* wheel = colliderObject->AddComponent<WheelCollider>();
    wheel->radius = kWheelRadius;
    wheel->suspensionDistance = 0.25f;
    wheel->mass = 20;
    // The spring is slack at full extension and sags 10 cm under the car's weight, so the
    // body rides clear of the road like the player cars.
    wheel->suspensionSpring = JointSpring{kMass * 0.25f * 9.81f / 0.1f, 1.7f * kMass, 1.0f};
    GameObject* shown = GameObject::Create(std::string("Wheel ") + kNames[i], &car);
    // The resting place: 0.25 m of travel less 0.10 m of sag puts the wheel 0.15 m below its
    // collider. It is a child of the car and not of the collider, so the controller has to move
    // it.
    shown->transform().SetLocalPosition(corners[i] - Vec3(0, 0.15f, 0));
    shown->AddComponent<MeshFilter>(carmesh::Tyre(kWheelRadius, 0.26f));
    shown->AddComponent<MeshRenderer>(tyreMaterial);
    GameObject* rim = GameObject::Create("Rim", &shown->transform());
    rim->AddComponent<MeshFilter>(carmesh::Rim(kWheelRadius, 0.26f));
    rim->AddComponent<MeshRenderer>(rimMaterial);
    // Collider and visible wheel must share the index, since that is all that pairs them in the
    // controller.
    controller->wheelColliders[i] = wheel;
    controller->wheelMeshes[i] = &shown->transform();
  }

  GameObject* siren = GameObject::Create("Siren", &car);
  auto* sirenSource = siren->AddComponent<AudioSource>();
  sirenSource->clip = LoadClip(clips::kSiren);
  sirenSource->loop = true;
  sirenSource->spatialBlend = 1;
  sirenSource->minDistance = 5;
  // The wreck carries the same sources but starts silent. The engine and the flasher below follow
  // the same rule.
  sirenSource->playOnAwake = !wreck;
  sirenSource->volume = 0.7f;
  GameObject* engineObject = GameObject::Create("EngineSound", &car);
  auto* engine = engineObject->AddComponent<AudioSource>();
  engine->clip = LoadClip(clips::kEngineLoop);
  engine->loop = true;
  engine->spatialBlend = 1;
  engine->playOnAwake = !wreck;
  engine->volume = 0.5f;
  controller->engineAudio = engine;
  flasher->flashing = !wreck;

  GameObject* sparkObject = GameObject::Create("Sparks", &car);
  auto* sparks = sparkObject->AddComponent<ParticleSystem>(ParticleSystem::Sparks());
  GameObject* pivot = GameObject::Create("CameraPivot", &car);
  pivot->transform().SetLocalPosition(Vec3(0, body.deckY + 0.3f, 0));

  PoliceCarParts parts;
  parts.root = root;
  parts.wreck = wreck;
  parts.sparks = sparks;
  for (const BodyPanel& p : body.panels) {
    // The live car's panels get the component too. It acts once a panel loses its parent, so it
    // stays idle while the panel is attached.
    p.object->AddComponent<WreckPiece>();
    parts.destrubableObjects.push_back(p.object);
  }
  // The bar is lighter than the default piece mass of 20. It joins the list after the panels, and
  // it is left out of displaceParts, which holds panels only.
  bar->AddComponent<WreckPiece>()->mass = 8;
  parts.destrubableObjects.push_back(bar);
  parts.deformMeshes = body.meshes;
  parts.deformColliders = hull;
  parts.floorY = layout.floorY;
  for (const BodyPanel& p : body.panels) parts.displaceParts.push_back(&p.object->transform());
  // The damage is fitted before the hooks run, so they see a complete car. The parts struct is
  // gone once this returns, so hooks must copy what they keep.
  detail::FitPoliceCarDamage(parts);
  for (const PoliceCarBuildHook& hook : detail::PoliceHooks()) hook(parts);
  return root;
}
}  // namespace

GameObject* BuildPoliceCar(bool wreck) {
  return BuildDeferred([wreck] { return AssemblePoliceCar(wreck); });
}

}  // namespace content
