// Banked roads: how far a stretch tilts where it bends (level on straights, into the bend,
// faded in at the ends, never past the steepest bank), and that the surface a car drives on
// is the surface that is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/career/LevelData.h"
#include "content/career/RoadBank.h"
#include "content/career/Scenery.h"
#include "content/career/TrackPieces.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

using content::career::BankAngles;
using content::career::BankSettings;
using content::career::RoadPoint;

// Corners of a bend laid as the level files lay them: pieces of `piece` metres, each turned
// `turn` degrees from the last (positive to the right), between straights of `straight` metres.
std::vector<Vec3> Bend(int pieces, float turn, float piece = 12, float straight = 60) {
  std::vector<Vec3> corners{{0, 0, 0}, {0, 0, straight}};
  float heading = 0;
  for (int i = 0; i < pieces; ++i) {
    heading += turn;
    corners.push_back(corners.back() + Vec3(std::sin(heading * kDeg2Rad), 0, std::cos(heading * kDeg2Rad)) * piece);
  }
  corners.push_back(corners.back() + Vec3(std::sin(heading * kDeg2Rad), 0, std::cos(heading * kDeg2Rad)) * straight);
  return corners;
}

TEST(RoadBank, TiltsIntoBendsUpToTheSteepestBankAndLiesLevelOnStraightsAndAtTheEnds) {
  struct Case {
    const char* what;
    std::vector<Vec3> corners;
    /// Expected bank halfway round: its sign, and the least and most of its size (degrees).
    float sign, least, most;
  };
  const BankSettings settings;
  const float steepest = settings.maxBank;
  const Case cases[] = {
      {"a straight", {{0, 0, 0}, {0, 0, 250}}, 0, 0, 0},
      {"a sweeping right-hand bend", Bend(6, 12), 1, 0.9f * steepest, steepest},
      {"a sweeping left-hand bend", Bend(6, -12), -1, 0.9f * steepest, steepest},
      {"a gentle left-hand bend", Bend(6, -4), -1, 0.5f, 0.6f * steepest},
      {"a hairpin, clamped", Bend(6, 30, 6), 1, 0.99f * steepest, steepest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RoadPoint> line = content::career::SmoothCentreLine(c.corners);
    const std::vector<float> bank = BankAngles(line, settings);
    ASSERT_EQ(bank.size(), line.size());
    for (float b : bank) ASSERT_LE(std::fabs(b), steepest + 1e-4f);
    // Level where the stretch meets whatever comes next.
    EXPECT_EQ(bank.front(), 0.0f);
    EXPECT_EQ(bank.back(), 0.0f);

    // Halfway round the bend (the middle of the line by distance).
    std::vector<float> along(line.size(), 0.0f);
    for (size_t i = 1; i < line.size(); ++i) along[i] = along[i - 1] + Distance(line[i - 1].position, line[i].position);
    const size_t middle = static_cast<size_t>(std::lower_bound(along.begin(), along.end(), along.back() * 0.5f) - along.begin());
    const float mid = bank[middle];
    if (c.sign == 0) {
      for (float b : bank) EXPECT_EQ(b, 0.0f);
      continue;
    }
    EXPECT_EQ(mid > 0 ? 1.0f : -1.0f, c.sign) << "bank " << mid;
    EXPECT_GE(std::fabs(mid), c.least);
    EXPECT_LE(std::fabs(mid), c.most);
    // Faded in, not switched on: a car on the straight before the bend meets no step, and
    // from one point to the next the bank changes by a fraction of a degree a metre.
    EXPECT_LT(std::fabs(bank[1]), 0.1f);
    for (size_t i = 1; i < line.size(); ++i) {
      const float step = along[i] - along[i - 1];
      EXPECT_LE(std::fabs(bank[i] - bank[i - 1]), 0.5f * step + 0.01f) << "at " << along[i] << " m";
    }
  }
}

TEST(RoadBank, RaisesTheOutsideEdgeAndKeepsTheInsideEdgeAtTheRoadsHeight) {
  using content::career::BankLift;
  const float rise = 14 * std::tan(6 * kDeg2Rad);
  struct Case {
    float offset, bank, lift;
  };
  const Case cases[] = {
      {7, 6, 0},            // right-hand bend: the right edge is inside
      {-7, 6, rise},        // and the left edge outside
      {0, 6, rise * 0.5f},  // the centre halfway up
      {-7, -6, 0},          // left-hand bend: the left edge is inside
      {7, -6, rise},
      {12, -6, rise},  // beyond the edge the surface goes no higher
      {-7, 0, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(BankLift(c.offset, c.bank, 7), c.lift, 1e-4f) << c.offset << " m at " << c.bank;
}

// A level's banked stretches: a ray dropped onto any point of the drawn road surface, its
// kerbs or the grass banks beside it meets the road's collider where the drawing is.
TEST(RoadBank, TheCarDrivesOnTheBankedSurfaceThatIsDrawn) {
  // Level 3 bends both ways at ground level, level 6 bends on a deck 4 m up.
  for (int n : {3, 6}) {
    SCOPED_TRACE("level " + std::to_string(n));
    test::HarnessOptions o;
    o.startScene = -1;
    test::GameHarness h(o);
    std::optional<content::career::LevelData> level = content::career::LoadLevel(n);
    ASSERT_TRUE(level.has_value());
    GameObject* track = content::career::BuildTrack(*level);
    h.Frame();

    int banked = 0;
    float highest = 0;
    for (Transform* child : track->transform().Children()) {
      if (child->gameObject().name != "BankedRoad") continue;
      ++banked;
      const Collider* road = child->gameObject().GetComponent<MeshCollider>();
      ASSERT_NE(road, nullptr);
      for (MeshFilter* filter : child->gameObject().GetComponentsInChildren<MeshFilter>()) {
        const std::string& part = filter->gameObject().name;
        if (part != "RoadSurface" && part != "Kerbs" && part != "Verges") continue;
        const Mesh& mesh = *filter->sharedMesh();
        ASSERT_FALSE(mesh.triangles.empty());
        // The middle of a drawn triangle lies inside the surface, and on it the drawing is
        // as high as the mean of the triangle's corners.
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3 * 3) {
          Vec3 drawn(0, 0, 0);
          for (size_t k = 0; k < 3; ++k) drawn += filter->transform().TransformPoint(mesh.vertices[mesh.triangles[t + k]]) / 3.0f;
          // Other pieces may overlap the road (a ramp's foot laid over its end): the hit that
          // counts is the road's own.
          const std::vector<RaycastHit> hits = Physics::RaycastAll(drawn + Vec3(0, 3, 0), kVecDown, 6);
          const auto own = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider.Get() == road; });
          ASSERT_NE(own, hits.end()) << part << " triangle " << t / 3 << " at " << drawn.x << ", " << drawn.z;
          const RaycastHit& hit = *own;
          // The ribbon lies a hair (1 to 2 cm) above the slab's top so the two never fight,
          // and the grass banks dip as far under the ground at their feet.
          EXPECT_NEAR(hit.point.y, drawn.y, 0.04f) << part << " triangle " << t / 3 << " at " << drawn.x << ", " << drawn.z;
          highest = std::max(highest, drawn.y - level->groundHeight);
        }
      }
    }
    EXPECT_GE(banked, 1);
    // The bank shows: somewhere an outside edge stands well above the road's laid height.
    EXPECT_GT(highest, (n == 6 ? 4.0f : 0.0f) + 0.8f);
  }
}

}  // namespace
}  // namespace cc
