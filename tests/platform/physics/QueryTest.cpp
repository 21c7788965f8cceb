/*
 * Exercises the physics world's queries (rays, lines, sphere sweeps, overlaps, bounds and closest
 * points) against small scenes whose answers can be worked out by hand. A test places objects with
 * the fixture's helpers, casts into them and compares the hit with the distances the placed shapes
 * give. Many queries come straight after an object is made or changed, with no physics step
 * between, so the world has to show such edits at once. The later tests switch colliders off,
 * change them and bring them back, or repeat rays through a gathered patch, to check that kept
 * data does not go stale.
 */
#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"

namespace cc::test {
namespace {

using QueryTest = PhysicsTest;

// A layer index, not a mask: queries take bits, so it is shifted into place as 1u << kGroundLayer.
constexpr int kGroundLayer = 9;

// The top face lies at 1.25 and the ray starts at y = 10, so the distance is 10 - 1.25 = 8.75.
TEST_F(QueryTest, RayStraightDownHitsTheGroundAtTheRightDistance) {
  GameObject* ground = Ground(1.25f);
  ground->layer = kGroundLayer;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 3}, kVecDown, hit));
  EXPECT_NEAR(hit.distance, 8.75f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 1.25f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 2.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hit.collider.Get(), ground->GetComponent<Collider>());
  EXPECT_EQ(hit.transform.Get(), &ground->transform());
  // Ground() adds a collider but no Rigidbody, so the hit must leave the body handle empty.
  EXPECT_FALSE(hit.rigidbody);

  // Masks: a mask without the ground's layer misses, one with only it hits.
  EXPECT_FALSE(Physics::Raycast({2, 10, 3}, kVecDown, hit, Physics::kInfinity,
                                Physics::kAllLayers & ~(1u << kGroundLayer)));
  EXPECT_TRUE(Physics::Raycast({2, 10, 3}, kVecDown, hit, Physics::kInfinity, 1u << kGroundLayer));
  // Too short, pointing away, or a zero direction: no hit.
  EXPECT_FALSE(Physics::Raycast({2, 10, 3}, kVecDown, 8.7f));
  // 8.7 m and 8.8 m bracket the true 8.75 m, which tests the length limit from both sides.
  EXPECT_TRUE(Physics::Raycast({2, 10, 3}, kVecDown, 8.8f));
  EXPECT_FALSE(Physics::Raycast({2, 10, 3}, kVecUp));
  // A zero vector cannot be normalised; the query has to answer false for it.
  EXPECT_FALSE(Physics::Raycast({2, 10, 3}, kVecZero));
}

TEST_F(QueryTest, RayHitsAMovingBodyAndTheMeshTriangle) {
  GameObject* ground = GameObject::Create("ground");
  // The quad reaches 10 m each way, so the second ray at x = 5, z = 2 clears the box and still
  // lands on a triangle.
  ground->AddComponent<MeshCollider>()->SetMesh(Quad(0, 10));
  GameObject* box = Box("box", {0, 5, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kVecDown, hit));
  EXPECT_EQ(hit.rigidbody.Get(), box->GetComponent<Rigidbody>());
  // The box is 1 m tall around y = 5, so its top is at 5.5 and the ray travels 10 - 5.5 = 4.5 m.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({5, 10, 2}, kVecDown, hit));
  EXPECT_EQ(hit.collider.Get(), ground->GetComponent<Collider>());
  // Only the sign is checked: a mesh hit names a triangle, where a hit on a box collider gives -1.
  EXPECT_GE(hit.triangleIndex, 0);
}

TEST_F(QueryTest, TriggersAreHitOnlyWhenAsked) {
  Ground();
  GameObject* zone = GameObject::Create("zone");
  // The zone hangs between the ray's start and the ground, so whichever name comes back tells
  // whether the trigger was counted.
  zone->transform().SetPosition({0, 3, 0});
  zone->AddComponent<BoxCollider>()->SetTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kVecDown, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "zone") << "triggers are hit by default";
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kVecDown, hit, Physics::kInfinity,
                               Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name, "ground");
  // Changes the world-wide default, which the next call picks up because it passes no trigger
  // argument of its own.
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kVecDown, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "ground");
}

TEST_F(QueryTest, IgnoreRaycastLayerIsSkippedByDefault) {
  Ground();
  GameObject* shield = Box("shield", {0, 3, 0});
  shield->GetComponent<Rigidbody>()->SetKinematic(true);
  // The shield is nearer to the ray's start than the ground, so only the layer filter can let the
  // ray past it. The default mask leaves this layer out; kAllLayers puts it back.
  shield->layer = Physics::kIgnoreRaycastLayer;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kVecDown, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "ground");
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kVecDown, hit, Physics::kInfinity, Physics::kAllLayers));
  EXPECT_EQ(hit.collider->gameObject().name, "shield");
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
  Ground();
  // Created as 6, 2, 4 on purpose of the check below: neither creation order nor its reverse is
  // sorted by distance, so an unsorted result would fail.
  for (float y : {6.0f, 2.0f, 4.0f}) {
    GameObject* o = GameObject::Create("at" + std::to_string(static_cast<int>(y)));
    o->transform().SetPosition({0, y, 0});
    o->AddComponent<SphereCollider>();
  }
  std::vector<RaycastHit> hits = Physics::RaycastAll({0, 10, 0}, kVecDown);
  ASSERT_EQ(hits.size(), 4u);
  const char* order[] = {"at6", "at4", "at2", "ground"};
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].collider->gameObject().name, order[i]);
  // The sphere at y = 6 is met at 6.5, half a metre above its centre, which gives 10 - 6.5 = 3.5.
  EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
  // The tops are met at 3.5, 5.5 and 7.5 m, so a 6 m ray reaches the first two spheres and stops
  // short of the third.
  EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, kVecDown, 6.0f).size(), 2u) << "up to 6 m";
}

TEST_F(QueryTest, LinecastSeesWhatLiesBetweenTwoPoints) {
  GameObject* wall = GameObject::Create("wall");
  wall->transform().SetPosition({0, 1, 5});
  // The wall is 0.2 m thick around z = 5, which puts the face towards the line's start at z = 4.9
  // with its normal along -z.
  wall->AddComponent<BoxCollider>()->SetSize({4, 2, 0.2f});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 10}, hit));
  EXPECT_NEAR(hit.point.z, 4.9f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  // This line ends 0.1 m in front of the wall, and the next one has equal ends and therefore no
  // direction; both must report nothing.
  EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 4.8f}));
  EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 0}));
}

TEST_F(QueryTest, OverlapSphereFindsCollidersTouchingIt) {
  Ground();
  GameObject* near = Box("near", {1.5f, 0.5f, 0});
  GameObject* far = Box("far", {5, 0.5f, 0});
  GameObject* zone = GameObject::Create("zone");
  zone->AddComponent<SphereCollider>()->SetTrigger(true);
  // The sphere dips to y = -0.2 and so meets the ground. The near box's closest point is (1, 1,
  // 0), 1 m away and inside the 1.2 m radius, while the far box only begins at x = 4.5.
  std::vector<Collider*> found = Physics::OverlapSphere({0, 1, 0}, 1.2f);
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->gameObject().name);
  // The whole vector is compared, so the order of the results is checked as well as their content.
  EXPECT_EQ(names, (std::vector<std::string>{"ground", "near", "zone"})) << "in creation order";
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 1.2f, Physics::kAllLayers,
                                   QueryTriggerInteraction::Ignore)
                .size(),
            2u);
  EXPECT_FALSE(Physics::CheckSphere({10, 5, 0}, 1));
  // The sphere's lowest point is y = 0.9, just under the far box's top at 1 but well clear of the
  // ground.
  EXPECT_TRUE(Physics::CheckSphere({5, 1.5f, 0}, 0.6f));
  (void)far;
  (void)near;
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
  Ground();
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 10, 0}, 1.0f, kVecDown, hit));
  // The distance is what the sphere's centre travels: it stops one radius above the ground, 10 - 1
  // = 9, while the hit point lies on the surface itself.
  EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
}

// The follow camera's cast: it starts inside a car and passes through every body on its
// way (the car, a crate, a trigger riding it) to stop at the first piece of scenery.
TEST_F(QueryTest, SceneryCastPassesThroughBodiesAndStopsAtScenery) {
  Ground();
  GameObject* car = Box("car", {0, 5, 0}, 1500, {2, 1, 4});
  // Car and crate are kinematic so that they hang where they were placed during the step below.
  car->GetComponent<Rigidbody>()->SetKinematic(true);
  GameObject* crate = Box("crate", {0, 2.5f, 0}, 10, {1, 1, 1});
  crate->GetComponent<Rigidbody>()->SetKinematic(true);
  GameObject* zone = GameObject::Create("zone", &car->transform());
  zone->AddComponent<BoxCollider>()->SetTrigger(true);
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCastScenery({0, 5, 0}, 0.3f, kVecDown, hit, 20));
  // The centre stops 0.3 m above the ground, so it travels 5 - 0.3 = 4.7 m; the 4.5 m sweep at the
  // end falls 0.2 m short.
  EXPECT_NEAR(hit.distance, 4.7f, 0.02f) << "the ground, not the car or the crate";
  EXPECT_FALSE(hit.rigidbody);
  ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.3f, kVecDown, hit, 20));
  // Which body is met is left open, as the sweep starts inside the car; it only has to be a body.
  EXPECT_TRUE(hit.rigidbody) << "the ordinary sweep stops at the first body";
  EXPECT_FALSE(Physics::SphereCastScenery({0, 5, 0}, 0.3f, kVecDown, hit, 4.5f)) << "too short for the ground";
}

// The four shapes stand far apart, so the downward ray near the end has only the box in its path.
TEST_F(QueryTest, BoundsAndClosestPointsOfEachShape) {
  GameObject* box = GameObject::Create("box");
  box->transform().SetPosition({10, 0, 0});
  box->transform().SetLocalScale({2, 1, 1});
  auto* bc = box->AddComponent<BoxCollider>();
  // The centre is an offset from the object, which puts the box's middle at (10, 1, 0). With the
  // doubled x scale it spans x 9 to 11 and y 0.5 to 1.5, the limits the later closest points are
  // clamped to.
  bc->SetCenter({0, 1, 0});
  Bounds b = bc->bounds();
  EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.size().x, 2.0f, 1e-4f) << "scale stretches the box";
  EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
  Vec3 c = bc->ClosestPoint({20, 1, 0});
  EXPECT_NEAR(c.x, 11.0f, 1e-4f);
  EXPECT_EQ(bc->ClosestPoint({10, 1, 0}), Vec3(10, 1, 0)) << "inside stays put";

  GameObject* ball = GameObject::Create("ball");
  auto* sc = ball->AddComponent<SphereCollider>();
  sc->SetRadius(2);
  c = sc->ClosestPoint({0, 10, 0});
  EXPECT_NEAR(c.y, 2.0f, 1e-4f);

  GameObject* pill = GameObject::Create("pill");
  pill->transform().SetPosition({0, 0, 20});
  auto* cc = pill->AddComponent<CapsuleCollider>();
  cc->SetRadius(0.5f);
  // The height counts the round caps: 3 m in all puts the tip at 1.5, and the side lies one
  // radius, 0.5, from the axis.
  cc->SetHeight(3);
  EXPECT_NEAR(cc->bounds().size().y, 3.0f, 1e-4f);
  c = cc->ClosestPoint({0, 10, 20});
  EXPECT_NEAR(c.y, 1.5f, 1e-4f);
  c = cc->ClosestPoint({3, 0, 20});
  EXPECT_NEAR(c.x, 0.5f, 1e-4f);

  // Eight corner points and no indices, so the collider is made convex before it gets this mesh.
  auto hull = std::make_shared<CollisionMesh>();
  hull->vertices = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                    {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  GameObject* rock = GameObject::Create("rock");
  rock->transform().SetPosition({0, 0, -20});
  auto* mc = rock->AddComponent<MeshCollider>();
  mc->SetConvex(true);
  mc->SetMesh(hull);
  c = mc->ClosestPoint({5, 0, -20});
  EXPECT_NEAR(c.x, 1.0f, 0.02f) << "hull margin is a centimetre";

  EXPECT_EQ(bc->ClosestPointOnBounds({20, 50, 0}), Vec3(11, 1.5f, 0));
  bc->SetEnabled(false);
  EXPECT_EQ(bc->bounds().size(), Vec3(0, 0, 0)) << "a disabled collider takes no room";
  // With the box off nothing else stands under (10, 10, 0), so a hit here could only come from the
  // switched-off shape.
  EXPECT_FALSE(Physics::Raycast({10, 10, 0}, kVecDown));
  bc->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({10, 10, 0}, kVecDown)) << "and is back when enabled";
}

TEST_F(QueryTest, AColliderSwitchedBackOnHasTheShapeItHasNowNotTheOneItLeftWith) {
  // A collider switched off keeps its shape for when it comes back; anything changed while
  // it was off must still show when it does.
  enum class WhileOff { Nothing, Resized, Rescaled, Destroyed };
  // One row of the table, run both as plain scenery and on a kinematic body, since the collider
  // has to come back correctly in either role.
  struct Case {
    WhileOff change;
    bool onKinematicBody;
    Vec3 expectedSize;
  };
  const Case cases[] = {
      {WhileOff::Nothing, false, {2, 2, 2}},   {WhileOff::Nothing, true, {2, 2, 2}},
      {WhileOff::Resized, false, {4, 2, 2}},   {WhileOff::Resized, true, {4, 2, 2}},
      {WhileOff::Rescaled, false, {6, 6, 6}},  {WhileOff::Rescaled, true, {6, 6, 6}},
      {WhileOff::Destroyed, false, {0, 0, 0}}, {WhileOff::Destroyed, true, {0, 0, 0}},
  };
  float x = 0;
  for (const Case& c : cases) {
    // Pads from earlier rows stay in the world, so each row moves 20 m along x to keep its rays
    // clear of them.
    x += 20;
    SCOPED_TRACE(testing::Message() << "change " << static_cast<int>(c.change) << ", on a body " << c.onKinematicBody);
    GameObject* pad = GameObject::Create("pad");
    pad->transform().SetPosition({x, 5, 0});
    if (c.onKinematicBody) pad->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* box = pad->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    // The collider goes through steps before it is switched off, so there is a shape in the world
    // to be kept.
    Step(2);
    ASSERT_TRUE(Physics::Raycast({x, 20, 0}, kVecDown));
    box->SetEnabled(false);
    Step(1);
    EXPECT_FALSE(Physics::Raycast({x, 20, 0}, kVecDown)) << "switched off";
    if (c.change == WhileOff::Resized) box->SetSize({4, 2, 2});
    if (c.change == WhileOff::Rescaled) pad->transform().SetLocalScale({3, 3, 3});
    if (c.change == WhileOff::Destroyed) {
      Destroy(pad);
      Step(1);
      EXPECT_FALSE(Physics::Raycast({x, 20, 0}, kVecDown)) << "destroyed while off";
      // A destroyed pad has nothing to switch back on, so the zero size in those rows is never
      // read.
      continue;
    }
    box->SetEnabled(true);
    Step(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 20, 0}, kVecDown, hit)) << "back on";
    // Rescaled by 3, the 2 m box is 6 m tall and its top is at 5 + 3 = 8.
    EXPECT_NEAR(hit.point.y, 5 + c.expectedSize.y / 2, 0.05f);
    // Resizing only widens x and leaves the top at y = 6, so the ray alone could not tell it from
    // an unchanged box; the bounds on every axis can.
    const Vec3 size = box->bounds().size();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.expectedSize[i], 0.1f) << "axis " << i;
  }
}

// Short rays over one patch, cast in a gathering of what lies there, find exactly what the
// same rays find walking the whole world: on a step, a tilted slab, a ball and a body. A box
// put in the patch meanwhile, and a body taken out, are seen at once.
TEST_F(QueryTest, RaysWithinAPatchFindWhatTheWholeWorldFinds) {
  Ground();
  StillBox("step", {-0.8f, 0.1f, 0.5f}, {1, 0.2f, 1});
  StillBox("slab", {0.8f, 0.1f, -0.6f}, {1.2f, 0.1f, 1.2f}, {0, 25, 14});
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition({0.2f, 0, 0.9f});
  ball->AddComponent<SphereCollider>()->SetRadius(0.35f);
  GameObject* crate = StillBox("crate", {-0.5f, 0.3f, -0.9f}, {0.5f, 0.6f, 0.5f});
  crate->AddComponent<Rigidbody>()->SetKinematic(true);
  Step();

  // The 144 origins run from -1.5 to 1.47 on both axes at y = 1, and the 1.5 m rays end at y =
  // -0.5. That keeps every ray inside the patch box used below.
  std::vector<Vec3> origins;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) origins.push_back({-1.5f + 0.27f * i, 1.0f, -1.5f + 0.27f * j});
  // A failed ASSERT_TRUE leaves only this lambda, which must return void for it to compile. The
  // vector has to be sized by the caller because results are written by index.
  auto castAll = [&](std::vector<RaycastHit>& hits) {
    for (size_t k = 0; k < origins.size(); ++k) ASSERT_TRUE(Physics::Raycast(origins[k], kVecDown, hits[k], 1.5f));
  };
  std::vector<RaycastHit> whole(origins.size()), near(origins.size());
  castAll(whole);
  {
    // The rays are not handed the patch; it serves them just by being alive, so the braces decide
    // which batch of casts runs with it.
    Physics::RaysWithin patch({-1.6f, -0.6f, -1.6f}, {1.6f, 1.1f, 1.6f});
    castAll(near);
  }
  for (size_t k = 0; k < origins.size(); ++k) {
    EXPECT_EQ(near[k].collider.Get(), whole[k].collider.Get()) << "ray " << k;
    // Compared exactly, without a tolerance: the patch may change how a hit is found but not its
    // value.
    EXPECT_EQ(near[k].point, whole[k].point) << "ray " << k;
  }

  // Stays alive to the end of the test, so the box added and the collider removed below both
  // change the world after the gathering was made.
  Physics::RaysWithin patch({-1.6f, -0.6f, -1.6f}, {1.6f, 1.1f, 1.6f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1.2f, 1, 1.2f}, kVecDown, hit, 1.5f));
  EXPECT_EQ(hit.collider->gameObject().name, "ground");
  StillBox("late", {1.2f, 0.25f, 1.2f}, {0.4f, 0.5f, 0.4f});
  ASSERT_TRUE(Physics::Raycast({1.2f, 1, 1.2f}, kVecDown, hit, 1.5f));
  EXPECT_EQ(hit.collider->gameObject().name, "late") << "a box added in the patch is hit";
  // The body and its collider are both switched off, leaving the ground as the next thing under
  // the crate's place.
  crate->GetComponent<Rigidbody>()->SetEnabled(false);
  crate->GetComponent<BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({-0.5f, 1, -0.9f}, kVecDown, hit, 1.5f));
  EXPECT_EQ(hit.collider->gameObject().name, "ground") << "a collider taken out is not";
}

}  // namespace
}  // namespace cc::test
