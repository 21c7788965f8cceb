// Zone hit points and their HUD tint, the police car's ram wreck swap, the stripping of a
// wreck, and the police controller standing braked.
#include <gtest/gtest.h>

#include "flow/AccessPoints.h"
#include "flow/ChaseWrecks.h"
#include "flow/Keys.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/VehicleFixture.h"
#include "platform/vehicle/Wheel.h"
#include "vehicle/CarDestroy.h"
#include "vehicle/DestructibleCarComponents.h"
#include "vehicle/ShowVehicleHealth.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/VehicleHealth.h"

namespace cc {
namespace {

using test::VehicleWorld;

// A car body 4 m long (bounds' maximum z 2) with five zones of 1 and `strength`.
VehicleHealth* ZoneCar(float strength, bool ai) {
  // strength and isAI are written inside the builder, so both are in place when BuildDeferred
  // hands the car back.
  GameObject* car = BuildDeferred([&] {
    GameObject* go = GameObject::Create("ZoneCar");
    go->AddComponent<MeshFilter>(MeshBuilders::Box(Vec3(1.8f, 1.2f, 4)));
    go->AddComponent<MeshRenderer>(std::make_shared<Material>());
    go->AddComponent<VehicleDamage>()->strength = strength;
    go->AddComponent<VehicleHealth>()->isAI = ai;
    return go;
  });
  return car->GetComponent<VehicleHealth>();
}

// Takes a point in the car's own frame to world space. Nothing but the point is filled in; the
// rest of the contact keeps its defaults, so the zones have to be picked from position alone.
ContactPoint At(const GameObject& car, const Vec3& local) {
  ContactPoint c;
  c.point = car.transform().TransformPoint(local);
  return c;
}

// Stands in for both chase interfaces and registers itself under each. wrecks adds up the value
// passed in, not the calls, so an expected 1 means a single report worth 1. The two AiCarDestroyed
// overloads go to different counters.
struct Chase : flow::ChaseService, flow::ChaseWrecks {
  int destroyed = 0, aiDestroyed = 0, wrecks = 0;
  Ref<GameObject> lastWreck;
  void PlayerCarSpawned(GameObject&) override {}
  void AiCarDestroyed() override { ++aiDestroyed; }
  void PlayerDestroyed() override { ++destroyed; }
  void AiCarDestroyed(GameObject& wreck, int value, const Vec3&) override {
    wrecks += value;
    lastWreck = &wreck;
  }
  Chase() {
    flow::Access<flow::ChaseService>::Set(this);
    flow::Access<flow::ChaseWrecks>::Set(this);
  }
  // Takes the object out of both access points before it dies, so the next test cannot reach a
  // dangling pointer through them.
  ~Chase() override {
    flow::Access<flow::ChaseService>::Clear(this);
    flow::Access<flow::ChaseWrecks>::Clear(this);
  }
};

// The HUD's five zone images.
ShowVehicleHealth* ZoneImages() {
  GameObject* hud = GameObject::Create("VehicleHealthPanel");
  auto* show = hud->AddComponent<ShowVehicleHealth>();
  for (auto& image : show->vehicleParts) image = GameObject::Create("Zone", &hud->transform())->AddComponent<ui::Image>();
  return show;
}

TEST(VehicleHealth, HeadOnFrontRightHitAtFiftyMetresPerSecond) {
  VehicleWorld w;
  ShowVehicleHealth* show = ZoneImages();
  VehicleHealth* health = ZoneCar(0.1f, false);
  EXPECT_EQ(flow::keys::HitPoints.Get(), 0);
  EXPECT_FLOAT_EQ(health->totalHealth_, 5);
  // The contact lies at x = 0.5 and z = 2, so it costs front, body and right 0.5 apiece. The sum
  // goes from 5 to 5 − 3 × 0.5 = 3.5 and one hit is counted.
  health->ChassisDamage(At(health->gameObject(), {0.5f, 0, 2}), 50);  // ℓ = −0.5
  const Vehicle_Health& z = health->vehicle_Health;
  EXPECT_FLOAT_EQ(z.frontSide, 0.5f);
  EXPECT_FLOAT_EQ(z.body, 0.5f);
  EXPECT_FLOAT_EQ(z.rightSide, 0.5f);
  EXPECT_FLOAT_EQ(z.backSide, 1);
  EXPECT_FLOAT_EQ(z.leftSide, 1);
  EXPECT_FLOAT_EQ(health->currentHealth, 3.5f);
  EXPECT_EQ(flow::keys::HitPoints.Get(), 1);
  // Red stays full while green and blue follow the zone's health: 0.5 gives (1, 0.5, 0.5), and an
  // intact zone at 1 is plain white.
  const Color half(1, 0.5f, 0.5f, 1);
  for (int zone : {ShowVehicleHealth::kFront, ShowVehicleHealth::kBody, ShowVehicleHealth::kRight}) {
    const Color c = show->vehicleParts[static_cast<size_t>(zone)]->color;
    EXPECT_NEAR(c.g, half.g, 1e-5f) << zone;
    EXPECT_NEAR(c.b, half.b, 1e-5f) << zone;
  }
  EXPECT_EQ(show->vehicleParts[ShowVehicleHealth::kLeft]->color.g, 1) << "untouched zones stay white";
}

TEST(VehicleHealth, CentreLineHitsOneSideOnlyAndFrontIsClamped) {
  VehicleWorld w;
  VehicleHealth* health = ZoneCar(0.1f, false);
  // Half a length of 2 gives 2 / 70 ≈ 0.029 m as the edge of the strip around the centre line. The
  // contact at 0.99 of that falls just inside it, so neither front nor back pays; x = −0.5 still
  // costs the left side 0.1 at speed 10.
  const float edge = health->bounds.max().z / 70;
  health->ChassisDamage(At(health->gameObject(), {-0.5f, 0, edge * 0.99f}), 10);
  EXPECT_FLOAT_EQ(health->vehicle_Health.frontSide, 1);
  EXPECT_FLOAT_EQ(health->vehicle_Health.backSide, 1);
  EXPECT_FLOAT_EQ(health->vehicle_Health.leftSide, 0.9f);
  EXPECT_EQ(flow::keys::HitPoints.Get(), 0);
  // However hard the frontal hits, the front zone stays within 0..50.
  for (int i = 0; i < 5; ++i) health->ChassisDamage(At(health->gameObject(), {0.5f, 0, 2}), 100);
  EXPECT_FLOAT_EQ(health->vehicle_Health.frontSide, 0);
  EXPECT_LT(health->vehicle_Health.body, 0) << "the other zones are not clamped";
  // The centre-line contact left the count at 0, so the 5 comes from the five frontal hits alone.
  // Hits go on counting after the front zone has reached 0.
  EXPECT_EQ(flow::keys::HitPoints.Get(), 5);
}

TEST(VehicleHealth, DestructionIsReportedOnceAndAiCarsUseTheHarshRule) {
  VehicleWorld w;
  Chase chase;
  VehicleHealth* health = ZoneCar(0.1f, false);
  // Two contacts of one collision that both take the sum to zero or below.
  health->ChassisDamage(At(health->gameObject(), {0.5f, 0, 2}), 400);
  // The second contact reaches a car that is already down. isVehicleDown has to hold back another
  // report, or one crash would end the chase twice.
  health->ChassisDamage(At(health->gameObject(), {0.5f, 0, 2}), 400);
  EXPECT_LE(health->currentHealth, 0);
  EXPECT_TRUE(health->isVehicleDown);
  EXPECT_EQ(chase.destroyed, 1);

  VehicleHealth* ai = ZoneCar(0.1f, true);
  // A count of 7 shows up either mistake: an AI car adding a hit, or one resetting the player's
  // count to 0.
  flow::keys::HitPoints.Set(7);
  ai->ChassisDamage(At(ai->gameObject(), {0.5f, 0, 2}), 20);  // ℓ = −0.2
  // The loss of 0.2 leaves the body at 0.8, but the front ends at 0.08, a tenth of that. Under the
  // player's rule front and body came out equal after the same contact.
  EXPECT_NEAR(ai->vehicle_Health.frontSide, 0.08f, 1e-6f);
  EXPECT_NEAR(ai->vehicle_Health.body, 0.8f, 1e-6f);
  EXPECT_EQ(ai->hitsPoints, 0);
  EXPECT_EQ(flow::keys::HitPoints.Get(), 7) << "AI cars count no hits";
}

// The police car parked on the ground, the player's car beside it.
struct RamRig {
  // Members are built in this order and destroyed in reverse, so the world exists before the chase
  // and the cars and outlives the chase's access points.
  VehicleWorld w;
  Chase chase;
  GameObject* police = nullptr;
  GameObject* player = nullptr;
  DestructibleCarComponents* ram = nullptr;
  RamRig() {
    w.Ground();
    police = Resources::Instantiate(content::kPoliceCarPrefab, Vec3(0, 0.6f, 10), kQuatIdentity);
    player = w.Car("Hopper", Vec3(0, 0.6f, 0));
    ram = police->GetComponent<DestructibleCarComponents>();
    // Half a second lets both cars drop from 0.6 m onto their wheels before a test reads a
    // position or velocity.
    w.Seconds(0.5f);
  }
  // Builds a hit from behind by hand: the contact sits 2.3 m behind the police car's centre and
  // 0.4 m up, its normal pointing forward into the car. speed is the length of the relative
  // velocity. The position is read at the call, so the contact follows the car if it has moved.
  Collision From(GameObject& other, float speed) const {
    Collision c;
    c.relativeVelocity = Vec3(0, 0, -speed);
    c.gameObject = &other;
    c.transform = &other.transform();
    c.rigidbody = other.GetComponent<Rigidbody>();
    ContactPoint p;
    p.point = police->transform().position() + Vec3(0, 0.4f, -2.3f);
    p.normal = Vec3(0, 0, 1);
    c.contacts.push_back(p);
    return c;
  }
};

TEST(DestructibleCarComponents, ATouchSparksOnceASecondAndARamAbove50Wrecks) {
  RamRig r;
  ASSERT_NE(r.ram, nullptr);
  ParticleSystem* sparks = r.ram->sparks.Get();
  ASSERT_NE(sparks, nullptr);
  r.ram->OnCollisionEnter(r.From(*r.player, 30));
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_TRUE(r.police->activeSelf()) << "30 m/s only sparks";
  // Stopping the sparks by hand means that if they play after the second touch, that touch must
  // have started them.
  sparks->Stop(true);
  r.ram->OnCollisionEnter(r.From(*r.player, 30));
  EXPECT_FALSE(sparks->isPlaying()) << "locked out for a second";
  r.w.Seconds(1.1f);
  EXPECT_FALSE(r.ram->isTriggered);

  // Position and velocity are noted while the live car still exists, as the wreck has to take over
  // both.
  const Vec3 position = r.police->transform().position();
  const Vec3 motion = r.police->GetComponent<Rigidbody>()->velocity();
  r.ram->OnCollisionEnter(r.From(*r.player, 51));
  // The repeat is a plain method call, so it arrives even though the first ram has switched the
  // car off. The wreck must still count once.
  r.ram->OnCollisionEnter(r.From(*r.player, 51));
  EXPECT_FALSE(r.police->activeSelf()) << "the live car is gone at once";
  EXPECT_EQ(r.chase.wrecks, 1) << "counted once";
  GameObject* wreck = r.ram->AiCar.Get();
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->name, content::kPoliceCarWreckPrefab);
  EXPECT_LT(Distance(wreck->transform().position(), position), 1e-3f);
  // This has to be checked before another physics step runs: the wreck starts with the car's own
  // motion, and the push shows in its velocity after the two steps below.
  EXPECT_LT(Distance(wreck->GetComponent<Rigidbody>()->velocity(), motion), 1e-3f);
  EXPECT_NE(wreck->transform().Find(VehicleHealth::kWreckEffect), nullptr) << "carries the wreck effect";
  EXPECT_NE(wreck->GetComponent<VehicleDamage>(), nullptr) << "the wreck dents";
  r.w.Steps(2);
  EXPECT_GT(Magnitude(wreck->GetComponent<Rigidbody>()->velocity()), 5.0f) << "thrown by the push";
  r.w.Seconds(1.2f);
  EXPECT_EQ(GameObject::Find(content::kPoliceCarPrefab), nullptr) << "destroyed a second later";
}

TEST(DestructibleCarComponents, AiCarsNeverSparkOrWreckEachOther) {
  RamRig r;
  GameObject* other = Resources::Instantiate(content::kPoliceCarPrefab, Vec3(10, 0.6f, 10), kQuatIdentity);
  // 60 is above the 50 at which the player's car wrecks this one, so what spares the car is who
  // hit it, not how hard.
  r.ram->OnCollisionEnter(r.From(*other, 60));
  EXPECT_FALSE(r.ram->sparks->isPlaying());
  EXPECT_FALSE(r.ram->isTriggered);
  EXPECT_TRUE(r.police->activeSelf());
  EXPECT_EQ(r.chase.wrecks, 0);
}

TEST(CarDestroy, AStrippedCarDrivesOnForTenSecondsThenLiesLimp) {
  VehicleWorld w;
  w.Ground();
  GameObject* car = w.Car("Hopper");
  w.Seconds(0.5f);
  car->GetComponent<VehicleHealth>()->DestroyVehicle();
  EXPECT_NE(car->transform().Find(VehicleHealth::kWreckEffect), nullptr);
  // Stops at 9.8 s, just short of the ten, to show the car still whole; the 0.4 s that follow
  // carry it to 10.2 s, past the stripping.
  w.Seconds(9.8f);
  EXPECT_NE(car->GetComponent<VehicleController>(), nullptr);
  // Passing true takes in inactive children too, so an empty list later means the parts are gone
  // and not merely switched off.
  EXPECT_FALSE(car->GetComponentsInChildren<Wheel>(true).empty());
  w.Seconds(0.4f);
  EXPECT_EQ(car->GetComponent<VehicleController>(), nullptr);
  EXPECT_EQ(car->GetComponent<VehicleDamage>(), nullptr);
  EXPECT_TRUE(car->GetComponentsInChildren<Wheel>(true).empty());
  EXPECT_TRUE(car->GetComponentsInChildren<Suspension>(true).empty());
  EXPECT_TRUE(car->GetComponentsInChildren<Motor>(true).empty());
  EXPECT_TRUE(car->GetComponentsInChildren<AudioSource>(true).empty()) << "no motor sound";
  EXPECT_NE(car->GetComponent<Rigidbody>(), nullptr) << "the body stays";
  EXPECT_FALSE(car->GetComponentsInChildren<MeshRenderer>(true).empty());
  w.Seconds(1);
  EXPECT_GT(car->transform().position().y, -0.5f) << "rests on the ground as a body";
}

TEST(CarController, ABrakedWreckStandsStill) {
  VehicleWorld w;
  w.Ground();
  GameObject* police = Resources::Instantiate(content::kPoliceCarWreckPrefab, Vec3(0, 0.6f, 0), kQuatIdentity);
  w.Seconds(1);
  auto* controller = police->GetComponent<CarController>();
  // Taken after a second of settling, so the drop from 0.6 m does not count as creeping.
  const Vec3 start = police->transform().position();
  for (int i = 0; i < 250; ++i) {
    // The same command is given before each of the 250 steps. Over that whole time the car may
    // drift less than 5 cm.
    controller->Move(0, 0, -1, 1);
    w.Steps(1);
  }
  EXPECT_LT(Distance(police->transform().position(), start), 0.05f) << "no creeping backwards";
}

}  // namespace
}  // namespace cc
