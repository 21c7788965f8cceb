// Meshes and the procedural shapes: winding, normals, bounds, the edit-and-mark-dirty
// protocol, and mesh filters' shared versus own meshes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Bounds.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"

namespace cc {
namespace {

// Exercises the procedural mesh builders, the mesh's own bookkeeping and the mesh filter's
// copy-on-edit. The shape tests run a table of builders and compare geometric face normals with
// the stored normals and with a per-shape outward direction. The mesh tests edit the public arrays
// directly, so bounds, normals and version change through explicit calls made after the edit. The
// filter test then shows two filters holding one mesh until one of them asks for an editable copy.
Vec3 FaceNormal(const Mesh& m, size_t t) {
  const Vec3& a = m.vertices[m.triangles[t]];
  const Vec3& b = m.vertices[m.triangles[t + 1]];
  const Vec3& c = m.vertices[m.triangles[t + 2]];
  return glm::cross(b - a, c - a);
}

// Takes the same kind of index as the face normal helper: an offset into the index array that
// steps by three, not a triangle number. The centroid stands for the whole triangle when asking
// which way is outwards.
Vec3 Centroid(const Mesh& m, size_t t) {
  return (m.vertices[m.triangles[t]] + m.vertices[m.triangles[t + 1]] + m.vertices[m.triangles[t + 2]]) / 3.0f;
}

// Each shape with the direction "outwards" at a point of its surface and its expected box.
struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> build;
  // Only the sign of a dot product with this vector is used, so it need not be of unit length.
  std::function<Vec3(const Vec3&)> outward;
  Vec3 size;
};

// The expected sizes follow from the arguments. The cylinder of radius 0.5 and height 2 fills 1 by
// 2 by 1, and the torus reaches 2 + 0.5 from its centre, so it is 5 across and as thick as its
// tube, 1.
const ShapeCase kShapes[] = {
    {"box", [] { return MeshBuilders::Box({2, 1, 4}, {3, 2, 5}); }, [](const Vec3& p) { return p; }, {2, 1, 4}},
    {"sphere", [] { return MeshBuilders::Sphere(1.5f, 20, 12); }, [](const Vec3& p) { return p; }, {3, 3, 3}},
    {"cylinder", [] { return MeshBuilders::Cylinder(0.5f, 2, 16); },
     [](const Vec3& p) {
       // Caps face along y, the side away from the axis.
       if (std::fabs(std::fabs(p.y) - 1) < 1e-4f) return Vec3(0, p.y, 0);
       return Vec3(p.x, 0, p.z);
     },
     {1, 2, 1}},
    {"torus", [] { return MeshBuilders::Torus(2, 0.5f, 32, 12); },
     [](const Vec3& p) {
       // The ring lies in the x-y plane. For p = (2.5, 0, 0) the nearest centre point is (2, 0,
       // 0), which leaves (0.5, 0, 0) pointing out of the tube.
       Vec3 ring = glm::normalize(Vec3(p.x, p.y, 0)) * 2.0f;  // nearest point of the tube's centre line
       return p - ring;
     },
     {5, 5, 1}},
    {"plane", [] { return MeshBuilders::Plane(4, 6, 3, 2); }, [](const Vec3&) { return Vec3(0, 1, 0); }, {4, 0, 6}},
    {"quad", [] { return MeshBuilders::Quad(2, 1); }, [](const Vec3&) { return Vec3(0, 0, -1); }, {2, 1, 0}},
};

TEST(MeshBuilders, EveryShapeFacesOutwardWithMatchingNormalsAndBounds) {
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    auto mesh = shape.build();
    std::string problem;
    // Asserted first because the loops below index the vertices through the triangles, and a bad
    // index would read past the array.
    ASSERT_TRUE(mesh->Validate(&problem)) << problem;
    ASSERT_GT(mesh->triangleCount(), 0);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    int inward = 0;
    for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
      Vec3 n = FaceNormal(*mesh, t);
      // With almost no area the cross product has no usable direction. A zero vector would count
      // as inward and also fail the normal check below.
      if (glm::length(n) < 1e-9f) continue;  // a pole's sliver
      // Counted rather than checked here, so a wrongly wound shape gives one failure instead of
      // one per triangle.
      if (glm::dot(n, shape.outward(Centroid(*mesh, t))) <= 0) ++inward;
      for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(n, mesh->normals[mesh->triangles[t + k]]), 0);
    }
    EXPECT_EQ(inward, 0) << "triangles wound the wrong way";
    for (const Vec3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    EXPECT_NEAR(mesh->bounds.size().x, shape.size.x, 1e-3f);
    EXPECT_NEAR(mesh->bounds.size().y, shape.size.y, 1e-3f);
    EXPECT_NEAR(mesh->bounds.size().z, shape.size.z, 1e-3f);
  }
}

TEST(MeshBuilders, BoxSubdivisionsSplitEveryFace) {
  auto box = MeshBuilders::Box({1, 1, 1}, {2, 3, 4});
  // Quads per face pair: x-y faces 2·3, y-z faces 3·4, x-z faces 2·4; two triangles each.
  EXPECT_EQ(box->triangleCount(), 2 * 2 * (2 * 3 + 3 * 4 + 2 * 4));
  // Each face has its own grid of (segments + 1) points per side, giving 2 · (12 + 20 + 15) = 94.
  // Vertices on the edges are repeated per face, which lets neighbouring faces keep different
  // normals.
  EXPECT_EQ(box->vertexCount(), 2 * (3 * 4 + 4 * 5 + 3 * 5));
  auto flat = MeshBuilders::Box({1, 1, 1}, {0, -2, 1});  // clamped to one segment
  EXPECT_EQ(flat->triangleCount(), 12);
}

TEST(Mesh, DentRecalculateAndBoundsFollowTheVertices) {
  auto box = MeshBuilders::Box({2, 2, 2}, {4, 4, 4});
  const uint64_t v0 = box->Version();
  std::vector<bool> onFront(box->vertices.size());
  // Recorded before the dent because RecalculateNormals overwrites the normals. Position alone
  // would not do: side faces also have vertices at z = 1, with normals of their own.
  for (size_t i = 0; i < box->vertices.size(); ++i) onFront[i] = box->normals[i].z > 0.99f;
  // Push the middle of the +z face inwards, as a blow would.
  int moved = 0;
  // Four segments over a width of 2 put grid points at -1, -0.5, 0, 0.5 and 1, so one vertex sits
  // at the middle of the face.
  for (Vec3& p : box->vertices)
    if (p.z > 0.99f && std::fabs(p.x) < 0.01f && std::fabs(p.y) < 0.01f) {
      p.z = 0.5f;
      ++moved;
    }
  ASSERT_EQ(moved, 1);
  box->MarkDirty();
  EXPECT_GT(box->Version(), v0);
  box->RecalculateNormals();
  box->RecalculateBounds();
  EXPECT_NEAR(box->bounds.max().z, 1.0f, 1e-5f) << "the corners still reach the old face";
  // Normals of the dent's neighbours now lean; a far corner of that face stays flat.
  for (size_t i = 0; i < box->vertices.size(); ++i) {
    const Vec3& p = box->vertices[i];
    if (!onFront[i]) continue;
    // The triangles meeting at this corner do not reach the dented middle, so its normal must not
    // change.
    if (std::fabs(p.x - 1) < 1e-4f && std::fabs(p.y - 1) < 1e-4f) {
      EXPECT_NEAR(box->normals[i].z, 1.0f, 1e-4f);
    }
    // This vertex is one grid step from the middle and shares triangles with it, which now slope
    // down to z = 0.5.
    if (std::fabs(p.x - 0.5f) < 1e-4f && std::fabs(p.y) < 1e-4f) {
      EXPECT_LT(box->normals[i].z, 0.99f);
    }
  }
  // Pulling a vertex out grows the box.
  box->vertices[0] = Vec3(0, 0, 3);
  box->RecalculateBounds();
  EXPECT_NEAR(box->bounds.max().z, 3.0f, 1e-5f);
}

TEST(Mesh, ValidateNamesTheProblem) {
  struct Case {
    const char* what;
    std::function<void(Mesh&)> spoil;
    const char* expect;
  };
  const Case cases[] = {
      {"index past the end", [](Mesh& m) { m.triangles[2] = 99; }, "index 99"},
      {"partial triangle", [](Mesh& m) { m.triangles.push_back(0); }, "whole number"},
      {"short normals", [](Mesh& m) { m.normals.pop_back(); }, "normals"},
      {"short uvs", [](Mesh& m) { m.uv.pop_back(); }, "uvs"},
      {"short colours", [](Mesh& m) { m.colors.assign(1, Color::White()); }, "colours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = MeshBuilders::Quad();
    std::string problem;
    // The untouched quad has to pass, so that the failure below can only come from the spoiling
    // step.
    ASSERT_TRUE(m->Validate(&problem));
    c.spoil(*m);
    EXPECT_FALSE(m->Validate(&problem));
    // Matches a fragment, which leaves the rest of the message free to change.
    EXPECT_NE(problem.find(c.expect), std::string::npos) << problem;
  }
}

TEST(Mesh, CopiesAreNewMeshesWithTheSameArrays) {
  auto a = MeshBuilders::Sphere(1);
  Mesh b(*a);
  EXPECT_NE(a->Id(), b.Id());
  EXPECT_EQ(a->vertices, b.vertices);
  EXPECT_EQ(a->triangles, b.triangles);
  b.vertices[0] = Vec3(9);
  EXPECT_NE(a->vertices[0], Vec3(9));
}

TEST(Bounds, TransformedBoxHoldsTheTransformedCorners) {
  Bounds local(Vec3(1, 0, 0), Vec3(2, 1, 4));
  // Read from right to left: scale by 2, turn a quarter about y, then move.
  Mat4 m = glm::translate(Mat4(1), Vec3(5, 2, -1)) * glm::mat4_cast(Euler(0, 90, 0)) * glm::scale(Mat4(1), Vec3(2));
  Bounds world = TransformBounds(local, m);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the sign per axis; i = 5 gives (+, -, +).
    Vec3 corner = local.center + local.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    Vec3 p = Vec3(m * Vec4(corner, 1));
    // Each corner is drawn a ten-thousandth of the way towards the centre, so rounding cannot put
    // it just outside the box.
    EXPECT_TRUE(world.Contains(p + (world.center - p) * 1e-4f));
  }
  // The local depth of 4, doubled, lies along x as 8; the local width of 2 becomes 4 along z.
  EXPECT_NEAR(world.size().x, 8, 1e-4f);  // turned a quarter: z extent becomes x
  EXPECT_NEAR(world.size().z, 4, 1e-4f);
}

TEST(MeshFilter, SharedMeshIsCopiedOnceOnFirstEdit) {
  Engine engine;
  auto shared = MeshBuilders::Box({1, 1, 1});
  auto* a = GameObject::Create("A")->AddComponent<MeshFilter>(shared);
  auto* b = GameObject::Create("B")->AddComponent<MeshFilter>(shared);
  EXPECT_FALSE(a->HasOwnMesh());
  // Calling mesh() is what takes the copy, even before anything is written; sharedMesh() below
  // leaves the sharing intact.
  Mesh* own = a->mesh();
  EXPECT_TRUE(a->HasOwnMesh());
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(a->mesh(), own) << "the copy is taken once";
  own->vertices[0] = Vec3(7);
  EXPECT_NE(shared->vertices[0], Vec3(7));
  EXPECT_EQ(b->sharedMesh(), shared);
  a->SetSharedMesh(shared);
  EXPECT_FALSE(a->HasOwnMesh());
  // A filter created without a mesh still hands out an empty one to edit, not null.
  auto* empty = GameObject::Create("C")->AddComponent<MeshFilter>();
  EXPECT_NE(empty->mesh(), nullptr);
  EXPECT_EQ(empty->mesh()->vertexCount(), 0);
}

}  // namespace
}  // namespace cc
