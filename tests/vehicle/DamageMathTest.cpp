// The arithmetic of a dent: the reach exponent and falloff, and the vertex loop's culling
// (mesh bounds, squared distance) giving exactly what visiting every vertex gives.
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/DamageMath.h"

namespace {

using cc::Vec3;
using vehicle::Falloff;
using vehicle::MeshDent;
using vehicle::meshVerts;

TEST(DamageMath, ReachExponentAndReachOfTheWorkedValues) {
  struct Case {
    float magnitude, k, reach;
  } cases[] = {{4, 1.0f, 1.0f}, {25, 3.95f, 1.42f}, {100, 11.18f, 1.24f}};
  for (const Case& c : cases) {
    const Falloff f = Falloff::ForMagnitude(c.magnitude);
    EXPECT_NEAR(f.k, c.k, 0.01f) << c.magnitude;
    EXPECT_NEAR(f.Reach(), c.reach, 0.01f) << c.magnitude;
    // At the reach the falloff is 0.001; full weight 0.01 k holds close in.
    EXPECT_NEAR(f.F(f.Reach()), 0.001f, 1e-5f);
  }
  // M 100: full weight within about 0.81 m; the largest move of one vertex about 1.25 m.
  const Falloff f = Falloff::ForMagnitude(100);
  EXPECT_FLOAT_EQ(f.Weight(f.F(0.8f)), 0.01f * f.k);
  EXPECT_LT(f.Weight(f.F(0.83f)), 0.01f * f.k);
  EXPECT_NEAR(0.01f * f.k * f.k, 1.25f, 0.01f);
  EXPECT_TRUE(std::isinf(f.F(0))) << "a point right at the impact gets the full weight";
  EXPECT_FLOAT_EQ(f.Weight(f.F(0)), 0.01f * f.k);
  EXPECT_EQ(Falloff::K(0), 0);
}

TEST(DamageMath, KOneMovesAHalfMetrePointByTheFifthOfFullWeightAndNotAMetrePoint) {
  // M 4 (k 1): a vertex 0.5 m away moves by |Tc| × s × min(0.01, 0.002) × m.
  meshVerts mesh({Vec3(0.5f, 0, 0), Vec3(1.0f, 0, 0), Vec3(0, 0.999f, 0)});
  MeshDent dent;
  dent.push = Vec3(0, 0, 1);  // Tc (|Tc| = k = 1)
  dent.scale = 0.8f;          // s × m
  dent.seamless = true;       // no projection term
  ASSERT_TRUE(vehicle::DentVertices(mesh, dent, Falloff::ForMagnitude(4), false));
  EXPECT_NEAR(mesh.verts[0].z, 1 * 0.8f * 0.002f, 1e-7f);
  EXPECT_EQ(mesh.verts[1], Vec3(1, 0, 0)) << "at the reach f is not above 0.001";
  EXPECT_GT(mesh.verts[2].z, 0) << "just inside the reach";
}

// The straightforward pass: every vertex, a power per vertex, no culling.
void ReferenceDent(std::vector<Vec3>& verts, const MeshDent& dent, float k) {
  for (Vec3& x : verts) {
    const float f = 0.001f * k / std::pow(cc::Distance(x, dent.point), k);
    if (!(f > 0.001f)) continue;
    x += dent.push * (dent.scale * std::min(0.01f * k, f));
  }
}

TEST(DamageMath, CulledPassEqualsTheReferenceAndSkipsMeshesOutOfReach) {
  std::vector<Vec3> cloud;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) cloud.push_back(Vec3(i * 0.05f - 1, j * 0.05f - 1, 0.3f * std::sin(i * 0.4f)));
  for (float magnitude : {2.0f, 16.0f, 60.0f, 100.0f}) {
    meshVerts mesh(cloud);
    std::vector<Vec3> reference = cloud;
    MeshDent dent;
    dent.point = Vec3(0.1f, -0.2f, 0.05f);
    dent.push = Vec3(0.3f, 0, -1);
    dent.scale = 0.7f;
    const Falloff falloff = Falloff::ForMagnitude(magnitude);
    vehicle::DentVertices(mesh, dent, falloff, true);
    ReferenceDent(reference, dent, falloff.k);
    for (size_t i = 0; i < cloud.size(); ++i) ASSERT_EQ(mesh.verts[i], reference[i]) << magnitude << " vertex " << i;
    for (const Vec3& v : mesh.verts) EXPECT_TRUE(mesh.bounds.Contains(v)) << "bounds keep every moved vertex";
  }
  // A mesh whose box lies beyond the reach is not visited (and not changed).
  meshVerts far(cloud);
  MeshDent dent;
  dent.point = Vec3(0, 0, 5);
  dent.push = Vec3(0, 0, 1);
  dent.scale = 1;
  EXPECT_FALSE(vehicle::DentVertices(far, dent, Falloff::ForMagnitude(100), true));
  EXPECT_EQ(far.verts, cloud);
}

TEST(DamageMath, RestoreGivesBackTheInitialPositionsExactly) {
  meshVerts mesh({Vec3(0.1f, 0.2f, 0.3f), Vec3(-0.4f, 0.5f, 0.6f)});
  MeshDent dent;
  dent.push = Vec3(0, -1, 0);
  dent.scale = 1;
  ASSERT_TRUE(vehicle::DentVertices(mesh, dent, Falloff::ForMagnitude(50), false));
  EXPECT_NE(mesh.verts, mesh.initialVerts);
  const Vec3* storage = mesh.verts.data();
  mesh.Restore();
  EXPECT_EQ(mesh.verts, mesh.initialVerts);
  EXPECT_EQ(mesh.verts.data(), storage) << "restored in place";
}

}  // namespace
