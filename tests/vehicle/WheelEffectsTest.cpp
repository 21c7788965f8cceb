// What a player car's tyres throw up: dust on the grass of a course and none on its road,
// smoke from tyres sliding on the road, and a cloud where the car hits a wall hard.
#include <gtest/gtest.h>

#include "content/career/TrackPieces.h"
#include "content/cars/CarTable.h"
#include "content/cars/WheelEffects.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleFixture.h"

namespace cc {
namespace {

struct Emitted {
  int64_t dust = 0, smoke = 0, crash = 0;
};

Emitted Count(const content::WheelEffects& fx) {
  Emitted e;
  for (const content::WheelEffects::Corner& c : fx.corners) {
    if (const ParticleSystem* p = c.dust.Get()) e.dust += p->totalEmitted();
    if (const ParticleSystem* p = c.smoke.Get()) e.smoke += p->totalEmitted();
  }
  if (const ParticleSystem* p = fx.crashSmoke.Get()) e.crash = p->totalEmitted();
  return e;
}

TEST(WheelEffects, DustOnGrassNoneOnTheRoadSmokeFromASlideAndACloudAtAHardHit) {
  enum class Drive { Straight, HandbrakeTurn, IntoWall };
  // Expected: 1 some, 0 none, -1 either (a tyre may spin or slide on the road as it starts
  // or hits, and smoke then is right).
  struct Case {
    const char* what;
    bool onRoad;
    Drive drive;
    int dust, smoke, crash;
  };
  const Case cases[] = {
      {"full throttle over grass", false, Drive::Straight, 1, 0, 0},
      {"full throttle along the road", true, Drive::Straight, 0, -1, 0},
      {"a handbrake turn on the road", true, Drive::HandbrakeTurn, 0, 1, 0},
      {"into a wall on the road", true, Drive::IntoWall, 0, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::VehicleWorld w;
    content::career::BuildGround(0);
    content::career::TrackPiece road;
    road.from = Vec3(0, 0.02f, -20);
    road.to = Vec3(0, 0.02f, 400);
    road.width = 14;
    road.thickness = 0.3f;
    content::career::BuildTrackPiece(road);
    if (c.drive == Drive::IntoWall) {
      GameObject* wall = GameObject::Create("Wall");
      wall->transform().SetPosition(Vec3(0, 1.5f, 45));
      wall->AddComponent<BoxCollider>()->SetSize(Vec3(14, 3, 1));
    }
    GameObject* car = w.Car(content::kCarTable[0].name, Vec3(c.onRoad ? 0.0f : 40.0f, 0.8f, 0));
    ASSERT_NE(car, nullptr);
    auto* vc = car->GetComponent<VehicleController>();
    auto* fx = car->GetComponent<content::WheelEffects>();
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->corners.size(), 4u);
    w.Seconds(1);  // settle on the springs
    vc->SetAccel(1);
    w.Seconds(c.drive == Drive::Straight ? 4.0f : 3.0f);
    if (c.drive == Drive::HandbrakeTurn) {
      // Speed first, then the handbrake and full lock throw the tail out.
      const Emitted before = Count(*fx);
      vc->SetAccel(0);
      vc->SetEbrake(1);
      vc->SetSteer(1);
      w.Seconds(1.5f);
      EXPECT_GT(Count(*fx).smoke, before.smoke);
    }
    if (c.drive == Drive::IntoWall) {
      const float speed = Magnitude(car->GetComponent<Rigidbody>()->velocity());
      ASSERT_GT(speed, 12.0f) << "z " << car->transform().position().z;
      w.Seconds(3);
    }
    const Emitted e = Count(*fx);
    auto check = [](int64_t emitted, int expected, const char* what) {
      if (expected >= 0) {
        EXPECT_EQ(emitted > 0, expected == 1) << what << " " << emitted;
      }
    };
    check(e.dust, c.dust, "dust");
    check(e.smoke, c.smoke, "smoke");
    check(e.crash, c.crash, "crash cloud");
  }
}

}  // namespace
}  // namespace cc
