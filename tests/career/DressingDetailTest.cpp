// A level's dressing laid out for the renderer's distance cuts: batches cut into cells of the
// ground, each tree whole in the cell of its foot, the fine trees and their coarse stand-ins
// in cells with the same anchors and complementary draw bands, and thin props, the backdrop
// and the towers marked so the renderer leaves out only what cannot show.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content/career/LevelData.h"
#include "content/career/Scenery.h"
#include "content/career/TrackPieces.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

using content::career::MeshBatch;

// Checks that `m`'s runs cover its triangles once, one after another, each inside its box.
void ExpectRunsCoverTheMesh(const Mesh& m) {
  std::string problem;
  EXPECT_TRUE(m.Validate(&problem)) << problem;
  ASSERT_FALSE(m.runs.empty());
  uint32_t next = 0;
  for (const MeshChunk& run : m.runs) {
    EXPECT_EQ(run.firstIndex, next);
    next = run.firstIndex + run.indexCount;
    Bounds grown = run.bounds;
    grown.Expand(1e-3f);
    for (uint32_t i = run.firstIndex; i < next; ++i) EXPECT_TRUE(grown.Contains(m.vertices[m.triangles[i]]));
  }
  EXPECT_EQ(next, m.triangles.size());
}

// The run of `m` holding index position `i`.
const MeshChunk* RunOf(const Mesh& m, size_t i) {
  for (const MeshChunk& run : m.runs)
    if (i >= run.firstIndex && i < run.firstIndex + run.indexCount) return &run;
  return nullptr;
}

TEST(DressingDetail, BatchesInCellsKeepEachPlacedThingWholeAndMatchTheirStandIns) {
  test::GameHarness h(test::HarnessOptions::Bare());
  const auto fine = MeshBuilders::Sphere(1, 12, 8), coarse = MeshBuilders::Box({2, 2, 2});
  MeshBatch near, far, loose;
  for (MeshBatch* b : {&near, &far, &loose}) b->UseCells(32);
  // Trees whose crowns reach over a cell's edge from their feet, in an order that jumps
  // between cells as a grove does.
  const Vec3 feet[] = {{31, 0, 5}, {-40, 0, 70}, {33, 0, 12}, {100, 0, -3}, {-1, 0, -1}, {63.5f, 0, 31.5f}};
  for (const Vec3& foot : feet) {
    for (auto [batch, shape] : {std::pair{&near, fine}, std::pair{&far, coarse}}) {
      batch->Place(foot);
      batch->Add(*shape, foot, kQuatIdentity, kVecOne);
      batch->Add(*shape, foot + Vec3(1.5f, 4, 1.5f), kQuatIdentity, kVecOne);  // over the edge
    }
  }
  // Posts added with no place go by where they stand.
  for (float x : {5.0f, 40.0f, 70.0f}) loose.Add(*coarse, {x, 0, 5}, kQuatIdentity, {0.1f, 7, 0.1f});
  const size_t fineTriangles = near.triangleCount();
  const std::shared_ptr<Mesh> nearMesh = near.TakeMesh("near"), farMesh = far.TakeMesh("far"),
                              looseMesh = loose.TakeMesh("posts");

  ExpectRunsCoverTheMesh(*nearMesh);
  ExpectRunsCoverTheMesh(*farMesh);
  ExpectRunsCoverTheMesh(*looseMesh);
  EXPECT_EQ(nearMesh->triangleCount(), static_cast<int>(fineTriangles)) << "regrouping loses no triangle";
  // Five cells hold the six trees; each batch has a run per cell, anchored alike.
  ASSERT_EQ(nearMesh->runs.size(), 5u);
  ASSERT_EQ(farMesh->runs.size(), nearMesh->runs.size());
  for (size_t r = 0; r < nearMesh->runs.size(); ++r) EXPECT_EQ(nearMesh->runs[r].anchor, farMesh->runs[r].anchor);
  // Every vertex of a tree is in the one run anchored in its foot's cell, overhanging crown too.
  for (const Mesh* m : {nearMesh.get(), farMesh.get()}) {
    for (size_t i = 0; i < m->triangles.size(); ++i) {
      const Vec3 v = m->vertices[m->triangles[i]];
      const MeshChunk* run = RunOf(*m, i);
      ASSERT_NE(run, nullptr);
      const Vec3* foot = std::min_element(std::begin(feet), std::end(feet), [&](const Vec3& a, const Vec3& b) {
        return Distance(Vec3(a.x, 0, a.z), Vec3(v.x, 0, v.z)) < Distance(Vec3(b.x, 0, b.z), Vec3(v.x, 0, v.z));
      });
      EXPECT_LT(std::abs(foot->x - run->anchor.x), 16.01f);
      EXPECT_LT(std::abs(foot->z - run->anchor.z), 16.01f);
    }
  }
  // The trees at (31, 5) and (33, 12) stand on either side of x = 32: two cells.
  std::set<float> anchorsX;
  for (const MeshChunk& run : nearMesh->runs) anchorsX.insert(run.anchor.x);
  EXPECT_TRUE(anchorsX.count(16) && anchorsX.count(48));
  EXPECT_EQ(looseMesh->runs.size(), 3u) << "three posts in three cells";
}

TEST(DressingDetail, TheBusiestLevelsTreesSwapCellByCellAndItsThinPropsStopShort) {
  test::GameHarness h(test::HarnessOptions::Bare());
  std::optional<content::career::LevelData> level = content::career::LoadLevel(16);
  ASSERT_TRUE(level.has_value());
  content::career::BuildTrack(*level);
  auto renderer = [&](const char* name) {
    GameObject* go = h.Find(name);
    return go ? go->GetComponent<MeshRenderer>() : nullptr;
  };
  auto mesh = [&](const char* name) { return h.Find(name)->GetComponent<MeshFilter>()->sharedMesh(); };
  // The stand-ins' share of the fine batch's vertices: crowns lose the unshared corners of
  // their facets, trunks two of their six sides.
  struct Pair {
    const char *fineName, *coarseName;
    float vertexShare;
  } pairs[] = {{"TreeCrowns", "FarTreeCrowns", 0.5f},
               {"TreeTrunks", "FarTreeTrunks", 0.95f},
               {"HillTreeCrowns", "FarHillTreeCrowns", 0.5f},
               {"HillTreeTrunks", "FarHillTreeTrunks", 0.95f}};
  for (auto [fineName, coarseName, vertexShare] : pairs) {
    SCOPED_TRACE(fineName);
    MeshRenderer *fine = renderer(fineName), *coarse = renderer(coarseName);
    ASSERT_TRUE(fine && coarse);
    // The fine trees stop where the coarse ones start.
    EXPECT_EQ(fine->drawFrom, 0);
    EXPECT_GT(fine->drawDistance, 150);
    EXPECT_EQ(coarse->drawFrom, fine->drawDistance);
    EXPECT_EQ(coarse->drawDistance, 0);
    EXPECT_EQ(fine->castShadows, coarse->castShadows);
    const std::shared_ptr<Mesh> a = mesh(fineName), b = mesh(coarseName);
    ExpectRunsCoverTheMesh(*a);
    ExpectRunsCoverTheMesh(*b);
    ASSERT_EQ(a->runs.size(), b->runs.size());
    for (size_t r = 0; r < a->runs.size(); ++r) {
      EXPECT_EQ(a->runs[r].anchor, b->runs[r].anchor);
      // The stand-ins stand where the trees do.
      EXPECT_LT(Distance(a->runs[r].bounds.center, b->runs[r].bounds.center), 8.0f);
    }
    EXPECT_LT(static_cast<float>(b->vertexCount()), vertexShare * static_cast<float>(a->vertexCount()));
  }
  for (const char* prop : {"LampPosts", "LampHeads", "TyreStacks", "Fences", "BuildingTrim", "TowerTrim"}) {
    SCOPED_TRACE(prop);
    MeshRenderer* r = renderer(prop);
    if (!r) continue;
    EXPECT_GT(r->drawDistance, 150);
    EXPECT_FALSE(mesh(prop)->runs.empty()) << "cut per run, not for the batch's origin";
  }
  // What can stand against the sky stays, in the fog's colour: the horizon, and the towers
  // that may rise above it from across the level.
  for (const char* outline : {"Hills", "Building"}) {
    SCOPED_TRACE(outline);
    ASSERT_NE(renderer(outline), nullptr);
    EXPECT_FALSE(renderer(outline)->cutInFog);
  }
}

}  // namespace
}  // namespace cc
