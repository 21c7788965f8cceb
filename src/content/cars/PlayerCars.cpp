// The player's cars: one template per entry of the car table, assembled from the shared
// body shell, four ray-cast corners, the drivetrain of the table and the stunt aids.
#include <cmath>
#include <string>

#include "content/cars/CarBody.h"
#include "content/cars/CarHooks.h"
#include "content/cars/CarLights.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/ExtraCars.h"
#include "content/cars/VehicleContent.h"
#include "content/cars/WheelEffects.h"
#include "flow/Tags.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Surfaces.h"
#include "platform/vehicle/DetachablePart.h"
#include "platform/vehicle/DrivingAssist.h"
#include "platform/vehicle/FlipControl.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/ShatterPart.h"
#include "platform/vehicle/SteeringPresetSwitch.h"
#include "platform/vehicle/StuntDetector.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/SuspensionPart.h"
#include "platform/vehicle/TireMarks.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKeyboardInput.h"
#include "platform/vehicle/Wheel.h"

namespace content {

using namespace cc;

namespace {

// Height of the wheel centres' travel top above the car's origin, and the travel.
constexpr float kSuspensionTop = 0.18f;
// Meshes, arches and dust take the resting wheel to be 0.6 of this travel below the top, 0.15 m.
// That matches springs that sag 0.10 m from full extension at 0.25 m. With a travel of 0.30 the
// two would part, 0.18 against 0.20, so the 0.6 and the spring rate have to be revised along with
// it.
constexpr float kTravel = 0.25f;

// Turns a table row into shell proportions. The sizes and the floor are filled in first, then the
// style changes the shares it cares about, and the arch figures are written last, so they override
// whatever a style set for them. For the Hopper the wheel centre is 0.18 - 0.15 = 0.03 and the
// floor 0.03 - 0.32 * 0.3 = -0.066.
BodyLayout LayoutFor(const CarSpec& entry) {
  BodyLayout b;
  b.length = entry.length;
  b.width = entry.width;
  b.bodyHeight = entry.bodyHeight;
  b.cabinHeight = entry.cabinHeight;
  // The underside sits a third of a wheel below the axles: wheels fill the body's sides.
  b.floorY = kSuspensionTop - kTravel * 0.6f - entry.wheelRadius * 0.3f;
  switch (entry.style) {
    case BodyStyle::Hatchback:
      b.hoodShare = 0.22f, b.trunkShare = 0.1f, b.roofLength = 0.78f, b.roofShift = -0.1f, b.doors = 2;
      break;
    // A sedan is the baseline: it keeps the defaults of BodyLayout, so changing those defaults
    // reshapes it, along with the fields the other styles leave alone.
    case BodyStyle::Sedan: break;
    case BodyStyle::Pickup:
      b.hoodShare = 0.25f, b.trunkShare = 0.36f, b.roofLength = 0.8f, b.roofShift = 0, b.doors = 2;
      break;
    case BodyStyle::Muscle:
      b.hoodShare = 0.33f, b.trunkShare = 0.2f, b.roofLength = 0.55f, b.roofShift = -0.15f, b.doors = 2;
      b.spoiler = true;
      break;
    case BodyStyle::Rally:
      b.hoodShare = 0.25f, b.trunkShare = 0.14f, b.roofLength = 0.7f, b.doors = 4, b.spoiler = true;
      break;
    case BodyStyle::Super:
      b.hoodShare = 0.3f, b.trunkShare = 0.22f, b.roofWidth = 0.78f, b.roofLength = 0.45f, b.roofShift = -0.05f;
      b.doors = 2, b.spoiler = true;
      break;
    // The further bodies get a layout whose sizes and floor are already filled in, so ExtraLayout
    // can work from them.
    default: ExtraLayout(entry, b); break;
  }
  // Arches round the wheels where the corners below put them.
  b.archRadius = entry.wheelRadius + 0.07f;
  b.wheelCentreY = kSuspensionTop - kTravel * 0.6f;
  // These axle positions repeat the formulas in AssemblePlayerCar, and both must change together
  // or the wheels leave their arches. For the Hopper the front axle is at 1.95 - 0.55 - 0.32 =
  // 1.08 and the rear one at -1.03.
  b.frontAxleZ = entry.length * 0.5f - 0.55f - entry.wheelRadius;
  b.rearAxleZ = -(entry.length * 0.5f - 0.6f - entry.wheelRadius);
  // The inner wall of the arch: half the width, less the 0.14 track inset, less half of the 0.26
  // tyre, less 5 cm of clearance. The Hopper gets 0.875 - 0.32 = 0.555.
  b.wheelInnerX = entry.width * 0.5f - 0.14f - 0.13f - 0.05f;
  return b;
}

// Sets how a panel swings and how much force it takes. The limits are signed about the axis, which
// is why the two doors mirror each other: 0 to 75 degrees on the left, -75 to 0 on the right. In
// each case looseForce stays below breakForce, so there is a range of hits that loosens a panel
// without tearing it off. A kind with no case here would get only its anchor.
void Hinge(DetachablePart& part, HingeKind kind, const Vec3& anchor) {
  part.hingeAnchor = anchor;
  switch (kind) {
    case HingeKind::DoorLeft:
      part.hingeAxis = kVecUp, part.hingeMinAngle = 0, part.hingeMaxAngle = 75;
      part.looseForce = 22, part.breakForce = 55, part.mass = 22;
      break;
    case HingeKind::DoorRight:
      part.hingeAxis = kVecUp, part.hingeMinAngle = -75, part.hingeMaxAngle = 0;
      part.looseForce = 22, part.breakForce = 55, part.mass = 22;
      break;
    case HingeKind::Hood:
      part.hingeAxis = kVecRight, part.hingeMinAngle = -70, part.hingeMaxAngle = 0;
      part.looseForce = 18, part.breakForce = 50, part.mass = 15;
      break;
    case HingeKind::Trunk:
      part.hingeAxis = kVecRight, part.hingeMinAngle = 0, part.hingeMaxAngle = 70;
      part.looseForce = 20, part.breakForce = 55, part.mass = 14;
      break;
    case HingeKind::BumperFront:
    case HingeKind::BumperRear:
      part.hingeAxis = kVecForward, part.hingeMinAngle = -60, part.hingeMaxAngle = 0;
      part.looseForce = 14, part.breakForce = 40, part.mass = 12;
      break;
  }
}

// Puts the source on a child object of its own. A null clip leaves the source empty, for sounds
// whose clip is chosen by whoever plays them.
AudioSource* AddSound(Transform& parent, const char* name, const char* clip, bool loop, float volume) {
  GameObject* go = GameObject::Create(name, &parent);
  auto* source = go->AddComponent<AudioSource>();
  if (clip) source->clip = LoadClip(clip);
  source->loop = loop;
  source->volume = volume;
  return source;
}

ParticleSystem* AddParticles(Transform& parent, const char* name, const ParticleSettings& settings,
                             const Vec3& position = Vec3(0)) {
  GameObject* go = GameObject::Create(name, &parent);
  go->transform().SetLocalPosition(position);
  return go->AddComponent<ParticleSystem>(settings);
}

}  // namespace

// Load comes first, so later cars of the same name share the one registered material: repainting
// it recolours them all, and entry.paint counts only on the first call.
std::shared_ptr<Material> CarPaint(const CarSpec& entry) {
  const std::string name = std::string(kCarPaintFolder) + entry.name;
  if (auto existing = Resources::Load<Material>(name)) return existing;
  // The shared car paint look in this car's colour, as its own copy: the garage repaints it.
  auto paint = SurfaceMaterial(Surface::CarPaint, {entry.paint, 0})->Clone();
  paint->SetFloat("_Metallic", 0.25f);
  paint->name = name;
  // Without this registration the lookup above would miss each time, and a repaint would not carry
  // over to the next car built.
  Resources::RegisterAsset(name, paint);
  return paint;
}

namespace {
// Builds the car in dependency order. The body comes first because the hull, camera pivot, panels
// and glass are taken from it, then the sounds and effects that the motor and controller point to,
// then drivetrain and corners. The damage fitting runs near the end, since it needs the finished
// lists in parts. The fields are set after AddComponent, so this has to run inside BuildDeferred.
GameObject* AssemblePlayerCar(const CarSpec& entry) {
  GameObject* root = GameObject::Create(entry.name);
  root->tag = flow::tags::kCar;
  Transform& car = root->transform();
  const BodyLayout layout = LayoutFor(entry);

  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetMass(entry.mass);
  rb->SetAngularDrag(0.1f);
  rb->SetMaxAngularVelocity(9);
  rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);

  auto* vc = root->AddComponent<VehicleController>();
  // The centre of mass sits just 10 cm above the underside, well below the middle of the body,
  // which helps the car resist rolling over.
  vc->centerOfMass = Vec3(0, layout.floorY + 0.1f, 0.05f);
  vc->dragCoefficient = entry.dragCoefficient;
  vc->downforce = entry.mass * 0.0012f;
  // The torque at which a tyre carrying a quarter of the weight reaches its friction limit, times
  // 1.3 so that full braking can exceed the grip. For the Hopper: 1000 * 9.81 * 0.25 * 0.32 * 1.05
  // is about 824, and 1.3 times that is about 1071 newton-metres.
  vc->brakeTorque = 1.3f * entry.mass * 9.81f * entry.wheelRadius * 0.25f * entry.grip;
  vc->handbrakeTorque = vc->brakeTorque * 3;
  vc->skidSteerTorque = entry.maxTorque * 2.5f;
  vc->topSpeed = 85;
  root->AddComponent<DrivingAssist>();
  root->AddComponent<FlipControl>();
  root->AddComponent<StuntDetector>();
  root->AddComponent<SteeringPresetSwitch>();
  root->AddComponent<VehicleKeyboardInput>();
  auto* lights = root->AddComponent<CarLights>();

  // Body.
  BodyLooks looks;
  looks.paint = CarPaint(entry);
  looks.trim = MakeMaterial(entry.trim, 0.4f);
  looks.glass = MakeGlass(false);
  looks.brokenGlass = MakeGlass(true);
  looks.headLamps = MakeLamp(Color(1, 0.95f, 0.8f));
  looks.tailLamps = MakeLamp(Color(0.35f, 0.01f, 0.01f));
  // CarLights holds the very material the tail lamps are drawn with, so a glow set on it shows on
  // both. The lamp units are not fitted here, because the component does that in its Start.
  lights->tailLamps = looks.tailLamps;
  BuiltBody body = BuildBody(*root, layout, looks);

  // Collision: convex pieces per body region that dent with the car.
  const std::vector<MeshCollider*> hull = BuildDentableHull(*root, layout, body);

  // Effects and sounds.
  ParticleSystem* sparks = AddParticles(car, "Sparks", ParticleSystem::Sparks());
  ParticleSystem* shards = AddParticles(car, "GlassShards", ParticleSystem::GlassShards());
  // Starts from the spark settings and turns them into a steady jet. The bursts are cleared so
  // only the rate emits: 60 a second living 0.1 to 0.25 s keeps about 6 to 15 particles alive.
  // Zero gravity keeps the jet straight, and the end colour's zero alpha fades it out.
  ParticleSettings flame = ParticleSystem::Sparks();
  flame.looping = true;
  flame.rateOverTime = 60;
  flame.bursts.clear();
  flame.coneAngle = 8;
  flame.speedMin = 4, flame.speedMax = 8;
  flame.lifetimeMin = 0.1f, flame.lifetimeMax = 0.25f;
  flame.startColor = Color(0.4f, 0.6f, 1, 1);
  flame.endColor = Color(1, 0.4f, 0.1f, 0);
  flame.gravityModifier = 0;
  ParticleSystem* boostFlame = AddParticles(car, "BoostFlame", flame, Vec3(entry.width * 0.3f, layout.floorY + 0.15f, -entry.length * 0.5f));
  // Turned to face backwards, so the flame leaves the rear of the car instead of running forward
  // under it.
  boostFlame->transform().SetLocalRotation(LookRotation(kVecBack));
  // The screech and the roll are loops that start at volume 0 and are handed to the controller
  // below, so they stay silent until something raises their volume.
  AudioSource* screech = AddSound(car, "TireScreech", clips::kTyreScreech, true, 0);
  AudioSource* roll = AddSound(car, "WheelSound", clips::kWheelRoll, true, 0);
  AudioSource* crash = AddSound(car, "CrashSound", nullptr, false, 1);
  AudioSource* boost = AddSound(car, "BoostSound", clips::kBoost, true, 0.8f);
  AudioSource* glass = AddSound(car, "GlassBreakSound", nullptr, false, 1);
  AudioSource* engine = AddSound(car, "EngineSound", clips::kEngineLoop, true, 0.6f);
  engine->playOnAwake = true;
  vc->crashSnd = crash;
  // A clip that fails to load is skipped, so crashClips holds no null entries but may be shorter
  // than the name list, or empty.
  for (const char* name : clips::kCrash)
    if (auto clip = LoadClip(name)) vc->crashClips.push_back(clip);
  vc->sparks = sparks;
  vc->tireScreechSnd = screech;
  vc->wheelRollSnd = roll;

  GameObject* pivot = GameObject::Create("CameraPivot", &car);
  pivot->tag = flow::tags::kCameraPivot;
  pivot->transform().SetLocalPosition(Vec3(0, body.deckY + layout.cabinHeight * 0.5f, 0));

  // Drivetrain.
  GameObject* motorObject = GameObject::Create("Engine", &car);
  auto* motor = motorObject->AddComponent<CombustionMotor>();
  motor->maxTorque = entry.maxTorque;
  motor->maxRPM = entry.maxRPM;
  // The boost starts full, with the current amount equal to the maximum.
  motor->maxBoost = motor->boost = entry.maxBoost;
  motor->boostThrust = entry.boostThrust;
  motor->engineAudio = engine;
  motor->boostAudio = boost;
  motor->boostEffect = boostFlame;
  GameObject* gearObject = GameObject::Create("Transmission", &car);
  // Held by the base type so the final drive and the controller link are set once for both kinds.
  // Anything other than Gearbox becomes a continuous transmission.
  Transmission* transmission = nullptr;
  if (entry.gears == GearKind::Gearbox) transmission = gearObject->AddComponent<GearboxTransmission>();
  else transmission = gearObject->AddComponent<ContinuousTransmission>();
  transmission->finalDrive = entry.finalDrive;
  vc->motor = motor;
  vc->transmission = transmission;

  // Corners.
  const float r = entry.wheelRadius;
  const float halfTrack = entry.width * 0.5f - 0.14f;
  const float frontAxle = entry.length * 0.5f - 0.55f - r;
  const float rearAxle = -(entry.length * 0.5f - 0.6f - r);
  const float sprung = entry.mass * 0.25f;
  auto tyreMaterial = MakeMaterial(Color(0.08f, 0.08f, 0.09f), 0.15f);
  auto rimMaterial = MakeMaterial(Color(0.75f, 0.76f, 0.8f), 0.8f, 0.6f);
  struct Corner {
    const char* suspension;
    const char* wheel;
    float x, z;
    bool front;
  };
  // The controller's suspensions and wheels and the corners of the effects are filled in this
  // order, so one index means the same corner in all three lists.
  const Corner corners[4] = {{"Suspension FL", "Wheel FL", -halfTrack, frontAxle, true},
                             {"Suspension FR", "Wheel FR", halfTrack, frontAxle, true},
                             {"Suspension RL", "Wheel RL", -halfTrack, rearAxle, false},
                             {"Suspension RR", "Wheel RR", halfTrack, rearAxle, false}};
  std::vector<Transform*> suspensionTransforms;
  auto* effects = root->AddComponent<WheelEffects>();
  effects->crashSmoke = AddParticles(car, "CrashSmoke", WheelEffects::CrashSmokeSettings());
  // Dust and smoke start at the tyre's foot and drift up and back.
  const Quat trail = LookRotation(Normalized(Vec3(0, 0.6f, -1)));
  for (const Corner& c : corners) {
    GameObject* sObject = GameObject::Create(c.suspension, &car);
    sObject->transform().SetLocalPosition(Vec3(c.x, kSuspensionTop, c.z));
    auto* s = sObject->AddComponent<Suspension>();
    s->suspensionDistance = kTravel;
    // The rate that carries a quarter of the weight at 0.1 m of compression: 250 kg * 9.81 / 0.1 =
    // 24525 newtons per metre for the Hopper. It scales with mass, so heavy and light cars rest at
    // the same height.
    s->springForce = sprung * 9.81f / 0.1f;  // sags 10 cm under the car's weight
    s->springDamping = 1.7f * entry.mass;
    s->steerFactor = c.front ? 1.0f : 0.0f;
    // With rear-wheel drive the bracket is false, which equals c.front only at the back, so the
    // rear corners are driven. With front-wheel drive it is true and matches the front ones.
    const bool driven = entry.drive == DriveLayout::AllWheel || (entry.drive == DriveLayout::FrontWheel) == c.front;
    s->driveFactor = driven ? 1.0f : 0.0f;
    // The shares 1.15 and 0.85 average to 1, so the bias moves braking to the front without
    // changing the total over four corners.
    s->brakeFactor = c.front ? 1.15f : 0.85f;
    s->handbrakeFactor = c.front ? 0.0f : 1.0f;
    // The damage a hit does to a corner is 10 k s f(d) m: about 0.1 for a frontal 20 m/s
    // crash, 0.3 at 30 m/s and 1 at 50 m/s at the front corner; a side hit right at the
    // wheel does several times more. So corners jam from about 40 m/s and wheels come off
    // from about 45 m/s head-on, or lower when struck at the wheel itself.
    s->jamForce = 0.35f;
    // Sign(c.x) is -1 on the left, so the minus sign puts the pivot 0.3 m towards the middle of
    // the car on either side.
    s->damagePivot = Vec3(-Sign(c.x) * 0.3f, 0.1f, 0);

    GameObject* wObject = GameObject::Create(c.wheel, &sObject->transform());
    wObject->transform().SetLocalPosition(Vec3(0, -kTravel * 0.6f, 0));
    wObject->AddComponent<MeshFilter>(carmesh::Tyre(r, 0.26f));
    wObject->AddComponent<MeshRenderer>(tyreMaterial);
    GameObject* rim = GameObject::Create("Rim", &wObject->transform());
    rim->AddComponent<MeshFilter>(carmesh::Rim(r, 0.26f));
    rim->AddComponent<MeshRenderer>(rimMaterial);
    GameObject* spokes = GameObject::Create("Spokes", &wObject->transform());
    spokes->AddComponent<MeshFilter>(carmesh::Spokes(r * 0.62f, 0.26f));
    spokes->AddComponent<MeshRenderer>(looks.trim);
    auto* w = wObject->AddComponent<Wheel>();
    w->radius = r;
    w->width = 0.26f;
    // Bigger wheels weigh more: 24.4 kg at the Hopper's 0.32 radius, 30.4 kg at the Bigfoot's
    // 0.62.
    w->mass = 18 + r * 20;
    w->grip = entry.grip;
    w->detachForce = 0.45f;
    w->popDamage = 0.4f;
    wObject->AddComponent<TireMarkCreate>();
    s->wheel = w;
    {
      // Just above the tyre's lowest point at rest, 0.422 m below the suspension for the Hopper.
      // The emitters hang on the suspension and not on the wheel, so they do not turn with it.
      const Vec3 foot(0, -kTravel * 0.6f - r * 0.85f, 0);
      ParticleSystem* dust = AddParticles(sObject->transform(), "Dust", WheelEffects::DustSettings(), foot);
      ParticleSystem* smoke = AddParticles(sObject->transform(), "TyreSmoke", WheelEffects::SmokeSettings(), foot);
      dust->transform().SetLocalRotation(trail);
      smoke->transform().SetLocalRotation(trail);
      effects->corners.push_back({s, dust, smoke});
    }

    // A strut from the body down to the hub, bent by hits.
    GameObject* strut = GameObject::Create("Strut", &sObject->transform());
    strut->transform().SetLocalPosition(Vec3(-Sign(c.x) * 0.18f, 0.12f, 0));
    GameObject* strutMesh = GameObject::Create("StrutMesh", &strut->transform());
    auto strutShape = MeshBuilders::Box(Vec3(0.05f, 0.05f, 1.0f));
    // The shift puts one end of the bar at the strut's origin, so scaling along z stretches it
    // away from there and not both ways. The bounds must be recalculated afterwards, as they still
    // describe the box centred on zero.
    for (Vec3& v : strutShape->vertices) v.z += 0.5f;  // runs 0..1 along z
    strutShape->RecalculateBounds();
    strutMesh->AddComponent<MeshFilter>(strutShape);
    strutMesh->AddComponent<MeshRenderer>(rimMaterial);
    auto* part = strut->AddComponent<SuspensionPart>();
    part->connectObj = &wObject->transform();
    part->connectPoint = Vec3(0, 0, 0);
    s->movingParts.emplace_back(part);

    vc->suspensions.emplace_back(s);
    vc->wheels.emplace_back(w);
    suspensionTransforms.push_back(&sObject->transform());
  }

  // Breakable parts.
  CarParts parts;
  parts.root = root;
  // A pointer and not a copy: whoever keeps it needs an entry that outlives the car, as the rows
  // of the constexpr tables do.
  parts.entry = &entry;
  for (const BodyPanel& p : body.panels) {
    auto* part = p.object->AddComponent<DetachablePart>();
    Hinge(*part, p.hinge, p.anchor);
    parts.displaceParts.push_back(&p.object->transform());
  }
  for (size_t i = 0; i < body.glass.size(); ++i) {
    auto* pane = body.glass[i]->AddComponent<ShatterPart>();
    // The order of body.glass matters here. The first two panes break at 10 and the others at 14,
    // and index 0 must be the windscreen, the one pane given a cracked material.
    pane->breakForce = i < 2 ? 10.0f : 14.0f;
    if (i == 0) pane->brokenMat = looks.brokenGlass;  // the windscreen cracks, the rest burst
    // An open body has no cabin, so the seam keeper may be null.
    pane->seamKeeper = body.cabin ? &body.cabin->transform() : nullptr;
    pane->shards = shards;
    pane->shatterSnd = glass;
    pane->shatterClip = LoadClip(clips::kGlassBreak);
  }
  for (Transform* t : suspensionTransforms) parts.displaceParts.push_back(t);
  parts.deformMeshes = body.meshes;
  parts.deformColliders = hull;
  parts.floorY = layout.floorY;
  parts.damageParts = {&motorObject->transform(), &gearObject->transform()};
  parts.tirescreech = &screech->gameObject();
  parts.wheelsnd = &roll->gameObject();
  parts.crashsnd = &crash->gameObject();
  parts.boostsnd = &boost->gameObject();
  parts.glassbreaksnd = &glass->gameObject();
  parts.engine = &engine->gameObject();
  detail::FitPlayerCarDamage(parts);
  // The hooks run last, on a car whose damage is already fitted. The parts struct is a local, so a
  // hook must copy what it wants to keep and not hold its address.
  for (const CarBuildHook& hook : detail::CarHooks()) hook(parts);
  return root;
}
}  // namespace

// Built with the callbacks held back, so every part awakes with its fields in place.
GameObject* BuildPlayerCar(const CarSpec& entry) {
  return BuildDeferred([&entry] { return AssemblePlayerCar(entry); });
}

}  // namespace content
