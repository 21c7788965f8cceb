#include "content/career/RoadBank.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Surfaces.h"

namespace content::career {

using namespace cc;

namespace {

float SmoothStep01(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

Vec3 RightOf(const Vec3& forward) { return Normalized(Cross(kVecUp, Vec3(forward.x, 0, forward.z))); }

float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// Radians the road turns from `a` to `b`, positive to the right.
float SignedTurn(const Vec3& a, const Vec3& b) {
  return std::atan2(Dot(Cross(a, b), kVecUp), Dot(a, b));
}

// The centre line's point nearest a world point, in the terms the bank needs.
struct Station {
  float bank = 0;
  /// Metres right of the centre line.
  float offset = 0;
  /// Height of the road's laid top there.
  float height = 0;
  Vec3 right = kVecRight;
};

// Tries segment `i` of the centre line for the point nearest `at`; keeps it in `best` when
// it is nearer than `nearest` (squared metres, level).
void TrySegment(const BankedStretch& s, size_t i, const Vec3& at, float& nearest, Station& best) {
  const std::vector<RoadPoint>& line = s.line;
  const Vec3 a = line[i].position, b = line[i + 1].position;
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float length2 = dx * dx + dz * dz;
  const float t = length2 > 0 ? Clamp01(((at.x - a.x) * dx + (at.z - a.z) * dz) / length2) : 0.0f;
  const float px = a.x + dx * t, pz = a.z + dz * t;
  const float d2 = (at.x - px) * (at.x - px) + (at.z - pz) * (at.z - pz);
  if (d2 >= nearest) return;
  nearest = d2;
  best.right = RightOf(LerpVec(line[i].forward, line[i + 1].forward, t));
  best.offset = (at.x - px) * best.right.x + (at.z - pz) * best.right.z;
  best.height = Lerp(a.y, b.y, t);
  best.bank = Lerp(s.bank[i], s.bank[i + 1], t);
}

// The centre line's segments by square cell of the ground, each listed in every cell within
// `reach` of it, so the nearest segment to a point within `reach` of the line is among the
// few listed in the point's cell. A ribbon has thousands of vertices and a long stretch
// hundreds of segments: looking at all of them for every vertex made a level take twice as
// long to build.
class SegmentGrid {
 public:
  SegmentGrid(const std::vector<RoadPoint>& line, float reach) : reach(reach) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Vec3 a = line[i].position, b = line[i + 1].position;
      const int x0 = Cell(std::min(a.x, b.x) - reach), x1 = Cell(std::max(a.x, b.x) + reach);
      const int z0 = Cell(std::min(a.z, b.z) - reach), z1 = Cell(std::max(a.z, b.z) + reach);
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) cells[{x, z}].push_back(i);
    }
  }
  /// Segments that may be nearest to `at`, in the line's order; empty when none lies within reach.
  const std::vector<size_t>& Near(const Vec3& at) const {
    static const std::vector<size_t> none;
    const auto found = cells.find({Cell(at.x), Cell(at.z)});
    return found == cells.end() ? none : found->second;
  }
  float Reach() const { return reach; }

 private:
  static constexpr float kCell = 16;
  static int Cell(float v) { return static_cast<int>(std::floor(v / kCell)); }
  float reach;
  // Ordered, so the cells fill in the same way on every run.
  std::map<std::pair<int, int>, std::vector<size_t>> cells;
};

Station NearestStation(const BankedStretch& s, const Vec3& at, const SegmentGrid* grid = nullptr) {
  Station best;
  const std::vector<RoadPoint>& line = s.line;
  if (line.empty()) return best;
  if (line.size() == 1) {
    best.height = line[0].position.y;
    best.right = RightOf(line[0].forward);
    best.offset = Dot(at - line[0].position, best.right);
    best.bank = s.bank.empty() ? 0.0f : s.bank[0];
    return best;
  }
  float nearest = 1e30f;
  if (grid) {
    for (size_t i : grid->Near(at)) TrySegment(s, i, at, nearest, best);
    // Within reach of the line the grid's answer is the nearest segment of all.
    if (nearest <= grid->Reach() * grid->Reach()) return best;
    nearest = 1e30f;
  }
  for (size_t i = 0; i + 1 < line.size(); ++i) TrySegment(s, i, at, nearest, best);
  return best;
}

// A grass bank runs out this many metres for each metre its top edge stands above the
// ground: about 18 degrees, a slope a car drives up at a crawl.
constexpr float kVergeRun = 3;

// The foot of the grass bank beside point `i` on side `side` (-1 left, 1 right), on the
// ground, and the top of the road's edge above it.
struct VergeEdge {
  cc::Vec3 top, foot;
};

VergeEdge Verge(const BankedStretch& s, size_t i, float side) {
  const float half = s.width * 0.5f;
  const Vec3 p = s.line[i].position, right = RightOf(s.line[i].forward);
  VergeEdge e;
  e.top = p + right * (side * half) + kVecUp * BankLift(side * half, s.bank[i], half);
  const float rise = std::max(e.top.y - *s.groundHeight, 0.02f);
  e.foot = p + right * (side * (half + kVergeRun * rise));
  e.foot.y = *s.groundHeight;
  return e;
}

}  // namespace

std::vector<float> BankAngles(const std::vector<RoadPoint>& line, const BankSettings& settings) {
  const size_t n = line.size();
  std::vector<float> bank(n, 0.0f);
  if (n < 2) return bank;
  // Distance along the line and the heading turned so far (radians, right positive) at
  // each point; the bend at a point is the heading turned over the window round it.
  std::vector<float> along(n, 0.0f), heading(n, 0.0f);
  for (size_t i = 1; i < n; ++i) {
    along[i] = along[i - 1] + FlatDistance(line[i - 1].position, line[i].position);
    heading[i] = heading[i - 1] + SignedTurn(line[i - 1].forward, line[i].forward);
  }
  const float length = along[n - 1];
  // Beyond its ends the road counts as running straight on.
  auto headingAt = [&](float s) {
    if (s <= 0) return heading[0];
    if (s >= length) return heading[n - 1];
    const size_t k = static_cast<size_t>(std::upper_bound(along.begin(), along.end(), s) - along.begin());
    const float span = along[k] - along[k - 1];
    const float t = span > 0 ? (s - along[k - 1]) / span : 1.0f;
    return Lerp(heading[k - 1], heading[k], t);
  };
  const float window = std::max(settings.window, 0.5f);
  // How much of the full bank each point's bend asks for, shaped so the bank grows from
  // nothing with a soft start and settles softly at its steepest.
  std::vector<float> share(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    const float s = along[i];
    const float turnPerMetre = (headingAt(s + window) - headingAt(s - window)) / (2 * window);
    const float asked = Clamp(turnPerMetre * settings.fullBankRadius, -1.0f, 1.0f);
    share[i] = (asked < 0 ? -1.0f : 1.0f) * SmoothStep01(std::fabs(asked));
  }
  // Averaged over the same window again, so a tight bend that asks for the full bank at once
  // still rolls it in over twice the window instead of twisting the road in a few metres.
  std::vector<float> total(n, 0.0f);
  for (size_t i = 1; i < n; ++i) total[i] = total[i - 1] + 0.5f * (share[i - 1] + share[i]) * (along[i] - along[i - 1]);
  auto totalAt = [&](float s) {
    if (s <= 0) return 0.0f;
    if (s >= length) return total[n - 1];
    const size_t k = static_cast<size_t>(std::upper_bound(along.begin(), along.end(), s) - along.begin());
    const float span = along[k] - along[k - 1];
    const float t = span > 0 ? (s - along[k - 1]) / span : 1.0f;
    // The share runs linearly between points, so its integral is quadratic within a span.
    return total[k - 1] + span * (share[k - 1] * t + 0.5f * (share[k] - share[k - 1]) * t * t);
  };
  for (size_t i = 0; i < n; ++i) {
    const float s = along[i];
    const float averaged = (totalAt(s + window) - totalAt(s - window)) / (2 * window);
    const float fromEnd = std::min(s, length - s);
    const float ease = settings.easeLength > 0 ? SmoothStep01(fromEnd / settings.easeLength) : 1.0f;
    bank[i] = settings.maxBank * Clamp(averaged, -1.0f, 1.0f) * ease;
  }
  return bank;
}

float BankLift(float offset, float bankDegrees, float halfWidth) {
  if (std::fabs(bankDegrees) < 1e-4f) return 0;
  const float d = Clamp(offset, -halfWidth, halfWidth);
  const float inside = bankDegrees > 0 ? 1.0f : -1.0f;  // the right edge is the inside of a right-hand bend
  return (halfWidth - inside * d) * std::tan(std::fabs(bankDegrees) * kDeg2Rad);
}

bool BankedStretch::Banked() const {
  return std::any_of(bank.begin(), bank.end(), [](float b) { return std::fabs(b) > 1e-3f; });
}

void LayOnBank(Transform& ribbon, const BankedStretch& stretch) {
  const float half = stretch.width * 0.5f;
  const SegmentGrid grid(stretch.line, stretch.width);
  for (MeshFilter* filter : ribbon.gameObject().GetComponentsInChildren<MeshFilter>(true)) {
    const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
    if (!mesh) continue;
    Transform& t = filter->transform();
    const bool normals = mesh->normals.size() == mesh->vertices.size();
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
      Vec3 world = t.TransformPoint(mesh->vertices[i]);
      const Station st = NearestStation(stretch, world, &grid);
      // The top, the kerbs and the sides' upper edges lie on or just above the laid top;
      // the sides' lower edges stay at the underside, so a raised outside edge stands on a
      // taller wall rather than floating.
      if (world.y < st.height - 0.01f) continue;
      world.y += BankLift(st.offset, st.bank, half);
      mesh->vertices[i] = t.InverseTransformPoint(world);
      if (normals) {
        const Vec3 n = t.TransformDirection(mesh->normals[i]);
        // Faces that look up tilt with the surface; the sides keep facing out.
        if (n.y > 0.9f) {
          const Vec3 tilted = Normalized(kVecUp + st.right * std::tan(st.bank * kDeg2Rad));
          mesh->normals[i] = t.InverseTransformDirection(tilted);
        }
      }
    }
    mesh->RecalculateBounds();
    mesh->MarkDirty();
  }
}

std::shared_ptr<CollisionMesh> BankedRoadShape(const BankedStretch& stretch) {
  auto shape = std::make_shared<CollisionMesh>();
  const std::vector<RoadPoint>& line = stretch.line;
  if (line.size() < 2 || stretch.bank.size() != line.size()) return shape;
  const float half = stretch.width * 0.5f;
  const Vec3 depth(0, stretch.thickness, 0);
  // Four corners a row: top left, top right, bottom right, bottom left.
  for (size_t i = 0; i < line.size(); ++i) {
    const Vec3 p = line[i].position, right = RightOf(line[i].forward);
    const Vec3 left = p - right * half, rightEdge = p + right * half;
    shape->vertices.push_back(left + kVecUp * BankLift(-half, stretch.bank[i], half));
    shape->vertices.push_back(rightEdge + kVecUp * BankLift(half, stretch.bank[i], half));
    shape->vertices.push_back(rightEdge - depth);
    shape->vertices.push_back(left - depth);
  }
  auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    shape->indices.insert(shape->indices.end(), {a, b, c, a, c, d});
  };
  for (uint32_t row = 1; row < line.size(); ++row) {
    const uint32_t p = (row - 1) * 4, q = row * 4;
    // The top is split the way the drawn ribbon is, so the two agree between rows too.
    quad(p + 0, q + 0, q + 1, p + 1);
    quad(p + 1, q + 1, q + 2, p + 2);  // right side
    quad(p + 2, q + 2, q + 3, p + 3);  // underside
    quad(p + 3, q + 3, q + 0, p + 0);  // left side
  }
  const auto last = static_cast<uint32_t>(line.size() - 1) * 4;
  quad(0, 1, 2, 3);
  quad(last + 3, last + 2, last + 1, last + 0);
  if (stretch.groundHeight) {
    // The banks' feet, two a row after the slab's corners: left, right.
    const auto feet = static_cast<uint32_t>(shape->vertices.size());
    for (size_t i = 0; i < line.size(); ++i)
      for (float side : {-1.0f, 1.0f}) shape->vertices.push_back(Verge(stretch, i, side).foot);
    for (uint32_t row = 1; row < line.size(); ++row) {
      const uint32_t p = (row - 1) * 4, q = row * 4, fp = feet + (row - 1) * 2, fq = feet + row * 2;
      quad(p + 0, fp + 0, fq + 0, q + 0);
      quad(p + 1, q + 1, fq + 1, fp + 1);
    }
  }
  return shape;
}

void BuildBankedVerges(const BankedStretch& stretch, Transform* parent) {
  if (!stretch.groundHeight || stretch.line.size() < 2 || stretch.bank.size() != stretch.line.size()) return;
  MeshBatch grass;
  // Drawn from the kerb's top down to a hair under the ground, so no seam shows at either end.
  const Vec3 kerb(0, 0.02f, 0), sink(0, 0.02f, 0);
  for (size_t i = 1; i < stretch.line.size(); ++i) {
    for (float side : {-1.0f, 1.0f}) {
      const VergeEdge a = Verge(stretch, i - 1, side), b = Verge(stretch, i, side);
      // A bank no higher than the road's own edge is hidden in the grass anyway.
      if (a.top.y - a.foot.y < 0.1f && b.top.y - b.foot.y < 0.1f) continue;
      grass.AddQuad(a.top + kerb, b.top + kerb, b.foot - sink, a.foot - sink, kVecUp);
    }
  }
  if (GameObject* go = grass.Build("Verges", SurfaceMaterial(Surface::Grass, {Color::White(), 10}), parent))
    go->GetComponent<MeshRenderer>()->castShadows = false;
}

}  // namespace content::career
