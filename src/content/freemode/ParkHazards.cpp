#include "content/freemode/ParkHazards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Surfaces.h"
#include "world/hazards/AddForce.h"
#include "world/hazards/Ballz.h"
#include "world/hazards/BarrierOpeningScript.h"
#include "world/hazards/DelayedMoveBox.h"
#include "world/hazards/FanRotation.h"
#include "world/hazards/GravitySwitchZone.h"
#include "world/hazards/Gravitytest.h"
#include "world/hazards/HammerRotation.h"
#include "world/hazards/LoopMovement.h"
#include "world/hazards/SpingBox.h"
#include "world/hazards/SphereBall.h"
#include "world/hazards/Spinner.h"
#include "world/hazards/WallsCollide.h"
#include "world/hazards/box_out.h"

namespace content::freemode {

using namespace cc;

namespace {

// The field is five lanes running along +x, 200 m long, one theme each, so a player who
// picks a lane knows what is coming: launches and gates down the middle, sliders and
// sliding walls to the left (+z), wind and pushers and the air lane (updraft, moon jump)
// to the right (−z).
constexpr float kLaneLength = 200;
constexpr float kLaneWidth = 16;
constexpr std::array<float, 5> kLaneZ{0, 36, 72, -36, -72};
enum Lane { kLaunchLane, kSliderLane, kWallLane, kWindLane, kAirLane };

struct Paints {
  std::shared_ptr<Material> asphalt, kerb, chevron, redChevron, metal, darkMetal, concrete, brick, crate;
  std::shared_ptr<Material> yellow, red, orange, cyan, magenta, white, lime, blue, pink, grate;
};

Paints MakePaints() {
  Paints p;
  p.asphalt = SurfaceMaterial(Surface::Asphalt, {Color::White(), 8});
  p.kerb = SurfaceMaterial(Surface::Kerb, {Color::White(), 2});
  p.chevron = SurfaceMaterial(Surface::Chevron, {Color::White(), 2});
  p.redChevron = SurfaceMaterial(Surface::Chevron, {Color(1, 0.35f, 0.3f, 1), 2});
  p.metal = SurfaceMaterial(Surface::Metal, {Color(0.8f, 0.85f, 0.9f, 1), 2});
  p.darkMetal = SurfaceMaterial(Surface::Metal, {Color(0.35f, 0.37f, 0.4f, 1), 2});
  p.concrete = SurfaceMaterial(Surface::Concrete, {Color::White(), 4});
  p.brick = SurfaceMaterial(Surface::Brick, {Color(1, 0.9f, 0.85f, 1), 3});
  p.crate = SurfaceMaterial(Surface::Crate, {});
  // Signal colours are painted metal: the paint surface is white, so the tint is the colour.
  auto paint = [](float r, float g, float b) { return SurfaceMaterial(Surface::CarPaint, {Color(r, g, b, 1), 0}); };
  p.yellow = paint(1, 0.8f, 0.05f);
  p.red = paint(0.92f, 0.1f, 0.08f);
  p.orange = paint(1, 0.45f, 0.02f);
  p.cyan = paint(0.05f, 0.8f, 0.95f);
  p.magenta = paint(0.95f, 0.15f, 0.85f);
  p.white = paint(0.95f, 0.95f, 0.95f);
  p.lime = paint(0.45f, 0.95f, 0.1f);
  p.blue = paint(0.15f, 0.35f, 1);
  p.pink = paint(1, 0.35f, 0.65f);
  p.grate = SurfaceMaterial(Surface::Metal, {Color(0.15f, 0.15f, 0.17f, 1), 1});
  return p;
}

// A box-shaped piece: a mesh of `size` metres, optionally solid, at a pose under `parent`.
GameObject* Piece(const std::string& name, Transform* parent, const Vec3& size, const Vec3& localPosition,
                  const std::shared_ptr<Material>& material, bool solid = true, const Quat& localRotation = kQuatIdentity) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(localPosition);
  go->transform().SetLocalRotation(localRotation);
  go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
  go->AddComponent<MeshRenderer>(material);
  if (solid) go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

GameObject* Group(const std::string& name, Transform* parent, const Vec3& localPosition,
                  const Quat& localRotation = kQuatIdentity) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(localPosition);
  go->transform().SetLocalRotation(localRotation);
  return go;
}

Rigidbody* Kinematic(GameObject* go) {
  auto* body = go->AddComponent<Rigidbody>();
  body->SetKinematic(true);
  body->SetMass(500);
  return body;
}

BoxCollider* Trigger(GameObject* go, const Vec3& size, const Vec3& center = Vec3(0)) {
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetCenter(center);
  box->SetTrigger(true);
  return box;
}

// A lane: asphalt with kerbs along both edges and a gate of the lane's colour at its start.
Transform* BuildLane(const char* name, Transform& field, float z, const Paints& p,
                     const std::shared_ptr<Material>& colour) {
  GameObject* lane = Group(name, &field, Vec3(0, 0, z));
  Transform* t = &lane->transform();
  Piece("Surface", t, Vec3(kLaneLength, 0.02f, kLaneWidth), Vec3(kLaneLength * 0.5f, 0.01f, 0), p.asphalt, false);
  for (float side : {-1.0f, 1.0f})
    Piece("Kerb", t, Vec3(kLaneLength, 0.05f, 0.6f), Vec3(kLaneLength * 0.5f, 0.025f, side * (kLaneWidth * 0.5f + 0.3f)),
          p.kerb, false);
  for (float side : {-1.0f, 1.0f})
    Piece("GatePost", t, Vec3(0.6f, 6, 0.6f), Vec3(1, 3, side * (kLaneWidth * 0.5f + 1)), colour);
  Piece("GateBeam", t, Vec3(0.8f, 0.8f, kLaneWidth + 2.6f), Vec3(1, 6.2f, 0), p.chevron, false);
  return t;
}

// ---------------------------------------------------------------------------------------
// The launch lane: a strip of launch pads, a double swinging gate, a sweeper and a hammer.
// ---------------------------------------------------------------------------------------

void LaunchPad(Transform* lane, const Vec3& at, const Paints& p) {
  constexpr float kSize = 5;
  GameObject* base = Group("LaunchPad", lane, at);
  // The pit the plate sinks into, and a yellow frame around it.
  Piece("Pit", &base->transform(), Vec3(kSize, 0.02f, kSize), Vec3(0, 0.02f, 0), p.grate, false);
  for (float side : {-1.0f, 1.0f}) {
    Piece("Frame", &base->transform(), Vec3(kSize + 0.6f, 0.06f, 0.3f), Vec3(0, 0.03f, side * (kSize * 0.5f + 0.15f)), p.yellow, false);
    Piece("Frame", &base->transform(), Vec3(0.3f, 0.06f, kSize), Vec3(side * (kSize * 0.5f + 0.15f), 0.03f, 0), p.yellow, false);
  }
  // The plate: its top face at its origin, 1 m deep, so at full height it still meets the
  // ground. The solid box carries cars up; the thin trigger above it gives the shove.
  GameObject* plate = Group("Pad", &base->transform(), Vec3(0, box_out::kRest, 0));
  Kinematic(plate);
  auto* solid = plate->AddComponent<BoxCollider>();
  solid->SetSize(Vec3(kSize, 1, kSize));
  solid->SetCenter(Vec3(0, -0.5f, 0));
  Trigger(plate, Vec3(kSize - 0.2f, 0.6f, kSize - 0.2f), Vec3(0, 0.3f, 0));
  Piece("PadTop", &plate->transform(), Vec3(kSize - 0.1f, 1, kSize - 0.1f), Vec3(0, -0.5f, 0), p.chevron, false,
        AngleAxis(90, kVecUp));
  auto* pad = plate->AddComponent<box_out>();
  // Up the metre in a tenth of a second (a car on it leaves at about 10 m/s upwards), back
  // down in a quarter, then a breather.
  pad->launchSpeed = 10;
  pad->compressSpeed = 4;
  pad->frequency = 1.6f;
}

// One leaf of the double gate: a hinge at the lane edge with an arm across half the lane.
Transform* GateLeaf(Transform* parent, float side, const Paints& p) {
  GameObject* hinge = Group("Hinge", parent, Vec3(0, 0, side * kLaneWidth * 0.5f));
  Kinematic(hinge);
  const float reach = kLaneWidth * 0.5f - 0.2f;
  Piece("Arm", &hinge->transform(), Vec3(0.4f, 1.4f, reach), Vec3(0, 1.1f, -side * reach * 0.5f), p.redChevron);
  Piece("HingePost", parent, Vec3(0.7f, 2.6f, 0.7f), Vec3(0, 1.3f, side * (kLaneWidth * 0.5f + 0.4f)), p.darkMetal);
  return &hinge->transform();
}

void SwingingGate(Transform* lane, float x, const Paints& p) {
  GameObject* gate = Group("SwingingGate", lane, Vec3(x, 0, 0));
  // The leaf on the right (−z) opens to +90 degrees about y, the one on the left the other
  // way round: both swing forwards, away from the car. Each leaf watches the approach, 40 m
  // before the gate and a little past it.
  for (float side : {-1.0f, 1.0f}) {
    GameObject* leaf = Group(side < 0 ? "RightLeaf" : "LeftLeaf", &gate->transform(), Vec3(0));
    Trigger(leaf, Vec3(48, 5, kLaneWidth), Vec3(-18, 2.5f, 0));
    auto* barrier = leaf->AddComponent<BarrierOpeningScript>();
    barrier->barrierPivot = GateLeaf(&gate->transform(), side, p);
    barrier->yAxis = true;
    barrier->rotationSpeed = 150;
    barrier->minAngel = 0;
    barrier->maxAngel = side < 0 ? 90 : -90;
    barrier->isReverse = side > 0;
  }
}

void Sweeper(Transform* lane, float x, const Paints& p) {
  GameObject* hub = Group("Sweeper", lane, Vec3(x, 0, 0));
  Kinematic(hub);
  Piece("Hub", &hub->transform(), Vec3(1.6f, 2.4f, 1.6f), Vec3(0, 1.2f, 0), p.darkMetal);
  Piece("Arm", &hub->transform(), Vec3(0.8f, 0.9f, kLaneWidth - 2), Vec3(0, 0.9f, 0), p.orange);
  Piece("ArmStripe", &hub->transform(), Vec3(0.82f, 0.3f, kLaneWidth - 2.2f), Vec3(0, 1.2f, 0), p.chevron, false);
  auto* spinner = hub->AddComponent<Spinner>();
  spinner->rotation_ = Vec3(0, 1, 0);
  spinner->speed = 50;
}

void Hammer(Transform* lane, float x, const Paints& p) {
  GameObject* gantry = Group("Hammer", lane, Vec3(x, 0, 0));
  for (float side : {-1.0f, 1.0f})
    Piece("Post", &gantry->transform(), Vec3(0.8f, 8, 0.8f), Vec3(0, 4, side * (kLaneWidth * 0.5f + 0.6f)), p.darkMetal);
  for (float side : {-1.0f, 1.0f})
    Piece("PostCap", &gantry->transform(), Vec3(1.2f, 0.6f, 1.2f), Vec3(0, 8.3f, side * (kLaneWidth * 0.5f + 0.6f)), p.yellow);
  // An axle from post to post; the pivot turns about its own x axis, laid along the axle, so
  // the head swings round along the lane.
  Piece("Axle", &gantry->transform(), Vec3(0.5f, 0.5f, kLaneWidth + 1.2f), Vec3(0, 7.3f, 0), p.yellow, false);
  GameObject* pivot = Group("HammerPivot", &gantry->transform(), Vec3(0, 7.3f, 0), AngleAxis(90, kVecUp));
  Kinematic(pivot);
  Piece("Handle", &pivot->transform(), Vec3(0.5f, 5, 0.5f), Vec3(0, -2.5f, 0), p.metal);
  Piece("Head", &pivot->transform(), Vec3(3.2f, 2.2f, 2.2f), Vec3(0, -5.5f, 0), p.red);
  pivot->AddComponent<HammerRotation>()->speed = 80;
}

void BuildLaunchLane(Transform* lane, const Paints& p) {
  for (int i = 0; i < 7; ++i) LaunchPad(lane, Vec3(20 + 5.2f * static_cast<float>(i), 0, 0), p);
  SwingingGate(lane, 100, p);
  Sweeper(lane, 135, p);
  Hammer(lane, 170, p);
}

// ---------------------------------------------------------------------------------------
// The slider lane: blocks sliding across it, a lift step and a pair of crushers.
// ---------------------------------------------------------------------------------------

GameObject* Slider(Transform* lane, const std::string& name, const Vec3& at, const Vec3& size,
                   const std::shared_ptr<Material>& material, LoopMovement::MovementType type, float delta, float speed,
                   bool inverse = false) {
  GameObject* block = Piece(name, lane, size, at, material);
  Kinematic(block);
  auto* slide = block->AddComponent<LoopMovement>();
  slide->movement_Type = type;
  slide->delta = delta;
  slide->speed = speed;
  slide->isInverse = inverse;
  return block;
}

void Ramp(Transform* parent, const std::string& name, const Vec3& foot, float length, float height, float width,
          const std::shared_ptr<Material>& material) {
  constexpr float kThickness = 0.5f;
  const float angle = std::asin(height / length) * kRad2Deg;
  // Rising along +x: a turn about z.
  const Quat tilt = AngleAxis(angle, kVecForward);
  const Vec3 along = tilt * kVecRight, up = tilt * kVecUp;
  Piece(name, parent, Vec3(length, kThickness, width), foot + along * (length * 0.5f) - up * (kThickness * 0.5f), material, true,
        tilt);
}

void BuildSliderLane(Transform* lane, const Paints& p) {
  // Three blocks sweeping across the lane in step (same speed, same clock).
  for (int i = 0; i < 3; ++i)
    Slider(lane, "CrossSlider", Vec3(25 + 20 * static_cast<float>(i), 1, 0), Vec3(3, 2, 4), p.cyan,
           LoopMovement::backForth, 5.5f, 1.2f);
  // A ramp up to a platform that rises and sinks: catch it low and drive on, high and jump.
  Ramp(lane, "LiftRamp", Vec3(88, 0, 0), 8, 1.5f, 7, p.chevron);
  Slider(lane, "LiftStep", Vec3(100, 1.2f, 0), Vec3(8, 0.6f, 7), p.lime, LoopMovement::verticalMovement, 1.1f, 1.0f);
  // Two crushers along the lane, swinging towards each other and apart.
  Slider(lane, "Crusher", Vec3(145, 1.5f, 0), Vec3(3, 3, 6), p.blue, LoopMovement::horizontalMovement, 7, 0.9f);
  Slider(lane, "Crusher", Vec3(165, 1.5f, 0), Vec3(3, 3, 6), p.blue, LoopMovement::horizontalMovement, 7, 0.9f, true);
}

// ---------------------------------------------------------------------------------------
// The wall lane: sliding walls closing in from both sides, and a crate wall that falls.
// ---------------------------------------------------------------------------------------

void SlidingDoors(Transform* lane, float x, const Paints& p) {
  GameObject* doors = Group("SlidingDoors", lane, Vec3(x, 0, 0));
  for (float side : {-1.0f, 1.0f}) {
    // Parked outside the lane, facing its middle: the first half-cycle slides them in.
    GameObject* wall = Piece("SlidingWall", &doors->transform(), Vec3(3, 3, 6), Vec3(0, 1.5f, side * (kLaneWidth * 0.5f + 3)),
                             p.brick, true, LookRotation(Vec3(0, 0, -side)));
    Kinematic(wall);
    Piece("Stripe", &wall->transform(), Vec3(3.02f, 0.5f, 6.02f), Vec3(0, 1.1f, 0), p.chevron, false);
    auto* slide = wall->AddComponent<WallsCollide>();
    slide->minlimit = 1;
    slide->maxlimit = 3;
    slide->speed = 2.9f;
  }
}

void CrateWall(Transform* lane, float x, const Paints& p) {
  GameObject* wall = Group("CrateWall", lane, Vec3(x, 0, 0));
  constexpr float kCrate = 1.5f;
  // A pyramid of loose-looking crates across the lane: ram it, and three seconds later
  // every crate it shook comes down.
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 8 - row * 2; ++i) {
      const float z = (static_cast<float>(i) - (7 - row * 2) * 0.5f) * kCrate;
      GameObject* crate = Piece("Crate", &wall->transform(), Vec3(kCrate - 0.02f), Vec3(0, kCrate * (static_cast<float>(row) + 0.5f), z),
                                p.crate);
      crate->AddComponent<DelayedMoveBox>()->mass = 60;
    }
}

void BuildWallLane(Transform* lane, const Paints& p) {
  SlidingDoors(lane, 40, p);
  SlidingDoors(lane, 80, p);
  SlidingDoors(lane, 120, p);
  CrateWall(lane, 175, p);
}

// ---------------------------------------------------------------------------------------
// The wind lane: fans blowing across it, pushers at its edges and floating balls.
// ---------------------------------------------------------------------------------------

void Fan(Transform* parent, const std::string& name, const Vec3& at, const Quat& facing, float radius, const Paints& p) {
  GameObject* mount = Group(name, parent, at, facing);
  Piece("Housing", &mount->transform(), Vec3(radius * 2.3f, radius * 2.3f, 0.3f), Vec3(0, 0, -0.6f), p.darkMetal, false);
  GameObject* hub = Group("Blades", &mount->transform(), Vec3(0));
  for (int i = 0; i < 4; ++i) {
    const Quat turn = AngleAxis(45.0f + 90.0f * static_cast<float>(i), kVecForward);
    Piece("Blade", &hub->transform(), Vec3(0.5f * radius, radius, 0.08f), turn * Vec3(0, radius * 0.5f, 0), p.white, false, turn);
  }
  hub->AddComponent<FanRotation>()->speed = 540;
}

void SideWind(Transform* lane, float x, float fromSide, const Paints& p) {
  GameObject* wind = Group("SideWind", lane, Vec3(x, 0, 0));
  const Vec3 blow(0, 0, -fromSide);
  Piece("FanTower", &wind->transform(), Vec3(1, 4, 1), Vec3(0, 2, fromSide * (kLaneWidth * 0.5f + 2.2f)), p.darkMetal);
  Fan(&wind->transform(), "Fan", Vec3(0, 4.5f, fromSide * (kLaneWidth * 0.5f + 1.6f)), LookRotation(blow), 2.2f, p);
  // The field's up axis is the way the wind blows.
  GameObject* field = Group("WindField", &wind->transform(), Vec3(0, 2, 0), LookRotation(kVecRight, blow));
  // The box in the field's own axes: its y is across the lane, its z along it.
  Trigger(field, Vec3(5, kLaneWidth, 12));
  auto* force = field->AddComponent<AddForce>();
  force->forceType_ = AddForce::onStay;
  force->forceAmout = 16000;
  for (int i = 0; i < 3; ++i)
    Piece("WindArrow", &wind->transform(), Vec3(1.2f, 0.03f, 3), Vec3(-4 + 4 * static_cast<float>(i), 0.03f, 0), p.cyan, false);
}

void Pusher(Transform* lane, float x, float fromSide, const Paints& p) {
  GameObject* box = Group("Pusher", lane, Vec3(x, 0, fromSide * (kLaneWidth * 0.5f - 2.5f)), LookRotation(Vec3(0, 0, fromSide)));
  // The box shoves out of its front, against its forward axis: across the lane.
  Trigger(box, Vec3(5, 2.5f, 5), Vec3(0, 1.25f, 0));
  box->AddComponent<SpingBox>()->thrust = 450000;
  Piece("PusherPad", &box->transform(), Vec3(5, 0.04f, 5), Vec3(0, 0.03f, 0), p.magenta, false);
  Piece("PusherBlock", &box->transform(), Vec3(5, 1.6f, 1), Vec3(0, 0.8f, 3.2f), p.magenta);
}

void FloatingBalls(Transform* lane, float x, const Paints& p) {
  GameObject* cluster = Group("FloatingBalls", lane, Vec3(x, 0, 0));
  const std::array<std::shared_ptr<Material>, 4> colours{p.red, p.yellow, p.cyan, p.lime};
  for (int i = 0; i < 9; ++i) {
    constexpr float kRadius = 0.9f, kMass = 25;
    GameObject* ball = GameObject::Create("FloatingBall", &cluster->transform());
    ball->transform().SetLocalPosition(Vec3(static_cast<float>(i % 3) * 4 - 4, 1.6f + static_cast<float>(i % 2), static_cast<float>(i / 3) * 4.5f - 4.5f));
    ball->AddComponent<MeshFilter>(MeshBuilders::Sphere(kRadius));
    ball->AddComponent<MeshRenderer>(colours[static_cast<size_t>(i) % colours.size()]);
    ball->AddComponent<SphereCollider>()->SetRadius(kRadius);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetMass(kMass);
    body->SetDrag(0.8f);
    // Nine tenths of its weight: knocked up, it floats down slowly like a balloon.
    ball->AddComponent<Ballz>()->thrust = 0.9f * kMass * 9.81f;
  }
}

void BuildWindLane(Transform* lane, const Paints& p) {
  SideWind(lane, 35, 1, p);
  SideWind(lane, 60, -1, p);
  Pusher(lane, 95, 1, p);
  Pusher(lane, 110, -1, p);
  Pusher(lane, 125, 1, p);
  FloatingBalls(lane, 165, p);
}

// ---------------------------------------------------------------------------------------
// The air lane: an updraft up to a row of vanishing balls, and the moon jump.
// ---------------------------------------------------------------------------------------

void Updraft(Transform* lane, float x, const Paints& p) {
  GameObject* draft = Group("Updraft", lane, Vec3(x, 0, 0));
  constexpr float kLength = 20, kHeight = 12;
  Piece("Grate", &draft->transform(), Vec3(kLength, 0.04f, kLaneWidth - 2), Vec3(0, 0.03f, 0), p.grate, false);
  for (float fx : {-5.0f, 5.0f})
    Fan(&draft->transform(), "UpFan", Vec3(fx, 0.12f, 0), LookRotation(kVecUp, kVecRight), 3, p);
  for (float fx : {-kLength * 0.5f, kLength * 0.5f})
    for (float side : {-1.0f, 1.0f})
      Piece("DraftPost", &draft->transform(), Vec3(0.4f, kHeight, 0.4f), Vec3(fx, kHeight * 0.5f, side * (kLaneWidth * 0.5f - 0.5f)),
            p.chevron, false);
  GameObject* field = Group("DraftField", &draft->transform(), Vec3(0, kHeight * 0.5f, 0));
  Trigger(field, Vec3(kLength, kHeight, kLaneWidth - 2));
  auto* force = field->AddComponent<AddForce>();
  force->forceType_ = AddForce::onStay;
  // Over a light car's weight: taken slowly, the draft carries it out of the top.
  force->forceAmout = 18000;
  // Balls high over the draft: ride it up to within six metres of them and they pop. They
  // hang higher than a launch pad throws a car, so it takes the draft to reach them.
  for (int i = 0; i < 3; ++i) {
    GameObject* ball = GameObject::Create("VanishingBall", &draft->transform());
    ball->transform().SetLocalPosition(Vec3(-6 + 6 * static_cast<float>(i), 19, 0));
    ball->AddComponent<MeshFilter>(MeshBuilders::Sphere(1.2f));
    ball->AddComponent<MeshRenderer>(p.pink);
    ball->AddComponent<SphereBall>()->destoryDistance = 6;
  }
}

void MoonJump(Transform* lane, float x, const Paints& p) {
  GameObject* zone = Group("MoonJump", lane, Vec3(x, 0, 0));
  constexpr float kLength = 95, kHeight = 16;
  Ramp(&zone->transform(), "MoonRamp", Vec3(0, 0, 0), 9, 1.4f, 8, p.chevron);
  for (float fx = 12; fx < kLength; fx += 12)
    for (float side : {-1.0f, 1.0f})
      Piece("MoonMarker", &zone->transform(), Vec3(0.5f, 2.5f, 0.5f), Vec3(fx, 1.25f, side * (kLaneWidth * 0.5f - 0.5f)), p.blue, false);
  // While the car is inside the zone the world floats at 1 m/s²; past its end (or above
  // it) normal gravity brings the car down.
  Trigger(zone, Vec3(kLength, kHeight, kLaneWidth), Vec3(kLength * 0.5f, kHeight * 0.5f, 0));
  zone->AddComponent<Gravitytest>()->check = false;
  zone->AddComponent<GravitySwitchZone>();
}

void BuildAirLane(Transform* lane, const Paints& p) {
  Updraft(lane, 40, p);
  MoonJump(lane, 95, p);
}

}  // namespace

void PlaceParkHazards(const cc::Vec3& origin) {
  const Paints paints = MakePaints();
  GameObject* field = GameObject::Create("HazardField");
  field->transform().SetPosition(origin);
  Transform& f = field->transform();
  BuildLaunchLane(BuildLane("LaunchLane", f, kLaneZ[kLaunchLane], paints, paints.yellow), paints);
  BuildSliderLane(BuildLane("SliderLane", f, kLaneZ[kSliderLane], paints, paints.cyan), paints);
  BuildWallLane(BuildLane("WallLane", f, kLaneZ[kWallLane], paints, paints.red), paints);
  BuildWindLane(BuildLane("WindLane", f, kLaneZ[kWindLane], paints, paints.magenta), paints);
  BuildAirLane(BuildLane("AirLane", f, kLaneZ[kAirLane], paints, paints.blue), paints);
}

}  // namespace content::freemode
