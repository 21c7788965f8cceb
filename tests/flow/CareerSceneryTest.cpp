// The scenery round a course: road centre lines that round their corners without kinks or
// wandering off the road, and for every career level a world edge that encloses the
// course, hills high enough to hide the empty space beyond, and dressing kept off the line
// the car drives. The showcase street holds one of every building and tree the dressing
// builds: their faces are seen from the side they face, and a level dresses itself the same
// way every time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/career/LevelData.h"
#include "content/career/Scenery.h"
#include "content/career/TrackPieces.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/GameHarness.h"

namespace cc {
namespace {

using content::career::RoadPoint;

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float len2 = Dot(ab, ab);
  const float t = len2 > 0 ? Clamp01(Dot(p - a, ab) / len2) : 0.0f;
  return Distance(p, a + ab * t);
}

float DistanceToPolyline(const Vec3& p, const std::vector<Vec3>& corners, bool closed) {
  float best = 1e30f;
  const size_t n = corners.size();
  for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
    best = std::min(best, DistanceToSegment(p, corners[i], corners[(i + 1) % n]));
  return best;
}

TEST(CareerScenery, CentreLinesRoundTheirCornersSmoothlyAndStayOnTheRoad) {
  struct Case {
    const char* what;
    std::vector<Vec3> corners;
    bool closed;
    /// How far the line may stray from the laid pieces, metres.
    float stray;
  };
  const Case cases[] = {
      {"one straight piece", {{0, 0, 0}, {0, 0, 80}}, false, 0.01f},
      {"a right angle", {{0, 0, 0}, {0, 0, 50}, {50, 0, 50}}, false, 4.5f},
      {"a bend of short pieces after a long straight",
       {{0, 0, 0}, {0, 0, 120}, {1.3f, 0, 134.5f}, {5, 0, 148}, {11, 0, 160.5f}, {19, 0, 172}},
       false, 1.5f},
      {"a hairpin", {{0, 0, 0}, {0, 0, 40}, {12, 0, 40}, {12, 0, 0}}, false, 4.5f},
      {"a closed square loop", {{0, 4, 0}, {60, 4, 0}, {60, 4, 60}, {0, 4, 60}}, true, 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RoadPoint> line = content::career::SmoothCentreLine(c.corners, 3, c.closed);
    ASSERT_GE(line.size(), 2u);
    if (!c.closed) {
      EXPECT_LT(Distance(line.front().position, c.corners.front()), 0.01f);
      EXPECT_LT(Distance(line.back().position, c.corners.back()), 0.01f);
    }
    const size_t wrap = c.closed ? line.size() : line.size() - 1;
    for (size_t i = 0; i < wrap; ++i) {
      const RoadPoint& a = line[i];
      const RoadPoint& b = line[(i + 1) % line.size()];
      // No gaps, no kinks: samples close together and the heading turns a little at a time.
      EXPECT_LE(Distance(a.position, b.position), 9.01f) << "at sample " << i;
      EXPECT_LE(AngleBetween(a.forward, b.forward), 16.0f) << "at sample " << i;
      EXPECT_NEAR(Magnitude(a.forward), 1.0f, 1e-3f);
      EXPECT_NEAR(a.forward.y, 0.0f, 1e-4f);
      EXPECT_LE(DistanceToPolyline(a.position, c.corners, c.closed), c.stray) << "at sample " << i;
      EXPECT_NEAR(a.position.y, c.corners.front().y, 1e-3f);
    }
  }
}

TEST(CareerScenery, EveryLevelIsWalledInByHillsAndItsDressingKeepsOffTheCourse) {
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    test::HarnessOptions o;
    o.startScene = -1;
    test::GameHarness h(o);
    std::optional<content::career::LevelData> level = content::career::LoadLevel(n);
    ASSERT_TRUE(level.has_value());
    content::career::BuildTrack(*level);

    // Barriers round the ground, every ring and piece well inside them.
    GameObject* barriers = h.Find("Barriers");
    ASSERT_NE(barriers, nullptr);
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (BoxCollider* wall : barriers->GetComponentsInChildren<BoxCollider>()) {
      const Vec3 p = wall->transform().position();
      lo = glm::min(lo, Vec2(p.x, p.z));
      hi = glm::max(hi, Vec2(p.x, p.z));
    }
    auto inside = [&](const Vec3& p) { return p.x > lo.x + 20 && p.x < hi.x - 20 && p.z > lo.y + 20 && p.z < hi.y - 20; };
    for (const content::career::RingData& ring : level->rings) EXPECT_TRUE(inside(ring.position));
    for (const content::career::TrackPiece& piece : level->track) {
      if (piece.kind == content::career::TrackPieceKind::Road) {
        EXPECT_TRUE(inside(piece.from) && inside(piece.to));
      }
    }

    // Hills that rise well above anything a chase camera reaches on the course.
    GameObject* hills = h.Find("Hills");
    ASSERT_NE(hills, nullptr);
    EXPECT_GT(hills->GetComponent<MeshFilter>()->sharedMesh()->bounds.max().y, level->groundHeight + 30);

    // Nothing of the dressing on the line from ring to ring.
    std::vector<std::pair<Vec3, Vec3>> course;
    for (size_t r = 1; r < level->rings.size(); ++r) {
      Vec3 from = level->rings[r - 1].position;
      for (const Vec3& via : level->rings[r].via) course.emplace_back(from, via), from = via;
      course.emplace_back(from, level->rings[r].position);
    }
    auto offCourse = [&](const Vec3& p, float room) {
      const Vec3 flat(p.x, 0, p.z);
      for (const auto& [a, b] : course)
        if (DistanceToSegment(flat, Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)) < room) return false;
      return true;
    };
    if (GameObject* houses = h.Find("Buildings")) {
      for (BoxCollider* house : houses->GetComponentsInChildren<BoxCollider>()) {
        EXPECT_TRUE(offCourse(house->transform().position(), 12 + 0.5f * Magnitude(house->size())))
            << "house at " << house->transform().position().x << ", " << house->transform().position().z;
      }
    }
    for (const char* batch : {"TreeTrunks", "TyreStacks", "LampPosts"}) {
      GameObject* go = h.Find(batch);
      if (!go) continue;
      for (const Vec3& v : go->GetComponent<MeshFilter>()->sharedMesh()->vertices)
        ASSERT_TRUE(offCourse(v, 8)) << batch << " at " << v.x << ", " << v.z;
    }
  }
}


// The batches the dressing draws with, by object name.
const char* const kDressingBatches[] = {"TreeTrunks", "TreeCrowns", "BrickWalls", "RenderedWalls", "Barns", "Sheds",
                                        "Roofs",      "BuildingTrim", "Doors",   "Awnings",       "RollerDoors", "Windows",
                                        "Fences",     "TowerTrim"};

const Mesh* BatchMesh(test::GameHarness& h, const char* name) {
  GameObject* go = h.Find(name);
  if (!go) return nullptr;
  auto* filter = go->GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh().get() : nullptr;
}

TEST(CareerScenery, ShowcaseBuildsEveryKindWithFacesTheCameraSees) {
  test::HarnessOptions o;
  o.startScene = -1;
  test::GameHarness h(o);
  const std::vector<content::career::ShowcasePiece> pieces = content::career::BuildShowcase(Vec3(0), nullptr);
  std::set<std::string> kinds;
  for (const auto& p : pieces) kinds.insert(p.what);
  for (const char* kind : {"house", "shop", "flats", "warehouse", "barn", "fence", "trees"}) EXPECT_TRUE(kinds.count(kind)) << kind;
  for (const char* name : {"TreeTrunks", "TreeCrowns", "Roofs", "BuildingTrim", "Doors", "Windows", "Awnings", "RollerDoors", "Fences"})
    EXPECT_NE(BatchMesh(h, name), nullptr) << name;

  // Winding and normals agree on every triangle: a face wound the wrong way is culled from
  // the side it is meant to be seen from, or lit as if from behind.
  for (const char* name : kDressingBatches) {
    const Mesh* m = BatchMesh(h, name);
    if (!m) continue;
    SCOPED_TRACE(name);
    std::string problem;
    EXPECT_TRUE(m->Validate(&problem)) << problem;
    int disagree = 0;
    for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
      const uint32_t i[3] = {m->triangles[t], m->triangles[t + 1], m->triangles[t + 2]};
      const Vec3 face = Cross(m->vertices[i[1]] - m->vertices[i[0]], m->vertices[i[2]] - m->vertices[i[0]]);
      if (SqrMagnitude(face) < 1e-12f) continue;
      for (uint32_t k : i) disagree += Dot(face, m->normals[k]) <= 0 ? 1 : 0;
    }
    EXPECT_EQ(disagree, 0);
  }

  // And they face the right way: windows look out of their building, roofs up at the sky.
  const Mesh* windows = BatchMesh(h, "Windows");
  const Mesh* roofs = BatchMesh(h, "Roofs");
  ASSERT_TRUE(windows && roofs);
  for (const auto& p : pieces) {
    if (p.what == std::string("fence") || p.what == std::string("trees")) continue;
    SCOPED_TRACE(p.what);
    const Vec3 middle = p.foot + Vec3(0, p.size.y * 0.5f, 0);
    auto near = [&](const Vec3& v) {
      // The footprint and its eaves.
      return std::abs(v.x - p.foot.x) < p.size.x * 0.5f + 1.5f && std::abs(v.z - p.foot.z) < p.size.z * 0.5f + 1.5f;
    };
    int panes = 0;
    for (size_t t = 0; t + 2 < windows->triangles.size(); t += 3) {
      const Vec3 a = windows->vertices[windows->triangles[t]];
      if (!near(a)) continue;
      ++panes;
      const Vec3 out = Vec3(a.x - middle.x, 0, a.z - middle.z);
      EXPECT_GT(Dot(windows->normals[windows->triangles[t]], out), 0) << "pane at " << a.x << ", " << a.y << ", " << a.z;
    }
    EXPECT_GT(panes, 0);
    float roofArea = 0;
    for (size_t t = 0; t + 2 < roofs->triangles.size(); t += 3) {
      const Vec3 a = roofs->vertices[roofs->triangles[t]], b = roofs->vertices[roofs->triangles[t + 1]],
                 c = roofs->vertices[roofs->triangles[t + 2]];
      const float area = 0.5f * Magnitude(Cross(b - a, c - a));
      // Big faces only: a porch roof is a thin board with an underside.
      if (!near(a) || area < 2) continue;
      roofArea += area;
      EXPECT_GT(roofs->normals[roofs->triangles[t]].y, 0.2f);
    }
    if (p.what == std::string("house") || p.what == std::string("barn")) {
      EXPECT_GT(roofArea, p.size.x * p.size.z);
    }
  }
}

// The track's towers: the level's box stays the collider, exactly; the finish hugs the
// walls (glass just proud of them, never buried, nothing upstairs standing off the wall),
// only the entrance canopy reaches out, over the front that looks at the nearest road, and
// the roof's furniture stays on the roof.
TEST(CareerScenery, TowersKeepTheirBoxesAndTheirFinishHugsTheWalls) {
  for (int n : {6, 12, 16}) {
    SCOPED_TRACE("level " + std::to_string(n));
    test::HarnessOptions o;
    o.startScene = -1;
    test::GameHarness h(o);
    std::optional<content::career::LevelData> level = content::career::LoadLevel(n);
    ASSERT_TRUE(level.has_value());
    GameObject* track = content::career::BuildTrack(*level);
    std::vector<const content::career::TrackPiece*> roads, boxes;
    for (const content::career::TrackPiece& piece : level->track) {
      if (piece.kind == content::career::TrackPieceKind::Road) roads.push_back(&piece);
      else if (piece.size.y >= 4.5f && std::min(piece.size.x, piece.size.z) >= 5) boxes.push_back(&piece);
    }
    struct Tower {
      Vec3 at, size;
      Quat turn;
    };
    std::vector<Tower> towers;
    for (BoxCollider* box : track->GetComponentsInChildren<BoxCollider>()) {
      if (box->gameObject().name != "Building" || !box->gameObject().GetComponent<MeshFilter>()) continue;
      towers.push_back({box->transform().position(), box->size(), box->transform().rotation()});
    }
    ASSERT_EQ(towers.size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_LT(Distance(towers[i].at, boxes[i]->center), 1e-3f);
      EXPECT_EQ(towers[i].size, boxes[i]->size);
    }

    // Each vertex of the finish, in the frame of the tower it stands on.
    struct Seen {
      int panes = 0, canopy = 0;
      Vec3 canopyAt{0};
    };
    std::vector<Seen> seen(towers.size());
    for (const char* name : {"Windows", "TowerTrim", "Doors", "LampPosts", "Sheds", "Roofs"}) {
      const Mesh* m = BatchMesh(h, name);
      ASSERT_NE(m, nullptr) << name;
      const bool glass = name == std::string("Windows");
      for (const Vec3& v : m->vertices) {
        for (size_t t = 0; t < towers.size(); ++t) {
          const Tower& tw = towers[t];
          const Vec3 l = Inverse(tw.turn) * (v - tw.at), half = tw.size * 0.5f;
          const float out = std::max(std::abs(l.x) - half.x, std::abs(l.z) - half.z);
          if (out > 3 || l.y < -half.y - 0.5f || l.y > half.y + 10) continue;
          SCOPED_TRACE(std::string(name) + " by the tower at " + std::to_string(tw.at.x) + ", " + std::to_string(tw.at.z));
          // Door jambs reach a hand into the ground.
          ASSERT_GE(l.y, -half.y - 0.1f) << v.x << ", " << v.y << ", " << v.z << " out " << out;
          ASSERT_LE(out, 1.35f) << "reaches out " << out << " m at height " << l.y + half.y;
          if (l.y > half.y + 0.01f) {
            ASSERT_LE(out, 0.1f) << "off the roof at height " << l.y + half.y;
          } else if (l.y > -half.y + 4.6f) {
            ASSERT_LE(out, 0.3f) << "stands off the wall at height " << l.y + half.y << " local " << l.x << ", " << l.z << " half " << half.x << ", " << half.y << ", " << half.z;
          }
          if (glass && l.y < half.y) {
            ASSERT_GE(out, 0.01f) << "glass in the wall at height " << l.y + half.y;
            ++seen[t].panes;
          }
          if (out > 0.8f) {
            ++seen[t].canopy;
            seen[t].canopyAt += tw.turn * Vec3(l.x, 0, l.z);
          }
        }
      }
    }
    for (size_t t = 0; t < towers.size(); ++t) {
      const Tower& tw = towers[t];
      SCOPED_TRACE("the tower at " + std::to_string(tw.at.x) + ", " + std::to_string(tw.at.z));
      EXPECT_GE(seen[t].panes, 4 * 4);
      ASSERT_GT(seen[t].canopy, 0);
      // The canopy's side of the tower looks towards the nearest road, which it never reaches.
      const Vec3 canopy = tw.at + seen[t].canopyAt / static_cast<float>(seen[t].canopy);
      float nearest = 1e30f;
      Vec3 towards(0);
      for (const content::career::TrackPiece* road : roads) {
        const Vec3 a(road->from.x, 0, road->from.z), b(road->to.x, 0, road->to.z), p(tw.at.x, 0, tw.at.z);
        const float d = DistanceToSegment(p, a, b);
        if (d < nearest) {
          nearest = d;
          const Vec3 ab = b - a;
          towards = a + ab * Clamp01(Dot(p - a, ab) / Dot(ab, ab)) - p;
        }
        EXPECT_GT(DistanceToSegment(Vec3(canopy.x, 0, canopy.z), a, b), road->width * 0.5f + 1);
      }
      const Vec3 side = Vec3(canopy.x - tw.at.x, 0, canopy.z - tw.at.z);
      EXPECT_GT(Dot(Normalized(side), Normalized(towards)), 0.5f);
    }
  }
}

TEST(CareerScenery, ALevelIsDressedTheSameWayEveryTime) {
  std::vector<std::vector<Vec3>> first;
  for (int run = 0; run < 2; ++run) {
    test::HarnessOptions o;
    o.startScene = -1;
    test::GameHarness h(o);
    std::optional<content::career::LevelData> level = content::career::LoadLevel(12);
    ASSERT_TRUE(level.has_value());
    content::career::BuildTrack(*level);
    std::vector<std::vector<Vec3>> built;
    for (const char* name : kDressingBatches)
      built.push_back(BatchMesh(h, name) ? BatchMesh(h, name)->vertices : std::vector<Vec3>{});
    std::vector<Vec3> houses;
    if (GameObject* solids = h.Find("Buildings"))
      for (BoxCollider* box : solids->GetComponentsInChildren<BoxCollider>()) houses.push_back(box->transform().position());
    built.push_back(houses);
    if (run == 0) {
      first = built;
      EXPECT_FALSE(houses.empty());
      continue;
    }
    ASSERT_EQ(built.size(), first.size());
    for (size_t i = 0; i < built.size(); ++i) {
      ASSERT_EQ(built[i].size(), first[i].size()) << "batch " << i;
      for (size_t v = 0; v < built[i].size(); ++v) ASSERT_EQ(built[i][v], first[i][v]) << "batch " << i << " vertex " << v;
    }
  }
}

}  // namespace
}  // namespace cc
