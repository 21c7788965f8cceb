// Ready-made shapes: each has a mesh, a renderer and a collider that matches what is drawn.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/primitives/Primitives.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

TEST(Primitives, EachShapeIsSolidWhereItIsDrawn) {
  test::GameHarness harness{test::HarnessOptions::Bare()};
  // Each row gives what the shape should measure. The cylinder is 2 m tall about its centre, so
  // its top is at 1; the plane has no thickness, so its top is at 0.
  struct Case {
    PrimitiveType type;
    const char* name;
    float top;         // height of the top surface above the origin, metres
    Vec3 drawnExtent;  // full size of the mesh's bounds
  } cases[] = {
      {PrimitiveType::Cube, "Cube", 0.5f, {1, 1, 1}},
      {PrimitiveType::Sphere, "Sphere", 0.5f, {1, 1, 1}},
      {PrimitiveType::Cylinder, "Cylinder", 1.0f, {1, 2, 1}},
      {PrimitiveType::Plane, "Plane", 0.0f, {10, 0, 10}},
  };
  // Shapes are set 20 m apart. The widest, the plane, reaches 5 m to each side, so a ray down at x
  // can meet no neighbour.
  float x = 0;
  for (const Case& c : cases) {
    GameObject* go = CreatePrimitive(c.type);
    ASSERT_TRUE(go) << c.name;
    go->transform().SetPosition({x, 0, 0});
    EXPECT_EQ(go->name, c.name);
    auto* filter = go->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh()) << c.name;
    Vec3 size = filter->sharedMesh()->bounds.size();
    EXPECT_NEAR(size.x, c.drawnExtent.x, 1e-3f) << c.name;
    EXPECT_NEAR(size.y, c.drawnExtent.y, 1e-3f) << c.name;
    EXPECT_NEAR(size.z, c.drawnExtent.z, 1e-3f) << c.name;
    auto* renderer = go->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMaterial()) << c.name;
    EXPECT_TRUE(renderer->IsActiveAndEnabled()) << c.name;
    ASSERT_TRUE(go->GetComponent<Collider>()) << c.name;
    // A ready-made shape is fixed scenery until a body is added, as the next test does.
    EXPECT_EQ(go->GetComponent<Rigidbody>(), nullptr) << c.name;

    // A ray from above meets the collider at the drawn top surface.
    RaycastHit hit;
    // No frame runs between placing the shape and casting the ray, so the query itself must see
    // the new position.
    ASSERT_TRUE(Physics::Raycast({x, 20, 0}, kVecDown, hit)) << c.name;
    EXPECT_EQ(hit.collider.Get(), go->GetComponent<Collider>()) << c.name;
    EXPECT_NEAR(hit.point.y, c.top, 0.02f) << c.name;
    x += 20;
  }
  EXPECT_TRUE(CreatePrimitive(PrimitiveType::Cube)->GetComponent<BoxCollider>());
  EXPECT_TRUE(CreatePrimitive(PrimitiveType::Sphere)->GetComponent<SphereCollider>());
  // The cylinder's collider is built from a mesh and must be marked convex.
  EXPECT_TRUE(CreatePrimitive(PrimitiveType::Cylinder)->GetComponent<MeshCollider>()->convex());
}

TEST(Primitives, ACylinderWithABodyRestsOnItsFlatEnd) {
  test::GameHarness harness{test::HarnessOptions::Bare()};
  GameObject* floor = CreatePrimitive(PrimitiveType::Plane);
  // The plane is 10 m wide, so this makes a floor of 50 by 50 m.
  floor->transform().SetLocalScale({5, 1, 5});
  GameObject* drum = CreatePrimitive(PrimitiveType::Cylinder);
  drum->transform().SetPosition({0, 3, 0});
  drum->AddComponent<Rigidbody>()->SetMass(20);
  harness.Seconds(3);
  // Half of the 2 m height puts the centre at 1. A drum lying on its side would have its centre at
  // 0.5 and its up axis level, so the two checks together prove that it stands.
  EXPECT_NEAR(drum->transform().position().y, 1.0f, 0.05f);
  EXPECT_NEAR(drum->transform().up().y, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace cc
