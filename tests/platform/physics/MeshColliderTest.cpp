/*
 * Drops boxes and casts rays onto mesh colliders to check that their shape comes from the mesh as
 * it was when assigned. Resting heights reveal which shape is in use: a body settles at the
 * surface height plus half its own height.
 */
#include "PhysicsTestScene.h"
#include "platform/core/Transform.h"

namespace cc::test {
namespace {

using MeshColliderTest = PhysicsTest;

TEST_F(MeshColliderTest, RebuiltMeshColliderCollidesWithItsNewShape) {
  GameObject* floor = GameObject::Create("floor");
  auto* collider = floor->AddComponent<MeshCollider>();
  auto mesh = Quad(0, 10);
  collider->SetMesh(mesh);
  GameObject* box = Box("box", {0, 5, 0});
  Simulate(2);
  ASSERT_NEAR(box->transform().position().y, 0.5f, 0.02f);

  // Dent the mesh upward by 2 m: nothing changes until the mesh is assigned again.
  for (Vec3& v : mesh->vertices) v.y = 2;
  // Lifts the box back up so that it has to land again on whatever shape is there now.
  box->transform().SetPosition({0, 5, 0});
  Simulate(2);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f) << "the shape is a copy";

  // The edited mesh is the same object as before, so going through null makes the second call a
  // real change of mesh.
  collider->SetMesh(nullptr);
  collider->SetMesh(mesh);
  box->transform().SetPosition({0, 5, 0});
  Simulate(2);
  EXPECT_NEAR(box->transform().position().y, 2.5f, 0.02f) << "lands on the rebuilt shape";
  RaycastHit hit;
  // Cast at x = 3, z = 3, clear of the box, so the ray meets the mesh itself.
  ASSERT_TRUE(Physics::Raycast({3, 10, 3}, kVecDown, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST_F(MeshColliderTest, ConvexMeshOnAMovingBodyRebuildsWithTheBody) {
  Ground();
  auto mesh = std::make_shared<CollisionMesh>();
  // The corners of a unit cube without indices: a hull needs only the points.
  mesh->vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                    {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
  GameObject* crate = GameObject::Create("crate");
  crate->transform().SetPosition({0, 3, 0});
  auto* collider = crate->AddComponent<MeshCollider>();
  collider->SetMesh(mesh);  // not marked convex: a moving body uses the hull anyway
  crate->AddComponent<Rigidbody>();
  Simulate(3);
  // Half the height, 0.5, plus about a centimetre of hull margin.
  EXPECT_NEAR(crate->transform().position().y, 0.51f, 0.02f);

  // A taller crate after a rebuild stands higher.
  auto tall = std::make_shared<CollisionMesh>(*mesh);
  // The corners move to y = -1.5 and 1.5. The new hull starts about 1 m deep in the ground and has
  // to be pushed out before it rests at 1.51.
  for (Vec3& v : tall->vertices) v.y *= 3;
  collider->SetMesh(tall);
  Simulate(3);
  EXPECT_NEAR(crate->transform().position().y, 1.51f, 0.03f);
}

TEST_F(MeshColliderTest, BadTrianglesAreReportedAndLeaveNoShape) {
  Log::Capture log;
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Index 7 lies beyond the three vertices, so the triangle cannot be built.
  mesh->indices = {0, 1, 7};
  GameObject* floor = GameObject::Create("floor");
  floor->AddComponent<MeshCollider>()->SetMesh(mesh);
  // This point lies inside the triangle the first three vertices would form, so a hit would mean
  // some shape was made after all.
  EXPECT_FALSE(Physics::Raycast({0.2f, 5, 0.2f}, kVecDown));
  EXPECT_EQ(log.Count(LogLevel::Error, "MeshCollider on \"floor\""), 1);
  Step(3);
  EXPECT_EQ(log.Count(LogLevel::Error, "MeshCollider on \"floor\""), 1) << "logged once";
}

}  // namespace
}  // namespace cc::test
