// Rays against boxes land exactly on the box's faces: on still boxes, turned and stretched
// ones, and the boxes a body is built of while it moves.
#include <cmath>

#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"

namespace cc::test {
namespace {

using RayBoxTest = PhysicsTest;

// One box, one ray and the expected outcome. The direction need not have unit length, while the
// length and the distance are both in metres along it. For a miss, the distance and the normal are
// not looked at.
struct RayCase {
  const char* name;
  Vec3 boxAt, boxTurn, boxSize, boxScale;
  Vec3 from, direction;
  float length;
  bool hits;
  float distance;
  Vec3 normal;
};

// A 2 m cube at the origin unless a case turns, stretches or moves it.
const float kRoot2 = std::sqrt(2.0f);
// The half height of 1 m divided by cos 30° is about 1.155, so a ray from y = 5 meets the tilted
// top after about 3.845 m. Both constants are computed at start-up and must stay above the table
// that uses them, as globals in one file are set up in the order they are written.
const float kTilted = 1.0f / std::cos(30.0f * kDeg2Rad);  // height of a 30°-tilted top over the centre
// The cases come in near pairs. From (-3, 4) the slanted ray drops 3 m to meet the top at x = 0;
// from (-4, 3.5) it has gone 3 m across at y = 0.5 and meets the side instead. The grazing ray
// runs 0.1 mm inside the edge and must hit, while 1 mm outside must miss.
const RayCase kCases[] = {
    {"down onto the top", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {0.3f, 5, -0.6f}, {0, -1, 0}, 100, true, 4, {0, 1, 0}},
    {"along x onto a side", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {-5, 0.5f, 0.9f}, {1, 0, 0}, 100, true, 4, {-1, 0, 0}},
    {"up onto the bottom", {0, 3, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {0, -1, 0}, {0, 1, 0}, 100, true, 3, {0, -1, 0}},
    {"along -z onto the front", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {0, 0, 7}, {0, 0, -1}, 100, true, 6, {0, 0, 1}},
    {"slanted onto the top", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {-3, 4, 0}, {1, -1, 0}, 100, true, 3 * kRoot2, {0, 1, 0}},
    {"slanted onto a side", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {-4, 3.5f, 0}, {1, -1, 0}, 100, true, 3 * kRoot2, {-1, 0, 0}},
    {"grazing the top edge", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {-5, 0.9999f, 0.9999f}, {1, 0, 0}, 100, true, 4, {-1, 0, 0}},
    {"over the top by a hair", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {-5, 1.001f, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"past the side by a hair", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {1.001f, 5, 0}, {0, -1, 0}, 100, false, 0, {}},
    {"a hair too short", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {0, 5, 0}, {0, -1, 0}, 3.999f, false, 0, {}},
    {"just long enough", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {0, 5, 0}, {0, -1, 0}, 4.001f, true, 4, {0, 1, 0}},
    {"pointing away", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {0, 5, 0}, {0, 1, 0}, 100, false, 0, {}},
    {"from inside", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {0.2f, 0.1f, 0}, {0, 1, 0}, 100, false, 0, {}},
    {"onto a tilted top", {0, 0, 0}, {0, 0, 30}, {2, 2, 2}, {1, 1, 1}, {0, 5, 0}, {0, -1, 0}, 100, true, 5 - kTilted,
     {-0.5f, 0.8660254f, 0}},
    {"onto a turned corner's face", {0, 0, 0}, {0, 45, 0}, {2, 2, 2}, {1, 1, 1}, {-5, 0, 0.5f}, {1, 0, 0}, 100, true,
     5 - (kRoot2 - 0.5f), {-0.70710678f, 0, 0.70710678f}},
    {"onto a stretched box", {10, 0, 0}, {0, 0, 0}, {2, 2, 2}, {3, 1, 1}, {0, 0.5f, 0}, {1, 0, 0}, 100, true, 7, {-1, 0, 0}},
    {"onto a flat tile's top", {0, -0.5f, 0}, {0, 0, 0}, {40, 1, 40}, {1, 1, 1}, {13.7f, 1.2f, -9.1f}, {0, -1, 0}, 100, true,
     1.2f, {0, 1, 0}},
    {"past a flat tile's edge", {0, -0.5f, 0}, {0, 0, 0}, {40, 1, 40}, {1, 1, 1}, {20.001f, 1.2f, 0}, {0, -1, 0}, 100, false,
     0, {}},
};

TEST_F(RayBoxTest, RaysMeetStillBoxesExactly) {
  for (const RayCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each row, made before the box is created; otherwise boxes of earlier rows
    // would still be in the ray's way.
    Restart();
    GameObject* box = GameObject::Create("box");
    box->transform().SetPosition(c.boxAt);
    box->transform().SetEulerAngles(c.boxTurn);
    box->transform().SetLocalScale(c.boxScale);
    box->AddComponent<BoxCollider>()->SetSize(c.boxSize);
    RaycastHit hit;
    const bool hits = Physics::Raycast(c.from, c.direction, hit, c.length);
    // Stops the whole table on a wrong answer, since the values read further down mean nothing
    // without the expected hit.
    ASSERT_EQ(hits, c.hits);
    // The listing query must agree with the single one, with no second entry for the far side of
    // the same box.
    EXPECT_EQ(Physics::RaycastAll(c.from, c.direction, c.length).size(), c.hits ? 1u : 0u);
    if (!hits) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // Compares whole points, so a sideways error is caught that the distance alone would not show.
    EXPECT_NEAR(Magnitude(hit.point - (c.from + Normalized(c.direction) * c.distance)), 0, 1e-4f);
    EXPECT_NEAR(Magnitude(hit.normal - c.normal), 0, 1e-4f);
    EXPECT_EQ(hit.collider.Get(), box->GetComponent<Collider>());
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(hit.triangleIndex, -1);
  }
}

// A wheel's downward ray over a ground tile: wherever it starts over the tile it stands on
// the top face, and just past the tile's edge it finds nothing.
TEST_F(RayBoxTest, DownwardRaysOverAGroundTileLandOnItsTopAndNowhereElse) {
  GameObject* tile = GameObject::Create("tile");
  tile->transform().SetPosition({0, -0.5f, 0});
  // One metre tall around y = -0.5, the tile has its top at y = 0, so a downward ray's expected
  // distance is simply its starting height.
  tile->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  uint32_t seed = 12345;
  // A small generator with a fixed seed, so a failing point comes up again on the next run. The
  // unsigned product wraps by definition; dropping 8 bits leaves 24, which a float holds exactly,
  // and the division gives a value from 0 up to but not including 1.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  int hits = 0, misses = 0;
  float worst = 0;
  for (int i = 0; i < 2000; ++i) {
    // Starts reach half a metre past each edge and lie 0.3 to 1.3 m up, so the 2 m ray is long
    // enough from every one of them.
    const Vec3 from(-20.5f + 41 * next(), 0.3f + next(), -20.5f + 41 * next());
    // Between 19.999 and 20.001 neither flag is set: within a millimetre of the edge either answer
    // is accepted.
    const bool over = std::fabs(from.x) < 19.999f && std::fabs(from.z) < 19.999f;
    const bool past = std::fabs(from.x) > 20.001f || std::fabs(from.z) > 20.001f;
    RaycastHit hit;
    const bool found = Physics::Raycast(from, kVecDown, hit, 2.0f);
    if (over) {
      ASSERT_TRUE(found) << from.x << ", " << from.z;
      worst = std::max(worst, std::fabs(hit.distance - from.y));
      EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
      ++hits;
    } else if (past) {
      EXPECT_FALSE(found) << "a hit outside the tile at " << from.x << ", " << from.z;
      ++misses;
    }
  }
  EXPECT_LT(worst, 1e-4f) << "metres off the top face at worst";
  // Guards against a sampling change that leaves a branch untried. About (40/41)², or 95 %, of the
  // points fall over the tile, so some 1900 hits and 100 misses are expected.
  EXPECT_GT(hits, 1000);
  EXPECT_GT(misses, 50);
}

// A ray that starts inside one box goes on to the next thing on its way; of two boxes on
// its way the nearer is hit, and masks and triggers rule as for any collider.
TEST_F(RayBoxTest, TheNearestBoxOnTheWayIsHitAndFiltersHold) {
  GameObject* low = GameObject::Create("low");
  low->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  GameObject* high = GameObject::Create("high");
  high->transform().SetPosition({0, 5, 0});
  high->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  high->layer = 9;
  GameObject* zone = GameObject::Create("zone");
  zone->transform().SetPosition({0, 2.5f, 0});
  zone->AddComponent<BoxCollider>()->SetTrigger(true);
  RaycastHit hit;
  // The ray starts at the centre of the low box, which spans y -1 to 1; the zone's lower face is
  // at 2 and the high box's at 4.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kVecUp, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "zone") << "not the box the ray starts in";
  EXPECT_NEAR(hit.distance, 2, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kVecUp, hit, Physics::kInfinity, Physics::kAllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name, "high");
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  EXPECT_NEAR(hit.normal.y, -1, 1e-5f);
  // With the high box masked out and triggers ignored, only the box around the ray's start is
  // left, and that does not count.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kVecUp, hit, Physics::kInfinity, Physics::kAllLayers & ~(1u << 9),
                                QueryTriggerInteraction::Ignore));
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kVecDown, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "high") << "the nearer of two boxes";
  EXPECT_NEAR(hit.distance, 4, 1e-4f);
  std::vector<RaycastHit> all = Physics::RaycastAll({0, 10, 0}, kVecDown);
  // From above, the tops come at 4, 7 and 9 m: high, zone, low.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].collider->gameObject().name, "low");
  EXPECT_NEAR(all[2].distance, 9, 1e-4f);
}

// A body of two boxes, moving and turning: a ray finds the box it hits where the body is
// now, names that box's collider and the body.
TEST_F(RayBoxTest, RaysFindTheBoxesOfAMovingBody) {
  GameObject* car = GameObject::Create("car");
  car->transform().SetPosition({0, 10, 0});
  auto* body = car->AddComponent<Rigidbody>();
  // Without gravity the body just drifts and turns about the vertical, so the tops of its boxes
  // stay level and their heights can be checked closely.
  body->SetUseGravity(false);
  GameObject* cabin = GameObject::Create("cabin", &car->transform());
  cabin->transform().SetLocalPosition({0, 0, -1});
  cabin->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
  GameObject* bonnet = GameObject::Create("bonnet", &car->transform());
  // The bonnet is half as tall as the cabin and sits lower, so the two tops differ and a ray must
  // pick the right box to get its height.
  bonnet->transform().SetLocalPosition({0, -0.25f, 1});
  bonnet->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 2});
  body->SetVelocity({5, 0, 0});
  body->SetAngularVelocity({0, 0.5f, 0});
  Simulate(1);
  const Vec3 at = car->transform().position();
  ASSERT_GT(at.x, 4.0f) << "the body moved";
  // Read after the run, so the rays aim at where the boxes are now and not at where they were
  // built.
  const Vec3 front = bonnet->transform().position();
  const Vec3 back = cabin->transform().position();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(front + Vec3(0, 5, 0), kVecDown, hit));
  EXPECT_EQ(hit.collider.Get(), bonnet->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody.Get(), body);
  // The hit's transform is that of the body's object, while the collider names the child that was
  // struck.
  EXPECT_EQ(hit.transform.Get(), &car->transform());
  EXPECT_NEAR(hit.point.y, front.y + 0.25f, 1e-4f);
  EXPECT_EQ(hit.triangleIndex, -1);
  ASSERT_TRUE(Physics::Raycast(back + Vec3(0, 5, 0), kVecDown, hit));
  EXPECT_EQ(hit.collider.Get(), cabin->GetComponent<Collider>());
  EXPECT_NEAR(hit.point.y, back.y + 0.5f, 1e-4f);
  // Sideways through both along the body's own right axis: the near side of the cabin.
  const Vec3 right = car->transform().right();
  ASSERT_TRUE(Physics::Raycast(back - right * 6.0f, right, hit));
  EXPECT_EQ(hit.collider.Get(), cabin->GetComponent<Collider>());
  // Starting 6 m to the side of the cabin's centre, the ray meets its side 1 m before that centre,
  // after 5 m.
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  EXPECT_NEAR(Dot(hit.normal, right), -1, 1e-4f);
}

}  // namespace
}  // namespace cc::test
