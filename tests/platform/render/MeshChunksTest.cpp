// How a level-sized mesh is cut into runs that can be culled one by one: the runs cover
// every triangle once and in order, each stays within its span, and small, compact or
// unordered meshes stay whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshChunks.h"

namespace cc {
namespace {

// A road `length` metres long along z, laid quad by quad as a course is built: two
// triangles a metre.
struct Strip {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> triangles;
  Bounds bounds;
};
Strip Road(int length) {
  Strip s;
  for (int i = 0; i <= length; ++i) {
    s.vertices.push_back({-4, 0, static_cast<float>(i)});
    s.vertices.push_back({4, 0, static_cast<float>(i)});
  }
  for (int i = 0; i < length; ++i) {
    const uint32_t a = 2 * i;
    s.triangles.insert(s.triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  s.bounds.SetMinMax({-4, 0, 0}, {4, 0, static_cast<float>(length)});
  return s;
}

TEST(MeshChunks, ALongRoadIsCutIntoOrderedRunsWithinTheSpan) {
  const Strip road = Road(900);
  MeshChunkSettings settings;
  std::vector<MeshChunk> chunks;
  PlanMeshChunks(road.vertices, road.triangles, road.bounds, chunks, settings);
  ASSERT_GE(chunks.size(), 900 / 40u);
  uint32_t next = 0;
  for (const MeshChunk& c : chunks) {
    EXPECT_EQ(c.firstIndex, next) << "runs follow one another with no gap or overlap";
    next = c.firstIndex + c.indexCount;
    const Vec3 size = c.bounds.size();
    EXPECT_LE(std::max({size.x, size.y, size.z}), settings.span);
    // Every triangle of the run lies in its box.
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
      EXPECT_TRUE(c.bounds.Contains(road.vertices[road.triangles[i]]));
  }
  EXPECT_EQ(next, road.triangles.size());
  // Planned again, as a mesh re-sent every frame is, it gives the same runs in the same
  // storage.
  const MeshChunk* storage = chunks.data();
  const size_t count = chunks.size();
  PlanMeshChunks(road.vertices, road.triangles, road.bounds, chunks, settings);
  EXPECT_EQ(chunks.size(), count);
  EXPECT_EQ(chunks.data(), storage);
}

TEST(MeshChunks, SmallCompactOrUnorderedMeshesAreDrawnWhole) {
  // A car body: plenty of triangles in a box a few metres long.
  std::vector<MeshChunk> chunks(3);  // left from an earlier plan
  auto car = MeshBuilders::Box({1.9f, 1.4f, 4.3f}, {24, 24, 48});
  ASSERT_GE(car->triangleCount(), 1024);
  PlanMeshChunks(car->vertices, car->triangles, car->bounds, chunks);
  EXPECT_TRUE(chunks.empty());
  // A short road: too few triangles to be worth cutting.
  const Strip shortRoad = Road(300);
  PlanMeshChunks(shortRoad.vertices, shortRoad.triangles, shortRoad.bounds, chunks);
  EXPECT_TRUE(chunks.empty());
  // The long road's triangles shuffled: every run would be a triangle or two.
  Strip shuffled = Road(900);
  std::vector<std::array<uint32_t, 3>> tris;
  for (size_t i = 0; i < shuffled.triangles.size(); i += 3)
    tris.push_back({shuffled.triangles[i], shuffled.triangles[i + 1], shuffled.triangles[i + 2]});
  std::shuffle(tris.begin(), tris.end(), std::mt19937(7));
  shuffled.triangles.clear();
  for (const auto& t : tris) shuffled.triangles.insert(shuffled.triangles.end(), t.begin(), t.end());
  PlanMeshChunks(shuffled.vertices, shuffled.triangles, shuffled.bounds, chunks);
  EXPECT_TRUE(chunks.empty());
}

}  // namespace
}  // namespace cc
