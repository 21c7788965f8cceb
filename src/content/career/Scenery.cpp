// Sections:
//   Batches                 MeshBatch: many shapes merged into one mesh per material
//   Roads                   smoothed centre lines and the road ribbon with its kerbs
//   The edge of the world   hills round the ground and the barriers along its edge
//   Dressing: shapes        the batches of a level's dressing, trunks, fir tiers, leaf clumps
//   Dressing: trees         broadleaf, fir, poplar and bush
//   Dressing: buildings     walls, roofs, windows and doors; house, shop, flats, warehouse, barn;
//                           the finish of the track's towers
//   Dressing: placement     streets along the ground's sides, groves, the hill forest, roadside posts
//   Showcase                one of everything for the scenery test scene
#include "content/career/Scenery.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Surfaces.h"

namespace content::career {

using namespace cc;

// ---------------------------------------------------------------------------------------
// Batches

void MeshBatch::Add(const Mesh& shape, const Vec3& position, const Quat& rotation, const Vec3& scale, const Color& tint) {
  Mark();
  Mesh& m = *mesh;
  const auto base = static_cast<uint32_t>(m.vertices.size());
  const bool normals = shape.normals.size() == shape.vertices.size();
  const bool uvs = shape.uv.size() == shape.vertices.size();
  const bool colours = shape.colors.size() == shape.vertices.size();
  for (size_t i = 0; i < shape.vertices.size(); ++i) {
    m.vertices.push_back(position + rotation * Scale(shape.vertices[i], scale));
    // Normals of a scaled shape lean by the inverse scale.
    m.normals.push_back(normals ? Normalized(rotation * (shape.normals[i] / scale)) : kVecUp);
    m.uv.push_back(uvs ? shape.uv[i] : Vec2(0));
    const Color c = colours ? shape.colors[i] : Color::White();
    m.colors.emplace_back(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
  }
  for (uint32_t index : shape.triangles) m.triangles.push_back(base + index);
}

namespace {

// One flat-shaded triangle into `m`, turned so its front faces the side `facing` points to.
// Front faces run clockwise seen from outside: b-a x c-a points out.
void AppendTriangle(Mesh& m, const Vec3 (&p)[3], const Vec2 (&uv)[3], const Vec3& facing, const Color (&colour)[3]) {
  Vec3 normal = Normalized(Cross(p[1] - p[0], p[2] - p[0]));
  const bool flip = Dot(normal, facing) < 0;
  if (flip) normal = -normal;
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (int k = 0; k < 3; ++k) {
    m.vertices.push_back(p[k]);
    m.normals.push_back(normal);
    m.uv.push_back(uv[k]);
    m.colors.push_back(colour[k]);
  }
  if (flip) m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1});
  else m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

Vec2 WallUv(const Vec3& p) { return {p.x + p.y, p.z + p.y}; }

}  // namespace

void MeshBatch::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& facing, const Color& tint) {
  Mark();
  AppendTriangle(*mesh, {a, b, c}, {WallUv(a), WallUv(b), WallUv(c)}, facing, {tint, tint, tint});
}

namespace {

// A flat quad a-b-c-d (corners in order round the edge) as four shared corners.
void AppendQuad(Mesh& m, const Vec3 (&p)[4], const Vec2 (&uv)[4], const Vec3& facing, const Color& tint) {
  Vec3 normal = Normalized(Cross(p[1] - p[0], p[2] - p[0]));
  const bool flip = Dot(normal, facing) < 0;
  if (flip) normal = -normal;
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (int k = 0; k < 4; ++k) {
    m.vertices.push_back(p[k]);
    m.normals.push_back(normal);
    m.uv.push_back(uv[k]);
    m.colors.push_back(tint);
  }
  if (flip) m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void MeshBatch::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& facing, const Color& tint) {
  Mark();
  AppendQuad(*mesh, {a, b, c, d}, {WallUv(a), WallUv(b), WallUv(c), WallUv(d)}, facing, tint);
}

void MeshBatch::AddQuadUv(const Vec3 (&p)[4], const Vec2 (&uv)[4], const Vec3& facing, const Color& tint) {
  Mark();
  AppendQuad(*mesh, p, uv, facing, tint);
}

void MeshBatch::AddPane(const Vec3& centre, const Vec3& outward, const Vec3& up, float width, float height, const Color& tint) {
  const Vec3 across = Normalized(Cross(up, outward)) * (width * 0.5f), rise = Normalized(up) * (height * 0.5f);
  AddQuad(centre - across - rise, centre + across - rise, centre + across + rise, centre - across + rise, outward, tint);
}

namespace {

int64_t CellKey(const Vec3& p, float metres) {
  const auto ix = static_cast<int64_t>(std::floor(p.x / metres)), iz = static_cast<int64_t>(std::floor(p.z / metres));
  return (ix << 32) | (iz & 0xffffffff);
}

// The middle of a cell at ground level: the same for every batch laid out in these cells.
Vec3 CellAnchor(int64_t key, float metres) {
  const auto ix = static_cast<float>(key >> 32), iz = static_cast<float>(static_cast<int32_t>(key & 0xffffffff));
  return {(ix + 0.5f) * metres, 0, (iz + 0.5f) * metres};
}

}  // namespace

void MeshBatch::Mark() {
  if (cellMetres <= 0) return;
  if (pieces.empty() || pieces.back().placed != placed || (placed && pieces.back().place != place))
    pieces.push_back({mesh->triangles.size(), place, placed});
}

void MeshBatch::LayOutCells(Mesh& m) {
  // Each triangle's cell: its shape's place, or where its first corner lies.
  const size_t count = m.triangles.size() / 3;
  std::vector<std::pair<int64_t, uint32_t>> cells(count);
  size_t piece = 0;
  for (size_t t = 0; t < count; ++t) {
    while (piece + 1 < pieces.size() && pieces[piece + 1].firstIndex <= 3 * t) ++piece;
    const bool fromPlace = piece < pieces.size() && pieces[piece].firstIndex <= 3 * t && pieces[piece].placed;
    const Vec3& at = fromPlace ? pieces[piece].place : m.vertices[m.triangles[3 * t]];
    cells[t] = {CellKey(at, cellMetres), static_cast<uint32_t>(t)};
  }
  // Stable, so each cell keeps its triangles in the order they were added.
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<uint32_t> ordered;
  ordered.reserve(m.triangles.size());
  m.runs.clear();
  Vec3 lo(0), hi(0);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t t = cells[i].second;
    const Vec3 a = m.vertices[m.triangles[3 * t]], b = m.vertices[m.triangles[3 * t + 1]],
               c = m.vertices[m.triangles[3 * t + 2]];
    if (i == 0 || cells[i].first != cells[i - 1].first) {
      if (!m.runs.empty()) m.runs.back().bounds.SetMinMax(lo, hi);
      MeshChunk run;
      run.firstIndex = static_cast<uint32_t>(ordered.size());
      run.anchor = CellAnchor(cells[i].first, cellMetres);
      m.runs.push_back(run);
      lo = hi = a;
    }
    lo = glm::min(lo, glm::min(a, glm::min(b, c)));
    hi = glm::max(hi, glm::max(a, glm::max(b, c)));
    ordered.insert(ordered.end(), {m.triangles[3 * t], m.triangles[3 * t + 1], m.triangles[3 * t + 2]});
    m.runs.back().indexCount += 3;
  }
  if (!m.runs.empty()) m.runs.back().bounds.SetMinMax(lo, hi);
  m.triangles = std::move(ordered);
}

std::shared_ptr<Mesh> MeshBatch::TakeMesh(const char* name) {
  std::shared_ptr<Mesh> finished = std::exchange(mesh, std::make_shared<Mesh>());
  if (cellMetres > 0 && !pieces.empty()) LayOutCells(*finished);
  pieces.clear();
  placed = false;
  finished->name = name;
  finished->RecalculateBounds();
  finished->MarkDirty();
  return finished;
}

GameObject* MeshBatch::Build(const char* name, const std::shared_ptr<Material>& material, Transform* parent) {
  if (empty()) return nullptr;
  std::shared_ptr<Mesh> finished = TakeMesh(name);
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<MeshFilter>(finished);
  go->AddComponent<MeshRenderer>(material);
  return go;
}

std::shared_ptr<Material> WindowLook() {
  return SurfaceMaterial(Surface::Metal, {Color(0.22f, 0.3f, 0.42f, 1), 0});
}

namespace {

// Small deterministic random numbers: dressing must look the same on every run and must
// not touch the game's own random streams.
struct Dice {
  uint32_t state;
  explicit Dice(uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {
    if (state == 0) state = 1;
  }
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  /// 0..1
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  float Range(float a, float b) { return a + (b - a) * Unit(); }
};

Vec3 Level(const Vec3& v) { return Normalized(Vec3(v.x, 0, v.z)); }
Vec3 RightOf(const Vec3& forward) { return Normalized(Cross(kVecUp, forward)); }

float DistanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? Clamp01(glm::dot(p - a, ab) / len2) : 0.0f;
  return glm::length(p - (a + ab * t));
}

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Roads

std::vector<RoadPoint> SmoothCentreLine(const std::vector<Vec3>& corners, float step, bool closed) {
  std::vector<RoadPoint> out;
  const size_t n = corners.size();
  if (n < 2) return out;
  step = std::max(step, 0.5f);
  auto corner = [&](size_t i) { return corners[(i + n) % n]; };
  // Each corner is rounded by a quadratic curve from a point before it to a point after
  // it, cut back at most 40% of either neighbouring piece (and 12 m), so a short piece between two
  // turns keeps a straight middle and the curve never overshoots the next corner.
  constexpr float kLongestCut = 12;
  auto cut = [&](size_t i, const Vec3& towards) {
    const Vec3 p = corner(i);
    const float length = Distance(towards, p);
    return length > 0 ? p + (towards - p) * (std::min(0.4f * length, kLongestCut) / length) : p;
  };
  auto emit = [&](const Vec3& p, const Vec3& forward) {
    const Vec3 f = Level(forward);
    if (!out.empty() && Distance(out.back().position, p) < 0.05f) return;
    out.push_back({p, SqrMagnitude(f) > 0 ? f : (out.empty() ? kVecForward : out.back().forward)});
  };
  auto straight = [&](const Vec3& a, const Vec3& b) {
    const float length = Distance(a, b);
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / (step * 3))));
    for (int k = 0; k <= pieces; ++k) emit(LerpVec(a, b, static_cast<float>(k) / static_cast<float>(pieces)), b - a);
  };
  auto curve = [&](const Vec3& a, const Vec3& c, const Vec3& b) {
    const float length = Distance(a, c) + Distance(c, b);
    // Enough samples for the length and for the turn: a lopsided curve (a long piece into
    // a short one) turns most of its angle near the short side, so a tight bend gets a
    // sample for every couple of degrees.
    const float turn = AngleBetween(Level(c - a), Level(b - c));
    const int pieces = std::max({2, static_cast<int>(std::ceil(length / step)), static_cast<int>(std::ceil(turn / 2.5f))});
    for (int k = 0; k <= pieces; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(pieces);
      const Vec3 p = a * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + b * (t * t);
      const Vec3 tangent = (c - a) * (2 * (1 - t)) + (b - c) * (2 * t);
      emit(p, tangent);
    }
  };
  const size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
  Vec3 from = closed ? cut(0, corner(1)) : corners[0];
  Vec3 start = from;
  for (size_t i = first; i < last; ++i) {
    const Vec3 before = cut(i, corner(i - 1)), after = cut(i, corner(i + 1));
    const Vec3 in = Level(corner(i) - corner(i - 1)), outDir = Level(corner(i + 1) - corner(i));
    if (i == first && closed) {
      start = after;
      from = after;
      continue;
    }
    straight(from, before);
    if (Dot(in, outDir) > 0.9995f) emit(corner(i), outDir);
    else curve(before, corner(i), after);
    from = after;
  }
  if (closed) {
    // Close the loop back through the first corner.
    straight(from, cut(0, corner(n - 1)));
    curve(cut(0, corner(n - 1)), corner(0), start);
  } else {
    straight(from, corners[n - 1]);
  }
  return out;
}

void BuildRoadRibbon(const std::vector<RoadPoint>& line, const RibbonSettings& settings, Transform* parent) {
  if (line.size() < 2) return;
  MeshBatch top, kerbs, sides;
  const float half = settings.width * 0.5f;
  const float inner = std::max(0.5f, half - settings.kerbWidth);
  // A hair above the slab's top, so the hidden slab and the ribbon never fight.
  const Vec3 lift(0, 0.012f, 0), kerbLift(0, 0.02f, 0);
  float distance = 0;
  auto addStrip = [](Mesh& m, const Vec3& a, const Vec3& b, float u0, float u1, float v, bool startRow) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back(a);
    m.vertices.push_back(b);
    for (int k = 0; k < 2; ++k) {
      m.normals.push_back(kVecUp);
      m.colors.push_back(Color::White());
    }
    m.uv.emplace_back(u0, v);
    m.uv.emplace_back(u1, v);
    if (!startRow) {
      // Rows run a(left) - b(right); the quad of the previous row and this one faces up.
      const uint32_t pl = base - 2, pr = base - 1, l = base, r = base + 1;
      m.triangles.insert(m.triangles.end(), {pl, l, r, pl, r, pr});
    }
  };
  for (size_t i = 0; i < line.size(); ++i) {
    const RoadPoint& p = line[i];
    if (i > 0) distance += Distance(line[i - 1].position, p.position);
    const Vec3 right = RightOf(p.forward);
    const float v = distance / settings.width;
    const bool first = i == 0;
    addStrip(top.Target(), p.position - right * inner + lift, p.position + right * inner + lift, 0.06f, 0.94f, v, first);
    // The kerbs' stripes change colour about every two metres.
    addStrip(kerbs.Target(), p.position - right * half + kerbLift, p.position - right * inner + kerbLift, 0, 1,
             distance * 0.25f, first);
    // The right kerb as a second strip: it has its own rows in the same mesh.
  }
  // The right-hand kerb, built as its own strip after the left one.
  {
    Mesh& m = kerbs.Target();
    distance = 0;
    bool first = true;
    for (size_t i = 0; i < line.size(); ++i) {
      const RoadPoint& p = line[i];
      if (i > 0) distance += Distance(line[i - 1].position, p.position);
      const Vec3 right = RightOf(p.forward);
      const auto base = static_cast<uint32_t>(m.vertices.size());
      m.vertices.push_back(p.position + right * inner + kerbLift);
      m.vertices.push_back(p.position + right * half + kerbLift);
      for (int k = 0; k < 2; ++k) {
        m.normals.push_back(kVecUp);
        m.colors.push_back(Color::White());
      }
      m.uv.emplace_back(0.0f, distance * 0.25f);
      m.uv.emplace_back(1.0f, distance * 0.25f);
      if (!first) m.triangles.insert(m.triangles.end(), {base - 2, base, base + 1, base - 2, base + 1, base - 1});
      first = false;
    }
  }
  // The slab's sides from the kerb's edge down to its underside, and the two end faces.
  for (size_t i = 1; i < line.size(); ++i) {
    const RoadPoint &a = line[i - 1], &b = line[i];
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 ea = a.position + RightOf(a.forward) * (s * half) + kerbLift;
      const Vec3 eb = b.position + RightOf(b.forward) * (s * half) + kerbLift;
      const Vec3 down(0, settings.depth + 0.02f, 0);
      sides.AddQuad(ea, eb, eb - down, ea - down, RightOf(a.forward) * s);
    }
  }
  for (size_t end : {size_t{0}, line.size() - 1}) {
    const RoadPoint& p = line[end];
    const Vec3 right = RightOf(p.forward) * half;
    const Vec3 down(0, settings.depth + 0.02f, 0);
    const Vec3 facing = end == 0 ? -p.forward : p.forward;
    // The end's top edge stays level with the asphalt, so where two stretches meet no lip
    // shows across the road.
    sides.AddQuad(p.position - right + lift, p.position + right + lift, p.position + right - down,
                  p.position - right - down, facing);
  }
  GameObject* road = top.Build("RoadSurface", SurfaceMaterial(Surface::Asphalt), parent);
  if (road) road->GetComponent<MeshRenderer>()->castShadows = false;
  if (GameObject* k = kerbs.Build("Kerbs", SurfaceMaterial(Surface::Kerb), parent))
    k->GetComponent<MeshRenderer>()->castShadows = false;
  sides.Build("RoadSides", SurfaceMaterial(Surface::Concrete, {Color::White(), 4}), parent);
}

// ---------------------------------------------------------------------------------------
// The edge of the world

namespace {

// Rows of the hill ring: metres out from the ground's edge and the share of the hills'
// full height there. The first rows stay low so the barrier stands on a verge; the crest
// lies a few hundred metres out, high enough that a camera on the course never looks over
// it into the empty space beyond.
struct HillRow {
  float out;
  float height;
};
constexpr HillRow kHillRows[] = {{0, 0},        {8, 0.01f},    {22, 0.05f},  {45, 0.14f},  {80, 0.3f},
                                 {130, 0.52f},  {200, 0.76f},  {290, 0.93f}, {400, 1.0f},  {560, 0.97f},
                                 {800, 0.9f}};
constexpr int kHillRowCount = static_cast<int>(sizeof(kHillRows) / sizeof(kHillRows[0]));
constexpr float kHillHeight = 70;

struct Rim {
  std::vector<Vec3> at;       // points on the ground's edge
  std::vector<Vec3> outward;  // level, unit
  std::vector<float> swell;   // height factor of the hills behind each point
};

// The ground's edge walked round once, corners rounded by a fan of directions.
Rim WalkRim(Vec2 min, Vec2 max, float height, uint32_t seed) {
  Rim rim;
  const Vec3 c[4] = {{min.x, height, min.y}, {max.x, height, min.y}, {max.x, height, max.y}, {min.x, height, max.y}};
  const Vec3 n[4] = {kVecBack, kVecRight, kVecForward, kVecLeft};
  constexpr float kSpacing = 30;
  constexpr int kFan = 5;
  for (int side = 0; side < 4; ++side) {
    const Vec3 a = c[side], b = c[(side + 1) % 4];
    const int pieces = std::max(1, static_cast<int>(std::ceil(Distance(a, b) / kSpacing)));
    for (int k = 0; k < pieces; ++k) {
      rim.at.push_back(LerpVec(a, b, static_cast<float>(k) / static_cast<float>(pieces)));
      rim.outward.push_back(n[side]);
    }
    // Round the corner at b from this side's normal to the next one's.
    const Vec3 n0 = n[side], n1 = n[(side + 1) % 4];
    for (int f = 0; f <= kFan; ++f) {
      const float t = static_cast<float>(f) / static_cast<float>(kFan);
      const float angle = t * kPi * 0.5f;
      rim.at.push_back(b);
      rim.outward.push_back(Normalized(n0 * std::cos(angle) + n1 * std::sin(angle)));
    }
  }
  Dice dice(seed);
  const float p1 = dice.Range(0, 6.28f), p2 = dice.Range(0, 6.28f), p3 = dice.Range(0, 6.28f);
  const float count = static_cast<float>(rim.at.size());
  for (size_t i = 0; i < rim.at.size(); ++i) {
    const float t = static_cast<float>(i) / count * 2 * kPi;
    rim.swell.push_back(0.7f + 0.22f * std::sin(t * 3 + p1) + 0.14f * std::sin(t * 7 + p2) + 0.08f * std::sin(t * 13 + p3));
  }
  return rim;
}

Vec3 HillPoint(const Rim& rim, size_t i, float out, float share, Dice* jitter) {
  const float wobble = jitter ? jitter->Range(-0.08f, 0.08f) : 0.0f;
  const float h = kHillHeight * share * (rim.swell[i] + wobble * share);
  return rim.at[i] + rim.outward[i] * out + Vec3(0, h, 0);
}

float HillShareAt(float out) {
  for (int k = 1; k < kHillRowCount; ++k)
    if (out <= kHillRows[k].out) {
      const float t = (out - kHillRows[k - 1].out) / (kHillRows[k].out - kHillRows[k - 1].out);
      return Lerp(kHillRows[k - 1].height, kHillRows[k].height, t);
    }
  return kHillRows[kHillRowCount - 1].height;
}

void BuildHills(const Rim& rim, uint32_t seed, Transform* parent) {
  MeshBatch hills;
  Mesh& m = hills.Target();
  Dice jitter(seed + 17);
  const size_t columns = rim.at.size();
  for (size_t i = 0; i < columns; ++i)
    for (int k = 0; k < kHillRowCount; ++k) {
      const Vec3 p = HillPoint(rim, i, kHillRows[k].out, kHillRows[k].height, &jitter);
      m.vertices.push_back(p);
      m.normals.push_back(kVecUp);
      m.uv.emplace_back(p.x / 12, p.z / 12);
      // Meadow near the course, drier and rockier up the slopes.
      const float up = kHillRows[k].height;
      m.colors.push_back(Color(Lerp(0.95f, 0.85f, up), Lerp(1.0f, 0.82f, up), Lerp(0.95f, 0.7f, up), 1));
    }
  const auto rows = static_cast<uint32_t>(kHillRowCount);
  for (size_t i = 0; i < columns; ++i) {
    const auto a = static_cast<uint32_t>(i) * rows, b = static_cast<uint32_t>((i + 1) % columns) * rows;
    for (uint32_t k = 0; k + 1 < rows; ++k) {
      // Walking the rim anticlockwise seen from above and rows outward, this order faces up.
      const uint32_t p00 = a + k, p01 = a + k + 1, p10 = b + k, p11 = b + k + 1;
      m.triangles.insert(m.triangles.end(), {p00, p01, p11, p00, p11, p10});
    }
  }
  // Make sure the winding faces the sky whatever way the rim was walked.
  {
    const Vec3 e1 = m.vertices[1] - m.vertices[0], e2 = m.vertices[rows + 1] - m.vertices[0];
    if (Dot(Cross(e1, e2), kVecUp) < 0)
      for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
  }
  m.RecalculateNormals();
  if (GameObject* go = hills.Build("Hills", SurfaceMaterial(Surface::Grass, {Color(0.9f, 0.95f, 0.85f, 1), 14}), parent)) {
    auto* renderer = go->GetComponent<MeshRenderer>();
    renderer->castShadows = false;
    // The hills are the horizon: out in the fog they still stand against the sky.
    renderer->cutInFog = false;
  }
}

// Concrete barriers standing on the ground just inside its edge, with colliders, so a car
// that runs wide stops at the edge instead of climbing the hills.
void BuildBarriers(Vec2 min, Vec2 max, float height, Transform* parent) {
  constexpr float kInset = 3, kTall = 1.1f, kThick = 0.7f, kLongest = 40;
  static const std::shared_ptr<Mesh> block = MeshBuilders::Box(Vec3(1, 1, 1));
  MeshBatch concrete, stripes;
  GameObject* colliders = GameObject::Create("Barriers", parent);
  const Vec3 c[4] = {{min.x + kInset, height, min.y + kInset}, {max.x - kInset, height, min.y + kInset},
                     {max.x - kInset, height, max.y - kInset}, {min.x + kInset, height, max.y - kInset}};
  for (int side = 0; side < 4; ++side) {
    const Vec3 a = c[side], b = c[(side + 1) % 4];
    const float length = Distance(a, b);
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / kLongest)));
    const Quat facing = LookRotation(Normalized(b - a));
    for (int k = 0; k < pieces; ++k) {
      const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(pieces);
      const float piece = length / static_cast<float>(pieces);
      const Vec3 centre = LerpVec(a, b, t) + Vec3(0, kTall * 0.5f, 0);
      concrete.Add(*block, centre, facing, Vec3(kThick, kTall, piece));
      // A red and white band along the top reads as the edge from far off.
      stripes.Add(*block, centre + Vec3(0, kTall * 0.5f + 0.06f, 0), facing, Vec3(kThick + 0.02f, 0.12f, piece));
      GameObject* wall = GameObject::Create("Barrier", &colliders->transform());
      wall->transform().SetPositionAndRotation(centre, facing);
      wall->AddComponent<BoxCollider>()->SetSize(Vec3(kThick, kTall, piece));
    }
  }
  concrete.Build("BarrierBlocks", SurfaceMaterial(Surface::Concrete, {Color::White(), 3}), parent);
  stripes.Build("BarrierBands", SurfaceMaterial(Surface::Kerb), parent);
}

// ---------------------------------------------------------------------------------------
// Dressing: shapes

// Batches by material: every tree, house and fence of a level goes into these, so the
// whole dressing draws in under twenty calls however many buildings stand round a course.
// Shades within a batch (a lime poplar beside a dark fir, a cream house beside a blue one)
// are vertex colours.
struct Dressing {
  MeshBatch trunks, leaves, hillTrunks, hillLeaves;
  // The same trees in coarse shapes, drawn from kTreeDetailDistance on instead of the above.
  MeshBatch farTrunks, farLeaves, farHillTrunks, farHillLeaves;
  MeshBatch brick, render, timber, sheet, roofs, trim, doors, windows, awnings, rollers;
  MeshBatch fences, posts, lamps, tyres;
  Dressing() {
    // Cells about a grove wide: few enough runs that the ground's dressing still goes out
    // in a handful of draws, small enough that a cell's trees sit at about one distance
    // when it swaps detail.
    for (MeshBatch* b : {&trunks, &leaves, &hillTrunks, &hillLeaves, &farTrunks, &farLeaves, &farHillTrunks,
                         &farHillLeaves, &trim, &fences, &posts, &lamps, &tyres})
      b->UseCells(kDressingCell);
  }
  static constexpr float kDressingCell = 32;
};

// Metres from the eye at which trees swap to their coarse shapes. By then a crown is a dozen
// pixels across and half lost in the fog; its facets no longer read.
constexpr float kTreeDetailDistance = 230;
// Thin things stop being drawn where they are under a pixel across: a lamp post or a
// roof mast (a hand wide) at about two hundred metres, a fence's planks and a window's
// frame a little further, a knee-high tyre stack sooner.
constexpr float kPostDrawDistance = 220;
constexpr float kFenceDrawDistance = 240;
constexpr float kTrimDrawDistance = 260;
constexpr float kTyreDrawDistance = 160;

Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Indexed triangle i0-i1-i2 of `m`, ordered so its front faces `facing`.
void AddFacing(Mesh& m, uint32_t i0, uint32_t i1, uint32_t i2, const Vec3& facing) {
  const Vec3 n = Cross(m.vertices[i1] - m.vertices[i0], m.vertices[i2] - m.vertices[i0]);
  if (Dot(n, facing) < 0) std::swap(i1, i2);
  m.triangles.insert(m.triangles.end(), {i0, i1, i2});
}

// A tapered post standing on the origin, 1 m tall, 1 m across at the foot and `topShare`
// of that at the top, open at both ends (trunks stand in the ground and end in leaves).
// Smooth sides, bark grain up the length, darker at the foot.
std::shared_ptr<Mesh> Taper(int sides, float topShare) {
  auto m = std::make_shared<Mesh>();
  const float lean = 0.5f * (1 - topShare);
  for (int i = 0; i <= sides; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    const Vec3 out(std::cos(a), 0, std::sin(a));
    const Vec3 normal = Normalized(out + Vec3(0, lean, 0));
    const float u = static_cast<float>(i) / static_cast<float>(sides);
    m->vertices.push_back(out * 0.5f);
    m->vertices.push_back(out * (0.5f * topShare) + kVecUp);
    for (int k = 0; k < 2; ++k) m->normals.push_back(normal);
    m->uv.emplace_back(u, 0.0f);
    m->uv.emplace_back(u, 2.0f);
    m->colors.emplace_back(0.7f, 0.7f, 0.7f, 1.0f);
    m->colors.push_back(Color::White());
  }
  for (int i = 0; i < sides; ++i) {
    const auto b0 = static_cast<uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    const float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
    const Vec3 out(std::cos(a), 0, std::sin(a));
    AddFacing(*m, b0, b1, t1, out);
    AddFacing(*m, b0, t1, t0, out);
  }
  m->RecalculateBounds();
  return m;
}

// Colour of a leafy shape by height inside it: the underside sits in its own shade.
Color LeafShade(float share) { return Shade(Color::White(), Lerp(0.58f, 1.0f, Clamp01(share))); }

// One tier of a fir: a cone 1 m across and 1 m tall on the origin whose hem zigzags in and
// out, so the tiers read as drooping boughs rather than a traffic cone. `smooth` shares the
// corners between faces (a third of the vertices): the look for far-off trees, whose facets
// no camera resolves.
std::shared_ptr<Mesh> FirTier(int points, bool smooth = false) {
  auto m = std::make_shared<Mesh>();
  const Vec3 apex(0, 1, 0), under(0, 0.22f, 0);
  const int rim = points * 2;
  auto hem = [&](int i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(rim);
    const bool tip = i % 2 == 0;
    return Vec3(std::cos(a) * (tip ? 0.5f : 0.36f), tip ? 0.0f : 0.1f, std::sin(a) * (tip ? 0.5f : 0.36f));
  };
  if (smooth) {
    auto vertex = [&](const Vec3& p, const Vec3& normal, const Color& colour) {
      m->vertices.push_back(p);
      m->normals.push_back(Normalized(normal));
      m->uv.push_back(WallUv(p));
      m->colors.push_back(colour);
      return static_cast<uint32_t>(m->vertices.size() - 1);
    };
    const uint32_t top = vertex(apex, kVecUp, LeafShade(1)), middle = vertex(under, kVecDown, LeafShade(0));
    const auto first = static_cast<uint32_t>(m->vertices.size());
    for (int i = 0; i < rim; ++i) {
      const Vec3 p = hem(i);
      vertex(p, Vec3(p.x, 0, p.z) + Vec3(0, 0.4f, 0), LeafShade(0.15f));
      vertex(p, kVecDown, LeafShade(0));
    }
    for (int i = 0; i < rim; ++i) {
      const uint32_t a = first + 2 * static_cast<uint32_t>(i), b = first + 2 * static_cast<uint32_t>((i + 1) % rim);
      const Vec3 out = m->vertices[a] + m->vertices[b];
      AddFacing(*m, a, b, top, Vec3(out.x, 0.6f, out.z));
      AddFacing(*m, a + 1, b + 1, middle, kVecDown);
    }
    m->RecalculateBounds();
    return m;
  }
  for (int i = 0; i < rim; ++i) {
    const Vec3 a = hem(i), b = hem(i + 1);
    const Vec3 out = Normalized(Vec3(a.x + b.x, 0, a.z + b.z));
    const Color hemShade = LeafShade(0.15f), top = LeafShade(1);
    AppendTriangle(*m, {a, b, apex}, {Vec2(0), Vec2(1, 0), Vec2(0.5f, 1)}, out + Vec3(0, 0.6f, 0), {hemShade, hemShade, top});
    // The underside, up into the tier, in deep shade.
    const Color dark = LeafShade(0);
    AppendTriangle(*m, {a, b, under}, {Vec2(0), Vec2(1, 0), Vec2(0.5f, 1)}, kVecDown, {dark, dark, dark});
  }
  m->RecalculateBounds();
  return m;
}

// A clump of leaves: an icosahedron 1 m across whose corners are pushed in and out by
// `seed`, flat-shaded, so a crown of several clumps breaks into facets of light and shade
// (`smooth`: corners shared, for far-off trees).
std::shared_ptr<Mesh> LeafClump(uint32_t seed, bool smooth = false) {
  static constexpr float t = 1.618034f;
  static constexpr float kCorners[12][3] = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  static constexpr int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                        {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                        {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                        {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  Dice dice(seed);
  Vec3 corner[12];
  for (int i = 0; i < 12; ++i) {
    const Vec3 c(kCorners[i][0], kCorners[i][1], kCorners[i][2]);
    corner[i] = Normalized(c) * (0.5f * dice.Range(0.84f, 1.1f));
    // Flatter underneath: leaves hang, the crown's bottom is level-ish.
    if (corner[i].y < 0) corner[i].y *= 0.75f;
  }
  auto m = std::make_shared<Mesh>();
  if (smooth) {
    for (const Vec3& c : corner) {
      m->vertices.push_back(c);
      m->normals.push_back(Normalized(c));
      m->uv.push_back(WallUv(c));
      m->colors.push_back(LeafShade(c.y + 0.5f));
    }
    for (const auto& f : kFaces)
      AddFacing(*m, static_cast<uint32_t>(f[0]), static_cast<uint32_t>(f[1]), static_cast<uint32_t>(f[2]),
                corner[f[0]] + corner[f[1]] + corner[f[2]]);
    m->RecalculateBounds();
    return m;
  }
  for (const auto& f : kFaces) {
    const Vec3 a = corner[f[0]], b = corner[f[1]], c = corner[f[2]];
    const Vec3 mid = (a + b + c) / 3.0f;
    AppendTriangle(*m, {a, b, c}, {WallUv(a), WallUv(b), WallUv(c)}, mid,
                   {LeafShade(a.y + 0.5f), LeafShade(b.y + 0.5f), LeafShade(c.y + 0.5f)});
  }
  m->RecalculateBounds();
  return m;
}

struct Shapes {
  std::shared_ptr<Mesh> box = MeshBuilders::Box(Vec3(1, 1, 1));
  // Lamp posts: a plain thin pole.
  std::shared_ptr<Mesh> pole = MeshBuilders::Cylinder(0.5f, 1, 5);
  std::shared_ptr<Mesh> tyre = MeshBuilders::Cylinder(0.5f, 1, 10);
  // Trees are coarse on purpose: hundreds stand round a course, and the software
  // rasteriser pays for every triangle twice with shadows on. A broadleaf is about 160
  // triangles, a fir about 100.
  std::shared_ptr<Mesh> trunk = Taper(6, 0.55f);
  std::shared_ptr<Mesh> branch = Taper(4, 0.4f);
  std::shared_ptr<Mesh> tier = FirTier(7);
  std::shared_ptr<Mesh> clumps[3] = {LeafClump(11), LeafClump(29), LeafClump(47)};
  // Far up the hills: the same outlines with shared corners.
  std::shared_ptr<Mesh> farTier = FirTier(7, true);
  std::shared_ptr<Mesh> farClumps[3] = {LeafClump(11, true), LeafClump(29, true), LeafClump(47, true)};
  // What any tree is drawn with beyond kTreeDetailDistance: the same outlines with shared
  // corners (a fifth of the vertices, which is what the rasteriser's vertex work counts)
  // on a four-sided trunk, its boughs as they are (they are four-sided already).
  std::shared_ptr<Mesh> coarseTrunk = Taper(4, 0.55f);
};

const Shapes& SharedShapes() {
  static const Shapes shapes;
  return shapes;
}

// ---------------------------------------------------------------------------------------
// Dressing: trees

enum class TreeKind { Broadleaf, Fir, Poplar, Bush };

// Leaf shades, before the leaf material's own green: fresh, deep, yellow-green, blue-green
// and, now and then, a copper one that catches the eye.
constexpr Color kBroadleafShades[] = {{0.9f, 1.0f, 0.85f, 1}, {0.72f, 0.86f, 0.7f, 1}, {1.0f, 1.0f, 0.62f, 1},
                                      {0.8f, 0.95f, 0.9f, 1}, {1.0f, 0.68f, 0.5f, 1}};
constexpr Color kFirShades[] = {{0.5f, 0.72f, 0.68f, 1}, {0.58f, 0.78f, 0.62f, 1}, {0.46f, 0.64f, 0.62f, 1}};

Color PickShade(Dice& dice, const Color* shades, size_t count, float rareLast) {
  // The last shade is the rare one.
  size_t i = static_cast<size_t>(dice.Next() % (count - 1));
  if (dice.Unit() < rareLast) i = count - 1;
  return Shade(shades[i], dice.Range(0.92f, 1.05f));
}

TreeKind PickTree(Dice& dice, bool onHill) {
  const float roll = dice.Unit();
  // The hills lean to firs, which read as forest from far off; the ground inside mixes.
  if (onHill) return roll < 0.55f ? TreeKind::Fir : (roll < 0.9f ? TreeKind::Broadleaf : TreeKind::Poplar);
  if (roll < 0.42f) return TreeKind::Broadleaf;
  if (roll < 0.7f) return TreeKind::Fir;
  if (roll < 0.84f) return TreeKind::Poplar;
  return TreeKind::Bush;
}

// How finely a tree is built: its full shapes, or the coarse ones drawn far off. Both use
// the dice alike, so a tree's coarse stand-in has its size, turn and shade.
enum class TreeDetail { Fine, Coarse };

void AddClump(MeshBatch& leaves, const Vec3& centre, float radius, Dice& dice, const Color& shade, float squash = 0.82f,
              bool far = false) {
  const Shapes& s = SharedShapes();
  const size_t pick = dice.Next() % 3;
  const Mesh& clump = far ? *s.farClumps[pick] : *s.clumps[pick];
  const float wide = radius * 2 * dice.Range(0.9f, 1.12f);
  leaves.Add(clump, centre, Euler(0, dice.Range(0, 360), 0), Vec3(wide, radius * 2 * squash, radius * 2 * dice.Range(0.9f, 1.12f)),
             Shade(shade, dice.Range(0.88f, 1.06f)));
}

// A tree of `kind` standing on `foot`. `simple` trees (far up the hills) leave out their
// branches and a clump or two; `coarse` builds its stand-in for far off.
void AddTreeShapes(MeshBatch& trunks, MeshBatch& leaves, const Vec3& foot, TreeKind kind, Dice& dice, bool simple,
                   TreeDetail detail) {
  const Shapes& s = SharedShapes();
  const bool coarse = detail == TreeDetail::Coarse;
  // Shapes with shared corners: far up the hills, and for every stand-in.
  const bool sharedCorners = simple || coarse;
  const Mesh& trunk = coarse ? *s.coarseTrunk : *s.trunk;
  trunks.Place(foot);
  leaves.Place(foot);
  const Color bark = Shade(Color(1.0f, 0.92f, 0.85f, 1), dice.Range(0.75f, 1.0f));
  switch (kind) {
    case TreeKind::Broadleaf: {
      const float tall = dice.Range(6, 11);
      const float trunkTall = tall * dice.Range(0.5f, 0.6f), girth = tall * dice.Range(0.05f, 0.065f);
      const Color shade = PickShade(dice, kBroadleafShades, std::size(kBroadleafShades), 0.08f);
      trunks.Add(trunk, foot, Euler(0, dice.Range(0, 360), 0), Vec3(girth, trunkTall + 0.3f, girth), bark);
      const Vec3 crown = foot + Vec3(0, trunkTall, 0);
      const int arms = simple ? 0 : 2 + static_cast<int>(dice.Next() % 2);
      const float spin = dice.Range(0, 360);
      for (int k = 0; k < arms; ++k) {
        // Boughs leave the trunk below the crown and reach up and out; a clump hides each end.
        const float yaw = spin + 360.0f * static_cast<float>(k) / static_cast<float>(arms) + dice.Range(-25, 25);
        const Vec3 out = Euler(0, yaw, 0) * kVecForward;
        const Vec3 dir = Normalized(out + kVecUp * dice.Range(0.8f, 1.3f));
        const float reach = tall * dice.Range(0.28f, 0.36f);
        const Vec3 from = foot + Vec3(0, trunkTall * dice.Range(0.62f, 0.8f), 0);
        trunks.Add(*s.branch, from, FromToRotation(kVecUp, dir), Vec3(girth * 0.55f, reach, girth * 0.55f), bark);
        AddClump(leaves, from + dir * reach + Vec3(0, tall * 0.04f, 0), tall * dice.Range(0.19f, 0.24f), dice, shade, 0.82f,
                 coarse);
      }
      // The crown's middle, and a few clumps round it so its outline is ragged.
      AddClump(leaves, crown + Vec3(0, tall * 0.16f, 0), tall * dice.Range(0.27f, 0.31f), dice, shade, 0.82f, sharedCorners);
      const int extra = simple ? 2 : 2 + static_cast<int>(dice.Next() % 2);
      for (int k = 0; k < extra; ++k) {
        const Vec3 off = Euler(0, dice.Range(0, 360), 0) * Vec3(0, 0, tall * dice.Range(0.12f, 0.2f));
        AddClump(leaves, crown + off + Vec3(0, tall * dice.Range(0.0f, 0.3f), 0), tall * dice.Range(0.17f, 0.23f), dice, shade,
                 0.82f, sharedCorners);
      }
      break;
    }
    case TreeKind::Fir: {
      const float tall = dice.Range(7, 13);
      const float girth = tall * 0.045f;
      const Color shade = PickShade(dice, kFirShades, std::size(kFirShades), 0.0f);
      trunks.Add(trunk, foot, kQuatIdentity, Vec3(girth, tall * 0.5f, girth), bark);
      const int tiers = simple ? 3 : 4;
      for (int k = 0; k < tiers; ++k) {
        // Tiers overlap, each narrower and higher; the top one is the spire.
        const float share = static_cast<float>(k) / static_cast<float>(tiers);
        const float base = tall * (0.16f + 0.62f * share);
        const float height = tall * (0.36f - 0.12f * share) * (simple ? 1.2f : 1.0f);
        const float across = tall * (0.5f - 0.3f * share) * dice.Range(0.92f, 1.06f);
        leaves.Add(sharedCorners ? *s.farTier : *s.tier, foot + Vec3(0, base, 0), Euler(0, dice.Range(0, 360), 0), Vec3(across, height, across),
                   Shade(shade, dice.Range(0.94f, 1.04f)));
      }
      break;
    }
    case TreeKind::Poplar: {
      const float tall = dice.Range(9, 14);
      const float girth = tall * 0.035f;
      const Color shade = PickShade(dice, kBroadleafShades, std::size(kBroadleafShades) - 1, 0.0f);
      trunks.Add(trunk, foot, kQuatIdentity, Vec3(girth, tall * 0.45f, girth), bark);
      // A column of tall narrow clumps.
      const int clumps = simple ? 2 : 3;
      for (int k = 0; k < clumps; ++k) {
        const float y = tall * (0.38f + 0.44f * static_cast<float>(k) / static_cast<float>(clumps));
        const float r = tall * (0.15f - 0.025f * static_cast<float>(k));
        AddClump(leaves, foot + Vec3(dice.Range(-0.2f, 0.2f), y, dice.Range(-0.2f, 0.2f)), r, dice, shade, 2.1f, sharedCorners);
      }
      break;
    }
    case TreeKind::Bush: {
      const Color shade = Shade(PickShade(dice, kBroadleafShades, std::size(kBroadleafShades) - 1, 0.0f), 0.85f);
      const int clumps = 2 + static_cast<int>(dice.Next() % 3);
      for (int k = 0; k < clumps; ++k) {
        const float r = dice.Range(0.6f, 1.2f);
        const Vec3 off = Euler(0, dice.Range(0, 360), 0) * Vec3(0, 0, dice.Range(0.3f, 1.2f));
        AddClump(leaves, foot + off + Vec3(0, r * 0.55f, 0), r, dice, shade, 0.7f, coarse);
      }
      break;
    }
  }
}

// The tree both ways: its full shapes into `trunks` and `leaves`, its coarse stand-in into
// `farTrunks` and `farLeaves`, placed alike so the two swap cell by cell.
void AddTree(MeshBatch& trunks, MeshBatch& leaves, MeshBatch& farTrunks, MeshBatch& farLeaves, const Vec3& foot,
             TreeKind kind, Dice& dice, bool simple = false) {
  Dice same = dice;
  AddTreeShapes(trunks, leaves, foot, kind, dice, simple, TreeDetail::Fine);
  AddTreeShapes(farTrunks, farLeaves, foot, kind, same, simple, TreeDetail::Coarse);
}

// ---------------------------------------------------------------------------------------
// Dressing: buildings

// A building's own frame: x along its front, y up, z out of its front towards the road.
struct Lot {
  Vec3 foot;
  Quat turn;
  Vec3 right, ahead;
  Vec3 At(float x, float y, float z) const { return foot + right * x + Vec3(0, y, 0) + ahead * z; }
  Vec3 Dir(float x, float y, float z) const { return right * x + Vec3(0, y, 0) + ahead * z; }
};

// Outer walls of a box `width` x `height` x `depth` standing on the lot (no top or bottom:
// a roof closes it).
void AddWalls(MeshBatch& walls, const Lot& lot, float width, float height, float depth, const Color& tint) {
  const float hx = width * 0.5f, hz = depth * 0.5f;
  const Vec3 c[4] = {lot.At(-hx, 0, hz), lot.At(hx, 0, hz), lot.At(hx, 0, -hz), lot.At(-hx, 0, -hz)};
  const Vec3 up(0, height, 0);
  for (int i = 0; i < 4; ++i) {
    const Vec3 a = c[i], b = c[(i + 1) % 4];
    const Vec3 mid = (a + b) * 0.5f;
    walls.AddQuad(a, b, b + up, a + up, mid - lot.foot, tint);
  }
}

// A box in the lot's frame: centre (x, y, z), size along the lot's axes.
void AddBlock(MeshBatch& batch, const Lot& lot, const Vec3& centre, const Vec3& size, const Color& tint = Color::White()) {
  batch.Add(*SharedShapes().box, lot.At(centre.x, centre.y, centre.z), lot.turn, size, tint);
}

// A window on a wall: dark glass set back in a frame, with a sill, and glazing bars when
// `bars`. `centre` is on the wall's face, `out` the face's outward direction and `along`
// the wall's horizontal direction. A `lean` window (the thousands up a tower, seen from the
// street far below) is glass over a frame plate, with a sill of two faces and its bars: a
// third of the triangles, which a level's towers need to draw at speed.
void AddWindow(Dressing& d, const Vec3& centre, const Vec3& out, const Vec3& along, float width, float height, bool bars,
               const Color& frame = Color::White(), bool lean = false) {
  constexpr float kFrame = 0.1f, kProud = 0.1f, kGlass = 0.025f;
  const Vec3 up = kVecUp;
  const float hw = width * 0.5f, hh = height * 0.5f;
  auto P = [&](const Vec3& base, float x, float y) { return base + along * x + up * y; };
  if (lean) {
    d.trim.AddPane(centre + out * 0.02f, out, up, width + 2 * kFrame, height + 2 * kFrame, frame);
    d.windows.AddPane(centre + out * 0.04f, out, up, width, height);
    const float sw = hw + 0.18f, top = -hh - kFrame, bottom = top - 0.08f;
    const Vec3 s0 = centre, s1 = centre + out * 0.2f;
    d.trim.AddQuad(P(s0, -sw, top), P(s0, sw, top), P(s1, sw, top), P(s1, -sw, top), up, frame);
    d.trim.AddQuad(P(s1, -sw, bottom), P(s1, sw, bottom), P(s1, sw, top), P(s1, -sw, top), out, Shade(frame, 0.85f));
    if (bars) {
      const Vec3 b = centre + out * 0.05f;
      d.trim.AddQuad(P(b, -0.035f, -hh), P(b, 0.035f, -hh), P(b, 0.035f, hh), P(b, -0.035f, hh), out, frame);
    }
    return;
  }
  d.windows.AddPane(centre + out * kGlass, out, up, width, height);
  // The frame's face, proud of the wall, and its reveals down to the glass.
  const Vec3 f = centre + out * kProud, g = centre + out * kGlass;
  const float ow = hw + kFrame, oh = hh + kFrame;
  d.trim.AddQuad(P(f, -ow, hh), P(f, ow, hh), P(f, ow, oh), P(f, -ow, oh), out, frame);
  d.trim.AddQuad(P(f, -ow, -oh), P(f, ow, -oh), P(f, ow, -hh), P(f, -ow, -hh), out, frame);
  d.trim.AddQuad(P(f, -ow, -hh), P(f, -hw, -hh), P(f, -hw, hh), P(f, -ow, hh), out, frame);
  d.trim.AddQuad(P(f, hw, -hh), P(f, ow, -hh), P(f, ow, hh), P(f, hw, hh), out, frame);
  const Color reveal = Shade(frame, 0.75f);
  d.trim.AddQuad(P(f, -hw, hh), P(f, hw, hh), P(g, hw, hh), P(g, -hw, hh), -up, reveal);
  d.trim.AddQuad(P(f, -hw, -hh), P(f, hw, -hh), P(g, hw, -hh), P(g, -hw, -hh), up, reveal);
  d.trim.AddQuad(P(f, -hw, -hh), P(f, -hw, hh), P(g, -hw, hh), P(g, -hw, -hh), along, reveal);
  d.trim.AddQuad(P(f, hw, -hh), P(f, hw, hh), P(g, hw, hh), P(g, hw, -hh), -along, reveal);
  // The sill, deeper than the frame, throws a line of shadow under the window.
  d.trim.Add(*SharedShapes().box, centre + out * 0.12f - up * (oh + 0.04f), LookRotation(out), Vec3(width + 0.36f, 0.08f, 0.24f),
             frame);
  if (bars) {
    const Vec3 b = centre + out * 0.05f;
    d.trim.AddQuad(P(b, -0.035f, -hh), P(b, 0.035f, -hh), P(b, 0.035f, hh), P(b, -0.035f, hh), out, frame);
    const float y = hh * 0.3f;
    d.trim.AddQuad(P(b, -hw, y - 0.035f), P(b, hw, y - 0.035f), P(b, hw, y + 0.035f), P(b, -hw, y + 0.035f), out, frame);
  }
}

// A door on a wall, its foot at `foot` on the wall's face, with a frame and a step.
void AddDoor(Dressing& d, const Vec3& foot, const Vec3& out, const Vec3& along, float width, float height,
             const Color& paint, bool glazed = false) {
  const Vec3 up = kVecUp;
  const Vec3 centre = foot + up * (height * 0.5f);
  if (glazed) d.windows.AddPane(centre + out * 0.04f, out, up, width, height);
  else d.doors.AddPane(centre + out * 0.04f, out, up, width, height, paint);
  const Quat facing = LookRotation(out);
  const Shapes& s = SharedShapes();
  for (float side : {-1.0f, 1.0f})
    d.trim.Add(*s.box, centre + along * (side * (width * 0.5f + 0.06f)) + out * 0.06f, facing, Vec3(0.12f, height + 0.12f, 0.12f));
  d.trim.Add(*s.box, foot + up * (height + 0.06f) + out * 0.06f, facing, Vec3(width + 0.24f, 0.12f, 0.12f));
  // A door handle reads from a car's distance only as a dot; the step does the work.
  d.trim.Add(*s.box, foot + out * 0.25f + up * 0.075f, facing, Vec3(width + 0.5f, 0.15f, 0.5f), Color(0.8f, 0.8f, 0.8f, 1));
}

// A pitched roof over walls `width` x `depth` whose tops are at `eaves`, its ridge running
// along x, `rise` metres above the eaves, overhanging the walls all round. The tiles go in
// `tiles`, the boards under the eaves and along the edges in trim, the gable ends in `walls`.
void AddPitchedRoof(Dressing& d, MeshBatch& tiles, MeshBatch& walls, const Lot& lot, float width, float depth, float eaves,
                    float rise, const Color& roofTint, const Color& wallTint) {
  constexpr float kOverhang = 0.5f, kVerge = 0.35f, kThick = 0.18f;
  const float hx = width * 0.5f + kVerge, hz = depth * 0.5f;
  const float slope = rise / hz;
  // The roof plane carried on past the wall by the overhang, so the eaves sit lower.
  const float lowY = eaves - kOverhang * slope, edgeZ = hz + kOverhang;
  const float topY = eaves + rise;
  for (float s : {1.0f, -1.0f}) {
    const Vec3 a = lot.At(-hx, lowY, s * edgeZ), b = lot.At(hx, lowY, s * edgeZ);
    const Vec3 r0 = lot.At(-hx, topY, 0), r1 = lot.At(hx, topY, 0);
    const Vec3 outward = lot.Dir(0, 1, s * slope);
    tiles.AddQuad(a, b, r1, r0, outward, roofTint);
    // The underside, the soffit, seen from the road under the eaves.
    const Vec3 down(0, -kThick, 0);
    d.trim.AddQuad(a + down, b + down, r1 + down, r0 + down, -outward, Color(0.7f, 0.7f, 0.68f, 1));
    // Fascia along the eaves.
    d.trim.AddQuad(a, b, b + down, a + down, lot.Dir(0, 0, s), Color(0.92f, 0.92f, 0.9f, 1));
    // Barge boards up the verges.
    for (float e : {-1.0f, 1.0f}) {
      const Vec3 p = lot.At(e * hx, lowY, s * edgeZ), q = lot.At(e * hx, topY, 0);
      d.trim.AddQuad(p, q, q + down, p + down, lot.Dir(e, 0, 0), Color(0.92f, 0.92f, 0.9f, 1));
    }
  }
  // Ridge capping.
  AddBlock(d.trim, lot, Vec3(0, topY + 0.02f, 0), Vec3(hx * 2 + 0.04f, 0.14f, 0.3f), Shade(roofTint, 0.7f));
  // Gables close the walls up to the ridge.
  for (float e : {-1.0f, 1.0f}) {
    const float x = e * width * 0.5f;
    walls.AddTriangle(lot.At(x, eaves, -hz), lot.At(x, eaves, hz), lot.At(x, topY, 0), lot.Dir(e, 0, 0), wallTint);
  }
}

// A flat roof with a parapet round it: the slab in trim, the parapet in `walls`.
void AddFlatRoof(Dressing& d, MeshBatch& walls, const Lot& lot, float width, float depth, float top, const Color& wallTint) {
  constexpr float kParapet = 0.7f, kThick = 0.25f;
  d.trim.AddQuad(lot.At(-width * 0.5f, top, -depth * 0.5f), lot.At(width * 0.5f, top, -depth * 0.5f),
                 lot.At(width * 0.5f, top, depth * 0.5f), lot.At(-width * 0.5f, top, depth * 0.5f), kVecUp,
                 Color(0.45f, 0.45f, 0.47f, 1));
  const float y = top + kParapet * 0.5f;
  AddBlock(walls, lot, Vec3(0, y, depth * 0.5f - kThick * 0.5f), Vec3(width, kParapet, kThick), wallTint);
  AddBlock(walls, lot, Vec3(0, y, -depth * 0.5f + kThick * 0.5f), Vec3(width, kParapet, kThick), wallTint);
  AddBlock(walls, lot, Vec3(width * 0.5f - kThick * 0.5f, y, 0), Vec3(kThick, kParapet, depth - 2 * kThick), wallTint);
  AddBlock(walls, lot, Vec3(-width * 0.5f + kThick * 0.5f, y, 0), Vec3(kThick, kParapet, depth - 2 * kThick), wallTint);
  // A coping along the top in trim.
  for (float s : {-1.0f, 1.0f}) {
    AddBlock(d.trim, lot, Vec3(0, top + kParapet + 0.04f, s * (depth * 0.5f - kThick * 0.5f)), Vec3(width + 0.12f, 0.08f, kThick + 0.12f));
    AddBlock(d.trim, lot, Vec3(s * (width * 0.5f - kThick * 0.5f), top + kParapet + 0.04f, 0), Vec3(kThick + 0.12f, 0.08f, depth));
  }
}

// A row of windows along one wall, centred on `wallCentre` (at the wall's foot).
struct WindowRow {
  float y;          // height of the windows' middles
  float width = 1.3f, height = 1.4f;
  float spacing = 3.2f;
  bool bars = true;
  Color frame = Color::White();
  bool lean = false;
};

void WindowsAcross(Dressing& d, float wallLength, const Vec3& wallCentre, const Vec3& out, const Vec3& along,
                   const WindowRow& row, float skipFrom = 1e9f, float skipTo = -1e9f) {
  const int count = std::max(1, static_cast<int>((wallLength - 1.5f) / row.spacing));
  for (int i = 0; i < count; ++i) {
    const float x = ((static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 0.5f) * (static_cast<float>(count) * row.spacing);
    if (x > skipFrom && x < skipTo) continue;
    AddWindow(d, wallCentre + along * x + Vec3(0, row.y, 0), out, along, row.width, row.height, row.bars, row.frame, row.lean);
  }
}

enum class BuildingKind { House, Shop, Flats, Warehouse, Barn };

// Walls of houses and flats in render: cream, white, pale yellow, sage, pale blue, salmon.
constexpr Color kRenderShades[] = {{1.0f, 0.95f, 0.82f, 1}, {0.97f, 0.97f, 0.95f, 1}, {1.0f, 0.92f, 0.66f, 1},
                                   {0.82f, 0.9f, 0.78f, 1}, {0.8f, 0.88f, 0.98f, 1},  {1.0f, 0.8f, 0.72f, 1}};
// Roof tiles: terracotta, slate, brown.
constexpr Color kRoofShades[] = {{1.0f, 0.62f, 0.5f, 1}, {0.5f, 0.55f, 0.62f, 1}, {0.72f, 0.55f, 0.45f, 1}};
// Front doors and shop fronts.
constexpr Color kDoorShades[] = {{0.85f, 0.2f, 0.18f, 1}, {0.2f, 0.35f, 0.7f, 1}, {0.2f, 0.5f, 0.3f, 1},
                                 {0.95f, 0.95f, 0.92f, 1}, {0.3f, 0.3f, 0.32f, 1}, {0.95f, 0.75f, 0.2f, 1}};
// Cladding of sheds and warehouses.
constexpr Color kSheetShades[] = {{0.85f, 0.9f, 0.95f, 1}, {0.62f, 0.75f, 0.9f, 1}, {0.75f, 0.85f, 0.72f, 1},
                                  {0.95f, 0.92f, 0.85f, 1}};

template <size_t N>
const Color& Pick(Dice& dice, const Color (&shades)[N]) {
  return shades[dice.Next() % N];
}

// The footprint and height of a building of `kind`, metres: x along its front, z deep.
Vec3 BuildingSize(BuildingKind kind, Dice& dice) {
  switch (kind) {
    case BuildingKind::House: return {dice.Range(8, 11.5f), dice.Range(5.4f, 6.2f), dice.Range(7, 9)};
    case BuildingKind::Shop: return {dice.Range(9, 13), dice.Range(4.4f, 6.6f), dice.Range(8, 10)};
    case BuildingKind::Flats: {
      const float storeys = static_cast<float>(3 + dice.Next() % 3);
      return {dice.Range(14, 19), storeys * 3.0f + 0.4f, dice.Range(10, 12.5f)};
    }
    case BuildingKind::Warehouse: return {dice.Range(18, 26), dice.Range(7, 9.5f), dice.Range(14, 20)};
    case BuildingKind::Barn: return {dice.Range(10, 14), dice.Range(5.5f, 7), dice.Range(14, 18)};
  }
  return {10, 6, 8};
}

void BuildHouse(Dressing& d, const Lot& lot, const Vec3& size, Dice& dice) {
  const bool brick = dice.Unit() < 0.45f;
  MeshBatch& walls = brick ? d.brick : d.render;
  const Color wallTint = brick ? Shade(Color::White(), dice.Range(0.85f, 1.0f)) : Pick(dice, kRenderShades);
  AddWalls(walls, lot, size.x, size.y, size.z, wallTint);
  const Color roofTint = Pick(dice, kRoofShades);
  AddPitchedRoof(d, d.roofs, walls, lot, size.x, size.z, size.y, size.z * dice.Range(0.36f, 0.46f), roofTint, wallTint);
  // A band between the storeys on rendered houses.
  if (!brick) AddBlock(d.trim, lot, Vec3(0, 2.95f, 0), Vec3(size.x + 0.1f, 0.14f, size.z + 0.1f), Color(0.92f, 0.92f, 0.9f, 1));
  const Vec3 front = lot.At(0, 0, size.z * 0.5f), back = lot.At(0, 0, -size.z * 0.5f);
  const Vec3 out = lot.ahead, along = lot.right;
  // The front door off-centre, a window beside it and a row upstairs.
  const float doorX = (dice.Unit() < 0.5f ? -1.0f : 1.0f) * size.x * dice.Range(0.12f, 0.22f);
  AddDoor(d, front + along * doorX, out, along, 1.0f, 2.1f, Pick(dice, kDoorShades));
  // A little porch roof over the door.
  d.roofs.Add(*SharedShapes().box, front + along * doorX + out * 0.55f + Vec3(0, 2.45f, 0), lot.turn * Euler(-14, 0, 0),
              Vec3(1.8f, 0.1f, 1.1f), roofTint);
  WindowsAcross(d, size.x, front, out, along, {1.45f}, doorX - 1.4f, doorX + 1.4f);
  WindowsAcross(d, size.x, front, out, along, {4.2f});
  WindowsAcross(d, size.x, back, -out, -along, {1.45f});
  WindowsAcross(d, size.x, back, -out, -along, {4.2f});
  // One window in each gable end.
  for (float e : {-1.0f, 1.0f})
    AddWindow(d, lot.At(e * size.x * 0.5f, 4.3f, 0), lot.Dir(e, 0, 0), lot.Dir(0, 0, -e), 0.9f, 1.1f, true);
  // The chimney rises through the back slope near one gable.
  const float cx = (dice.Unit() < 0.5f ? -1.0f : 1.0f) * (size.x * 0.5f - 1.2f), cz = -size.z * 0.14f;
  const float roofAt = size.y + size.z * 0.4f * (1 - std::abs(cz) / (size.z * 0.5f));
  AddBlock(d.brick, lot, Vec3(cx, roofAt, cz), Vec3(0.8f, 2.6f, 0.7f));
  AddBlock(d.trim, lot, Vec3(cx, roofAt + 1.35f, cz), Vec3(0.95f, 0.12f, 0.85f), Color(0.7f, 0.7f, 0.7f, 1));
}

void BuildShop(Dressing& d, const Lot& lot, const Vec3& size, Dice& dice) {
  const bool brick = dice.Unit() < 0.4f;
  MeshBatch& walls = brick ? d.brick : d.render;
  const Color wallTint = brick ? Color::White() : Pick(dice, kRenderShades);
  AddWalls(walls, lot, size.x, size.y, size.z, wallTint);
  AddFlatRoof(d, walls, lot, size.x, size.z, size.y, wallTint);
  const Vec3 front = lot.At(0, 0, size.z * 0.5f), out = lot.ahead, along = lot.right;
  const Color paint = Pick(dice, kDoorShades);
  // The shop front: a painted frame round a wide window and a glazed door.
  const float glassWide = size.x - 3.2f;
  AddBlock(d.doors, lot, Vec3(0, 1.55f, size.z * 0.5f + 0.06f), Vec3(size.x - 0.6f, 3.1f, 0.12f), paint);
  d.windows.AddPane(front + out * 0.14f + along * (-0.7f) + Vec3(0, 1.6f, 0), out, kVecUp, glassWide - 1.4f, 2.1f);
  AddDoor(d, front + out * 0.1f + along * (glassWide * 0.5f), out, along, 1.1f, 2.3f, paint, true);
  // Stall riser under the window.
  AddBlock(d.trim, lot, Vec3(-0.7f, 0.3f, size.z * 0.5f + 0.16f), Vec3(glassWide - 1.2f, 0.5f, 0.1f), Shade(paint, 0.8f));
  // A sign board over the front.
  AddBlock(d.trim, lot, Vec3(0, 3.45f, size.z * 0.5f + 0.12f), Vec3(size.x - 1.0f, 0.6f, 0.14f), Color(0.95f, 0.95f, 0.9f, 1));
  // A striped awning, sloping out over the pavement.
  const float hw = size.x * 0.5f - 0.7f;
  const Vec3 a0 = front + out * 0.2f + Vec3(0, 3.05f, 0), a1 = front + out * 1.9f + Vec3(0, 2.45f, 0);
  const Vec3 drop(0, -0.35f, 0);
  const float stripes = (hw * 2) / 1.0f;
  const Color stripe = dice.Unit() < 0.6f ? Color::White() : Color(0.55f, 0.75f, 1.0f, 1);
  d.awnings.AddQuadUv({a0 - along * hw, a0 + along * hw, a1 + along * hw, a1 - along * hw},
                      {Vec2(0.25f, 0), Vec2(0.25f, stripes), Vec2(0.25f, stripes), Vec2(0.25f, 0)}, out + Vec3(0, 2.8f, 0), stripe);
  d.awnings.AddQuadUv({a0 - along * hw, a0 + along * hw, a1 + along * hw, a1 - along * hw},
                      {Vec2(0.25f, 0), Vec2(0.25f, stripes), Vec2(0.25f, stripes), Vec2(0.25f, 0)}, -out - Vec3(0, 2.8f, 0),
                      Shade(stripe, 0.6f));
  d.awnings.AddQuadUv({a1 - along * hw, a1 + along * hw, a1 + along * hw + drop, a1 - along * hw + drop},
                      {Vec2(0.25f, 0), Vec2(0.25f, stripes), Vec2(0.25f, stripes), Vec2(0.25f, 0)}, out, stripe);
  // Flats over the shop when it is tall enough.
  if (size.y > 5.6f) {
    WindowsAcross(d, size.x, front, out, along, {5.0f, 1.2f, 1.2f, 2.8f});
  }
  WindowsAcross(d, size.x, lot.At(0, 0, -size.z * 0.5f), -out, -along, {size.y > 5.6f ? 5.0f : 2.2f, 1.2f, 1.2f, 3.0f});
}

void BuildFlats(Dressing& d, const Lot& lot, const Vec3& size, Dice& dice) {
  const bool brick = dice.Unit() < 0.4f;
  MeshBatch& walls = brick ? d.brick : d.render;
  const Color wallTint = brick ? Shade(Color::White(), dice.Range(0.8f, 0.95f)) : Pick(dice, kRenderShades);
  AddWalls(walls, lot, size.x, size.y, size.z, wallTint);
  AddFlatRoof(d, walls, lot, size.x, size.z, size.y, wallTint);
  // The stair and lift housing on the roof.
  AddBlock(walls, lot, Vec3(size.x * dice.Range(-0.2f, 0.2f), size.y + 1.3f, -size.z * 0.15f), Vec3(3.2f, 2.6f, 3.6f), wallTint);
  const int storeys = static_cast<int>(size.y / 3.0f);
  const Vec3 front = lot.At(0, 0, size.z * 0.5f), back = lot.At(0, 0, -size.z * 0.5f), out = lot.ahead, along = lot.right;
  const float doorHalf = 1.6f;
  for (int storey = 0; storey < storeys; ++storey) {
    const float y = 1.55f + 3.0f * static_cast<float>(storey);
    const WindowRow row{y, 1.4f, 1.5f, 3.1f, false};
    if (storey == 0) WindowsAcross(d, size.x, front, out, along, row, -doorHalf, doorHalf);
    else WindowsAcross(d, size.x, front, out, along, row);
    WindowsAcross(d, size.x, back, -out, -along, row);
    for (float e : {-1.0f, 1.0f})
      WindowsAcross(d, size.z, lot.At(e * size.x * 0.5f, 0, 0), lot.Dir(e, 0, 0), lot.Dir(0, 0, -e), row);
    // Balconies on the front upstairs, every other bay.
    if (storey > 0) {
      const int bays = std::max(1, static_cast<int>((size.x - 1.5f) / 3.1f));
      for (int b = 0; b < bays; b += 2) {
        const float x = ((static_cast<float>(b) + 0.5f) / static_cast<float>(bays) - 0.5f) * (static_cast<float>(bays) * 3.1f);
        const float floorY = 3.0f * static_cast<float>(storey) + 0.1f;
        AddBlock(d.trim, lot, Vec3(x, floorY, size.z * 0.5f + 0.6f), Vec3(2.6f, 0.16f, 1.2f), Color(0.8f, 0.8f, 0.8f, 1));
        AddBlock(walls, lot, Vec3(x, floorY + 0.55f, size.z * 0.5f + 1.15f), Vec3(2.6f, 0.9f, 0.08f), Shade(wallTint, 0.92f));
        AddBlock(d.posts, lot, Vec3(x, floorY + 1.05f, size.z * 0.5f + 1.15f), Vec3(2.7f, 0.06f, 0.1f));
      }
    }
  }
  // The entrance: glazed doors under a canopy.
  AddDoor(d, front, out, along, 1.8f, 2.3f, Color::White(), true);
  AddBlock(d.trim, lot, Vec3(0, 2.75f, size.z * 0.5f + 0.8f), Vec3(3.4f, 0.18f, 1.6f), Color(0.85f, 0.85f, 0.85f, 1));
}

void BuildWarehouse(Dressing& d, const Lot& lot, const Vec3& size, Dice& dice) {
  const Color cladding = Pick(dice, kSheetShades);
  AddWalls(d.sheet, lot, size.x, size.y, size.z, cladding);
  // A low plinth of concrete blocks along the foot of the walls.
  AddBlock(d.trim, lot, Vec3(0, 0.5f, 0), Vec3(size.x + 0.06f, 1.0f, size.z + 0.06f), Color(0.75f, 0.75f, 0.74f, 1));
  AddPitchedRoof(d, d.sheet, d.sheet, lot, size.x, size.z, size.y, size.z * 0.12f, Color(0.55f, 0.58f, 0.62f, 1), cladding);
  const Vec3 front = lot.At(0, 0, size.z * 0.5f), out = lot.ahead, along = lot.right;
  // Roller doors across the front. Each slat is a lit band over a shadowed groove: a
  // texture's seams blur away at the distance a car passes, shaded bands do not.
  const int doors = size.x > 22 ? 3 : 2;
  const float doorWide = 4.2f, doorTall = std::min(5.0f, size.y - 1.6f);
  constexpr float kSlat = 0.3f;
  const int slats = std::max(1, static_cast<int>(doorTall / kSlat));
  const float slat = doorTall / static_cast<float>(slats);
  for (int i = 0; i < doors; ++i) {
    const float x = ((static_cast<float>(i) + 0.5f) / static_cast<float>(doors) - 0.5f) * size.x * 0.78f;
    const Vec3 c = front + along * x + out * 0.05f;
    const Vec3 l = -along * (doorWide * 0.5f), r = along * (doorWide * 0.5f);
    for (int k = 0; k < slats; ++k) {
      const Vec3 y0(0, slat * static_cast<float>(k), 0), y1(0, slat * (static_cast<float>(k) + 0.22f), 0),
          y2(0, slat * static_cast<float>(k + 1), 0);
      const float v0 = y0.y / 2, v1 = y1.y / 2, v2 = y2.y / 2;
      d.rollers.AddQuadUv({c + l + y0, c + r + y0, c + r + y1, c + l + y1}, {Vec2(0, v0), Vec2(1, v0), Vec2(1, v1), Vec2(0, v1)},
                          out, Color(0.55f, 0.55f, 0.56f, 1));
      d.rollers.AddQuadUv({c + l + y1, c + r + y1, c + r + y2, c + l + y2}, {Vec2(0, v1), Vec2(1, v1), Vec2(1, v2), Vec2(0, v2)},
                          out, Color(0.9f, 0.9f, 0.9f, 1));
    }
    // The box the door rolls into, and its guides, in yellow and black.
    AddBlock(d.trim, lot, Vec3(x, doorTall + 0.3f, size.z * 0.5f + 0.25f), Vec3(doorWide + 0.3f, 0.6f, 0.5f), Color(0.5f, 0.5f, 0.52f, 1));
    for (float side : {-1.0f, 1.0f})
      AddBlock(d.trim, lot, Vec3(x + side * (doorWide * 0.5f + 0.1f), doorTall * 0.5f, size.z * 0.5f + 0.12f),
               Vec3(0.2f, doorTall, 0.24f), Color(0.95f, 0.78f, 0.15f, 1));
  }
  // A door for people and strips of high windows along the sides.
  AddDoor(d, front + along * (size.x * 0.47f - 0.8f), out, along, 1.0f, 2.1f, Color(0.3f, 0.3f, 0.32f, 1));
  for (float e : {-1.0f, 1.0f})
    WindowsAcross(d, size.z, lot.At(e * size.x * 0.5f, 0, 0), lot.Dir(e, 0, 0), lot.Dir(0, 0, -e),
                  {size.y - 1.3f, 2.2f, 0.8f, 3.6f, false});
}

void BuildBarn(Dressing& d, const Lot& lot, const Vec3& size, Dice& dice) {
  const Color tint = Shade(Color::White(), dice.Range(0.85f, 1.0f));
  // The ridge runs front to back: the gable end with the big doors faces the road.
  Lot side = lot;
  side.turn = lot.turn * Euler(0, 90, 0);
  side.right = side.turn * kVecRight;
  side.ahead = side.turn * kVecForward;
  AddWalls(d.timber, lot, size.x, size.y, size.z, tint);
  AddPitchedRoof(d, d.roofs, d.timber, side, size.z, size.x, size.y, size.x * 0.42f, Color(0.5f, 0.55f, 0.62f, 1), tint);
  const Vec3 front = lot.At(0, 0, size.z * 0.5f), out = lot.ahead, along = lot.right;
  for (float s : {-1.0f, 1.0f})
    d.doors.AddPane(front + out * 0.05f + along * (s * 1.3f) + Vec3(0, 2.1f, 0), out, kVecUp, 2.5f, 4.2f, Color(0.85f, 0.75f, 0.6f, 1));
  AddBlock(d.trim, lot, Vec3(0, 4.3f, size.z * 0.5f + 0.08f), Vec3(5.6f, 0.2f, 0.16f));
  for (float s : {-1.0f, 1.0f}) AddBlock(d.trim, lot, Vec3(s * 2.7f, 2.15f, size.z * 0.5f + 0.08f), Vec3(0.2f, 4.3f, 0.16f));
  // The hay loft's hatch in the gable.
  AddWindow(d, lot.At(0, size.y + 1.4f, size.z * 0.5f), out, along, 1.2f, 1.2f, false);
  for (float e : {-1.0f, 1.0f})
    WindowsAcross(d, size.z, lot.At(e * size.x * 0.5f, 0, 0), lot.Dir(e, 0, 0), lot.Dir(0, 0, -e), {2.4f, 0.9f, 0.9f, 4.5f, true});
}

// A building of `kind` on the lot, with one box collider for its walls.
void AddBuilding(Dressing& d, BuildingKind kind, const Vec3& size, const Lot& lot, Dice& dice, Transform* parent) {
  switch (kind) {
    case BuildingKind::House: BuildHouse(d, lot, size, dice); break;
    case BuildingKind::Shop: BuildShop(d, lot, size, dice); break;
    case BuildingKind::Flats: BuildFlats(d, lot, size, dice); break;
    case BuildingKind::Warehouse: BuildWarehouse(d, lot, size, dice); break;
    case BuildingKind::Barn: BuildBarn(d, lot, size, dice); break;
  }
  GameObject* solid = GameObject::Create("Building", parent);
  solid->transform().SetPositionAndRotation(lot.foot + Vec3(0, size.y * 0.5f, 0), lot.turn);
  solid->AddComponent<BoxCollider>()->SetSize(size);
}

// A tall building of the track, laid out the same way for its walls and its finish: the
// box's frame turned so its front (+z) looks at the course.
struct TowerPlan {
  Lot lot;
  float width = 10, depth = 10, height = 10;  // along the front, front to back, up
  float groundFloor = 4.2f;                   // the shop front's height
  int storeys = 0;                            // above the ground floor
  float storey = 3.2f;
  bool entranceEveryFace = false;
  // On the roof, in the lot's frame: the stair housing (zero size: none) and the water
  // tank (zero radius: none).
  Vec3 housing{0}, housingSize{0};
  Vec3 tank{0};
  float tankRadius = 0;
};

constexpr float kParapet = 0.9f, kParapetThick = 0.25f;

TowerPlan PlanTower(const TowerSettings& t) {
  TowerPlan p;
  const Quat box = Euler(0, t.yaw, 0);
  const bool known = SqrMagnitude(t.front) > 0.25f;
  const Vec3 front = known ? t.front : kVecForward;
  const bool frontAlongX = std::abs(front.x) > std::abs(front.z);
  const Vec3 axis = frontAlongX ? Vec3(front.x > 0 ? 1.0f : -1.0f, 0, 0) : Vec3(0, 0, front.z < 0 ? -1.0f : 1.0f);
  p.lot.turn = box * LookRotation(axis);
  p.lot.right = p.lot.turn * kVecRight;
  p.lot.ahead = p.lot.turn * kVecForward;
  p.lot.foot = t.centre + Vec3(0, -t.size.y * 0.5f, 0);
  p.width = frontAlongX ? t.size.z : t.size.x;
  p.depth = frontAlongX ? t.size.x : t.size.z;
  p.height = t.size.y;
  p.entranceEveryFace = !known;
  // Storeys of about 3.2 m over a taller ground floor, stretched a little so the top one
  // ends under the parapet rather than leaving a blank band.
  p.groundFloor = std::min(4.2f, p.height - 0.8f);
  const float above = p.height - p.groundFloor - 0.4f;
  p.storeys = std::max(0, static_cast<int>(std::lround(above / 3.2f)));
  if (p.storeys > 0) p.storey = above / static_cast<float>(p.storeys);
  else p.groundFloor = p.height - 0.6f;
  Dice dice(t.seed);
  if (p.width >= 8 && p.depth >= 8) {
    const float side = dice.Unit() < 0.5f ? -1.0f : 1.0f;
    p.housingSize = Vec3(std::min(3.4f, p.width * 0.3f), 2.6f, std::min(3.8f, p.depth * 0.3f));
    p.housing = Vec3(side * p.width * dice.Range(0.08f, 0.22f), p.height + 1.3f, -p.depth * 0.2f);
    if (p.width >= 10 && dice.Unit() < 0.75f) {
      p.tankRadius = dice.Range(1.1f, 1.5f);
      // On the other side from the housing and in front of it, so the two never meet.
      p.tank = Vec3(-side * (p.width * 0.5f - p.tankRadius - 1.2f), p.height, p.depth * dice.Range(0.15f, 0.25f));
    }
  }
  return p;
}

// The four walls of a tower as lots of their own: foot at the middle of the wall's foot,
// ahead out of it, and the wall's length.
struct TowerFace {
  Lot lot;
  float length;
  bool front;
};

std::vector<TowerFace> TowerFaces(const TowerPlan& p) {
  std::vector<TowerFace> faces;
  for (int k = 0; k < 4; ++k) {
    const Quat turn = Euler(0, 90.0f * static_cast<float>(k), 0);
    const bool acrossFront = k % 2 == 0;
    TowerFace f;
    f.lot.turn = p.lot.turn * turn;
    f.lot.right = f.lot.turn * kVecRight;
    f.lot.ahead = f.lot.turn * kVecForward;
    f.lot.foot = p.lot.foot + f.lot.ahead * ((acrossFront ? p.depth : p.width) * 0.5f);
    f.length = acrossFront ? p.width : p.depth;
    f.front = k == 0 || p.entranceEveryFace;
    faces.push_back(f);
  }
  return faces;
}

// A ground floor of shop windows in a painted frame under a sign board, and glazed doors
// under a canopy in the middle bay.
void AddShopFront(Dressing& d, const TowerFace& f, float tall, Dice& dice) {
  const Lot& lot = f.lot;
  const Color paint = Pick(dice, kDoorShades);
  const float inner = f.length - 0.6f;
  AddBlock(d.doors, lot, Vec3(0, (tall - 0.7f) * 0.5f, 0.05f), Vec3(inner, tall - 0.7f, 0.1f), paint);
  AddBlock(d.trim, lot, Vec3(0, tall - 0.4f, 0.1f), Vec3(f.length - 0.3f, 0.6f, 0.2f), Color(0.95f, 0.95f, 0.9f, 1));
  // Stall riser under the glass.
  AddBlock(d.trim, lot, Vec3(0, 0.3f, 0.13f), Vec3(inner - 0.2f, 0.6f, 0.06f), Shade(paint, 0.7f));
  const int bays = std::max(1, static_cast<int>(inner / 4.0f)) | 1;
  const float bay = inner / static_cast<float>(bays);
  const float doorWide = std::min(2.0f, bay - 0.6f), doorTall = std::min(2.5f, tall - 1.3f);
  const float glassTall = tall - 0.7f - 0.75f - 0.2f;
  for (int b = 0; b < bays; ++b) {
    const float x = (static_cast<float>(b) + 0.5f) * bay - inner * 0.5f;
    if (b == bays / 2) {
      AddDoor(d, lot.At(x, 0, 0.1f), lot.ahead, lot.right, doorWide, doorTall, Color::White(), /*glazed=*/true);
      // A fanlight over the doors and a canopy over both.
      if (tall - 0.7f - doorTall > 0.9f)
        d.windows.AddPane(lot.At(x, doorTall + 0.55f, 0.14f), lot.ahead, kVecUp, doorWide, 0.6f);
      AddBlock(d.trim, lot, Vec3(x, doorTall + 0.25f, 0.7f), Vec3(doorWide + 1.4f, 0.16f, 1.2f), Color(0.75f, 0.76f, 0.78f, 1));
    } else if (glassTall > 0.8f) {
      d.windows.AddPane(lot.At(x, 0.75f + glassTall * 0.5f, 0.14f), lot.ahead, kVecUp, bay - 0.35f, glassTall);
    }
  }
}

// The finish of a tower into the dressing's batches; its walls and parapet are the box's.
void AddTowerFinish(Dressing& d, const TowerSettings& t) {
  const TowerPlan p = PlanTower(t);
  const Lot& lot = p.lot;
  Dice dice(t.seed * 31u + 5);
  WindowRow row{0};
  if (t.walls == Surface::Brick) row = {0, 1.3f, 1.7f, 3.0f, true, Color::White(), true};
  else if (t.walls == Surface::Metal) row = {0, 2.8f, 1.8f, 3.4f, false, Color(0.34f, 0.36f, 0.4f, 1), true};
  else row = {0, 1.7f, 1.6f, 3.4f, false, Color(0.84f, 0.84f, 0.82f, 1), true};
  row.height = std::min(row.height, p.storey - 1.1f);
  for (const TowerFace& f : TowerFaces(p)) {
    const Vec3 foot = f.lot.foot;
    if (f.front) {
      AddShopFront(d, f, p.groundFloor, dice);
    } else {
      WindowRow ground = row;
      ground.y = std::min(1.7f, p.groundFloor * 0.5f);
      ground.height = std::min(row.height, p.groundFloor - 1.6f);
      if (ground.height > 0.6f) WindowsAcross(d, f.length, foot, f.lot.ahead, f.lot.right, ground);
    }
    for (int s = 0; s < p.storeys; ++s) {
      WindowRow upper = row;
      upper.y = p.groundFloor + p.storey * (static_cast<float>(s) + 0.5f) + 0.1f;
      WindowsAcross(d, f.length, foot, f.lot.ahead, f.lot.right, upper);
    }
  }
  // A band over the ground floor, and the roof: a grey deck inside the parapet and a
  // coping along its top.
  const Color band(0.9f, 0.9f, 0.88f, 1);
  AddBlock(d.trim, lot, Vec3(0, p.groundFloor + 0.12f, 0), Vec3(p.width + 0.16f, 0.24f, p.depth + 0.16f), band);
  const float hw = p.width * 0.5f - kParapetThick, hd = p.depth * 0.5f - kParapetThick, top = p.height + 0.02f;
  d.trim.AddQuad(lot.At(-hw, top, -hd), lot.At(hw, top, -hd), lot.At(hw, top, hd), lot.At(-hw, top, hd), kVecUp,
                 Color(0.42f, 0.42f, 0.44f, 1));
  const float copeY = p.height + kParapet + 0.04f;
  for (float s : {-1.0f, 1.0f}) {
    AddBlock(d.trim, lot, Vec3(0, copeY, s * (p.depth - kParapetThick) * 0.5f), Vec3(p.width + 0.1f, 0.08f, kParapetThick + 0.1f), band);
    AddBlock(d.trim, lot, Vec3(s * (p.width - kParapetThick) * 0.5f, copeY, 0), Vec3(kParapetThick + 0.1f, 0.08f, p.depth), band);
  }
  const Shapes& shapes = SharedShapes();
  if (p.housingSize.x > 0) {
    // The housing's door onto the roof, its cap, and the aerials on it.
    const Vec3 h = p.housing, hs = p.housingSize;
    AddBlock(d.trim, lot, h + Vec3(0, hs.y * 0.5f + 0.05f, 0), Vec3(hs.x + 0.12f, 0.1f, hs.z + 0.12f), band);
    d.doors.AddPane(lot.At(h.x, p.height + 1.05f, h.z + hs.z * 0.5f + 0.02f), lot.ahead, kVecUp, 0.9f, 2.0f,
                    Color(0.35f, 0.37f, 0.4f, 1));
    const int aerials = 1 + static_cast<int>(dice.Next() % 2);
    for (int a = 0; a < aerials; ++a) {
      const float tall = dice.Range(2.5f, 4.5f);
      const Vec3 base = h + Vec3((a == 0 ? -0.3f : 0.3f) * hs.x, hs.y * 0.5f + 0.1f, (a == 0 ? 0.25f : -0.25f) * hs.z);
      d.posts.Add(*shapes.pole, lot.At(base.x, base.y + tall * 0.5f, base.z), lot.turn, Vec3(0.07f, tall, 0.07f));
      for (int bar = 0; bar < 3; ++bar)
        AddBlock(d.posts, lot, base + Vec3(0, tall * (0.55f + 0.15f * static_cast<float>(bar)), 0),
                 Vec3(1.2f - 0.3f * static_cast<float>(bar), 0.04f, 0.04f));
    }
    // Air-conditioning units in a row in front of the housing, as many as the roof holds.
    const int units = 1 + static_cast<int>(dice.Next() % 3);
    for (int u = 0; u < units; ++u) {
      const float z = h.z + hs.z * 0.5f + 1.0f + 1.4f * static_cast<float>(u);
      if (z + 0.5f > p.depth * 0.5f - kParapetThick - 0.2f) break;
      AddBlock(d.trim, lot, Vec3(h.x, p.height + 0.45f, z), Vec3(1.2f, 0.9f, 1.0f), Color(0.72f, 0.73f, 0.74f, 1));
    }
  } else {
    const float tall = dice.Range(2.0f, 3.5f);
    d.posts.Add(*shapes.pole, lot.At(0, p.height + tall * 0.5f, 0), lot.turn, Vec3(0.07f, tall, 0.07f));
  }
  if (p.tankRadius > 0) {
    // A water tank on a steel stand.
    const float legs = 1.8f, drum = 2.4f, r = p.tankRadius;
    for (float x : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f})
        AddBlock(d.posts, lot, p.tank + Vec3(x * r * 0.6f, legs * 0.5f, z * r * 0.6f), Vec3(0.14f, legs, 0.14f));
    AddBlock(d.posts, lot, p.tank + Vec3(0, legs, 0), Vec3(r * 1.5f, 0.12f, r * 1.5f));
    d.sheet.Add(*shapes.tyre, lot.At(p.tank.x, p.tank.y + legs + drum * 0.5f, p.tank.z), lot.turn, Vec3(2 * r, drum, 2 * r),
                Color(0.72f, 0.68f, 0.6f, 1));
    d.roofs.Add(*shapes.tyre, lot.At(p.tank.x, p.tank.y + legs + drum + 0.1f, p.tank.z), lot.turn, Vec3(2 * r + 0.1f, 0.2f, 2 * r + 0.1f),
                Color(0.55f, 0.55f, 0.58f, 1));
  }
}

// A board fence from a to b: posts every couple of metres and a panel of upright planks
// that reads from both sides.
void AddFence(Dressing& d, const Vec3& a, const Vec3& b, const Color& tint) {
  const Shapes& s = SharedShapes();
  const float length = Distance(a, b);
  if (length < 1) return;
  const Vec3 dir = Normalized(b - a);
  const Quat along = LookRotation(dir);
  const int posts = std::max(2, static_cast<int>(length / 2.4f) + 1);
  for (int k = 0; k < posts; ++k) {
    const Vec3 p = LerpVec(a, b, static_cast<float>(k) / static_cast<float>(posts - 1));
    d.fences.Add(*s.box, p + Vec3(0, 0.65f, 0), along, Vec3(0.14f, 1.3f, 0.14f), Shade(tint, 0.8f));
  }
  const Vec3 side = Normalized(Cross(kVecUp, dir)) * 0.03f;
  const Vec3 low(0, 0.12f, 0), high(0, 1.12f, 0);
  // Four planks a texture repeat: a repeat every metre makes planks a hand wide.
  const float u = length;
  for (float sgn : {-1.0f, 1.0f}) {
    const Vec3 o = side * sgn;
    d.fences.AddQuadUv({a + o + low, b + o + low, b + o + high, a + o + high}, {Vec2(0, 0), Vec2(u, 0), Vec2(u, 1), Vec2(0, 1)},
                       side * sgn, tint);
  }
  d.fences.Add(*s.box, LerpVec(a, b, 0.5f) + Vec3(0, 1.16f, 0), along, Vec3(0.12f, 0.08f, length), Shade(tint, 0.8f));
}

// ---------------------------------------------------------------------------------------
// Dressing: placement

void AddLampPost(Dressing& d, const Vec3& foot, const Vec3& towardsRoad) {
  const Shapes& s = SharedShapes();
  d.posts.Add(*s.pole, foot + Vec3(0, 3.5f, 0), kQuatIdentity, Vec3(0.16f, 7, 0.16f));
  const Vec3 arm = foot + Vec3(0, 7, 0) + towardsRoad * 0.9f;
  d.posts.Add(*s.box, arm, LookRotation(towardsRoad), Vec3(0.1f, 0.1f, 1.8f));
  d.lamps.Add(*s.box, arm + towardsRoad * 0.8f - Vec3(0, 0.1f, 0), LookRotation(towardsRoad), Vec3(0.35f, 0.12f, 0.6f));
}

void AddTyreStack(Dressing& d, const Vec3& foot, Dice& dice) {
  const Shapes& s = SharedShapes();
  const int high = 2 + static_cast<int>(dice.Next() % 3);
  for (int k = 0; k < high; ++k) d.tyres.Add(*s.tyre, foot + Vec3(0, 0.14f + 0.28f * static_cast<float>(k), 0), kQuatIdentity, Vec3(0.7f, 0.26f, 0.7f));
}

bool Clear(const WorldSettings& w, const Vec3& p, float room) {
  const Vec2 q = Flat(p);
  for (const ClearLane& lane : w.keepClear)
    if (DistanceToSegment(q, Flat(lane.from), Flat(lane.to)) < lane.halfWidth + room) return false;
  return true;
}

// A building's place on the ground: its middle and how far round it others keep off.
struct Plot {
  Vec3 at;
  float radius;
};

bool OnAPlot(const std::vector<Plot>& plots, const Vec3& p, float room) {
  for (const Plot& plot : plots)
    if (Distance(p, plot.at) < plot.radius + room) return true;
  return false;
}

BuildingKind PickBuilding(Dice& dice, bool industrial) {
  const float roll = dice.Unit();
  if (industrial) return roll < 0.6f ? BuildingKind::Warehouse : (roll < 0.85f ? BuildingKind::Barn : BuildingKind::Flats);
  if (roll < 0.5f) return BuildingKind::House;
  if (roll < 0.72f) return BuildingKind::Shop;
  if (roll < 0.9f) return BuildingKind::Flats;
  return BuildingKind::Barn;
}

// A plain painted surface for window frames, sills, fascias and copings: texture on
// pieces this small only shimmers.
std::shared_ptr<Material> TrimLook() {
  static const std::shared_ptr<Material> trim = [] {
    auto m = std::make_shared<Material>(ShaderKind::Lit, Color(0.93f, 0.93f, 0.9f, 1));
    m->name = "Painted trim";
    m->SetFloat("_Glossiness", 0.3f);
    return m;
  }();
  return trim;
}

std::shared_ptr<Material> DoorLook() {
  static const std::shared_ptr<Material> paint = [] {
    auto m = std::make_shared<Material>(ShaderKind::Lit, Color::White());
    m->name = "Door paint";
    m->SetFloat("_Glossiness", 0.55f);
    return m;
  }();
  return paint;
}

// Draws every batch with its material: one object each.
void Finish(Dressing& d, Transform* parent) {
  auto unshadowed = [](GameObject* go) {
    if (go) go->GetComponent<MeshRenderer>()->castShadows = false;
    return go;
  };
  // Drawn from `from` metres to `to` (0: as far as the camera sees), cell by cell.
  auto band = [](GameObject* go, float from, float to) {
    if (!go) return;
    auto* r = go->GetComponent<MeshRenderer>();
    r->drawFrom = from;
    r->drawDistance = to;
  };
  const auto bark = SurfaceMaterial(Surface::Wood, {Color(0.62f, 0.52f, 0.45f, 1), 0});
  // The leaves' own green brightened, so the vertex shades above can pull it towards lime,
  // deep green or copper (vertex colours cannot go above one).
  const auto foliage = SurfaceMaterial(Surface::Grass, {Color(1.45f, 1.3f, 1.6f, 1), 3});
  band(d.trunks.Build("TreeTrunks", bark, parent), 0, kTreeDetailDistance);
  band(d.leaves.Build("TreeCrowns", foliage, parent), 0, kTreeDetailDistance);
  band(d.farTrunks.Build("FarTreeTrunks", bark, parent), kTreeDetailDistance, 0);
  band(d.farLeaves.Build("FarTreeCrowns", foliage, parent), kTreeDetailDistance, 0);
  // The forest on the hills casts no shadow: nothing it could shade is near it.
  band(unshadowed(d.hillTrunks.Build("HillTreeTrunks", bark, parent)), 0, kTreeDetailDistance);
  band(unshadowed(d.hillLeaves.Build("HillTreeCrowns", foliage, parent)), 0, kTreeDetailDistance);
  band(unshadowed(d.farHillTrunks.Build("FarHillTreeTrunks", bark, parent)), kTreeDetailDistance, 0);
  band(unshadowed(d.farHillLeaves.Build("FarHillTreeCrowns", foliage, parent)), kTreeDetailDistance, 0);
  d.brick.Build("BrickWalls", SurfaceMaterial(Surface::Brick, {Color::White(), 0.9f}), parent);
  d.render.Build("RenderedWalls", SurfaceMaterial(Surface::Concrete, {Color(1.4f, 1.4f, 1.4f, 1), 6}), parent);
  d.timber.Build("Barns", SurfaceMaterial(Surface::Wood, {Color(1.1f, 0.55f, 0.45f, 1), 3}), parent);
  d.sheet.Build("Sheds", SurfaceMaterial(Surface::Metal, {Color::White(), 3}), parent);
  d.roofs.Build("Roofs", SurfaceMaterial(Surface::Brick, {Color(1.15f, 1.1f, 1.1f, 1), 1.6f}), parent);
  band(d.trim.Build("BuildingTrim", TrimLook(), parent), 0, kTrimDrawDistance);
  d.doors.Build("Doors", DoorLook(), parent);
  unshadowed(d.awnings.Build("Awnings", SurfaceMaterial(Surface::Kerb), parent));
  unshadowed(d.rollers.Build("RollerDoors", SurfaceMaterial(Surface::Metal, {Color(0.9f, 0.9f, 0.92f, 1), 0}), parent));
  // Windows are opaque dark glossy panes: blended glass on hundreds of panes costs more
  // than it shows from the road.
  unshadowed(d.windows.Build("Windows", WindowLook(), parent));
  // Thin things cast no shadow: a shadow map texel is wider than a post, so their shadows
  // would break up into dashes across the road.
  band(unshadowed(d.fences.Build("Fences", SurfaceMaterial(Surface::Wood, {Color(0.9f, 0.85f, 0.75f, 1), 0}), parent)), 0,
       kFenceDrawDistance);
  band(unshadowed(d.posts.Build("LampPosts", SurfaceMaterial(Surface::Metal, {Color(0.7f, 0.7f, 0.72f, 1), 0}), parent)), 0,
       kPostDrawDistance);
  band(unshadowed(d.lamps.Build("LampHeads", SurfaceMaterial(Surface::Concrete, {Color(1.4f, 1.4f, 1.3f, 1), 0}), parent)), 0,
       kPostDrawDistance);
  band(unshadowed(d.tyres.Build("TyreStacks", SurfaceMaterial(Surface::Tread, {Color::White(), 1}), parent)), 0,
       kTyreDrawDistance);
}

// The towers' finish merged into `d`, all but their trim: a level's towers hold a couple of
// thousand framed windows, more triangles than the rest of the dressing's trim, so their
// trim draws apart and casts no shadow (a sill's shadow up a tower is thinner than a
// shadow map texel there and only flickers).
void FinishTowers(Dressing& d, const std::vector<TowerSettings>& towers, Transform* parent) {
  if (towers.empty()) return;
  Dressing t;
  for (const TowerSettings& tower : towers) AddTowerFinish(t, tower);
  for (auto [from, to] : {std::pair{&t.windows, &d.windows}, std::pair{&t.doors, &d.doors}, std::pair{&t.posts, &d.posts},
                          std::pair{&t.sheet, &d.sheet}, std::pair{&t.roofs, &d.roofs}})
    if (!from->empty()) to->Add(from->Target(), Vec3(0));
  if (GameObject* trim = t.trim.Build("TowerTrim", TrimLook(), parent)) {
    auto* r = trim->GetComponent<MeshRenderer>();
    r->castShadows = false;
    r->drawDistance = kTrimDrawDistance;
  }
}

void Dress(const WorldSettings& w, const Rim& rim, Transform* parent) {
  Dressing d;
  Dice dice(w.seed * 7919u + 3);
  GameObject* solids = GameObject::Create("Buildings", parent);
  const Vec2 size = w.max - w.min;
  const float area = size.x * size.y;
  // Each side of the ground is a street of houses and shops or an industrial edge of
  // sheds and warehouses, its buildings set back by about the same distance so they read
  // as a row.
  bool industrial[4];
  float setback[4];
  for (int side = 0; side < 4; ++side) {
    industrial[side] = dice.Unit() < 0.35f;
    setback[side] = dice.Range(12, 26);
  }
  const Vec3 inward[4] = {kVecForward, kVecLeft, kVecBack, kVecRight};
  std::vector<Plot> plots;
  const int buildings = std::clamp(static_cast<int>(area / 8000), 6, 30);
  for (int tries = 0, built = 0; tries < buildings * 12 && built < buildings; ++tries) {
    const int side = static_cast<int>(dice.Next() % 4);
    const BuildingKind kind = PickBuilding(dice, industrial[side]);
    const Vec3 extent = BuildingSize(kind, dice);
    const float radius = 0.5f * std::hypot(extent.x, extent.z);
    const float edge = extent.z * 0.5f + (industrial[side] ? dice.Range(8, 30) : setback[side] + dice.Range(-1.5f, 1.5f));
    const float t = dice.Range(0.08f, 0.92f);
    Vec3 p;
    if (side == 0) p = Vec3(Lerp(w.min.x, w.max.x, t), w.groundHeight, w.min.y + edge);
    else if (side == 1) p = Vec3(w.max.x - edge, w.groundHeight, Lerp(w.min.y, w.max.y, t));
    else if (side == 2) p = Vec3(Lerp(w.min.x, w.max.x, t), w.groundHeight, w.max.y - edge);
    else p = Vec3(w.min.x + edge, w.groundHeight, Lerp(w.min.y, w.max.y, t));
    // Inside the barriers, off the course with room to spare, and apart from the others.
    if (std::min({p.x - w.min.x, w.max.x - p.x, p.z - w.min.y, w.max.y - p.z}) < radius + 5) continue;
    if (!Clear(w, p, std::max(22.0f, radius + 10))) continue;
    if (OnAPlot(plots, p, radius + 3)) continue;
    ++built;
    plots.push_back({p, radius});
    Lot lot;
    lot.foot = p;
    lot.turn = LookRotation(inward[side]) * Euler(0, industrial[side] ? dice.Range(-10, 10) : dice.Range(-3, 3), 0);
    lot.right = lot.turn * kVecRight;
    lot.ahead = lot.turn * kVecForward;
    AddBuilding(d, kind, extent, lot, dice, &solids->transform());
    // A fenced yard beside a house or a barn, with a bush or two in it.
    if ((kind == BuildingKind::House || kind == BuildingKind::Barn) && dice.Unit() < 0.6f) {
      const float e = dice.Unit() < 0.5f ? -1.0f : 1.0f;
      const float hx = extent.x * 0.5f, hz = extent.z * 0.5f, yard = dice.Range(6, 9);
      const Vec3 c0 = lot.At(e * (hx + 0.3f), 0, hz), c1 = lot.At(e * (hx + yard), 0, hz);
      const Vec3 c2 = lot.At(e * (hx + yard), 0, -hz), c3 = lot.At(e * (hx + 0.3f), 0, -hz);
      std::vector<Plot> others(plots.begin(), plots.end() - 1);
      if (Clear(w, c1, 4) && Clear(w, c2, 4) && Clear(w, c3, 4) && !OnAPlot(others, c1, 1) && !OnAPlot(others, c2, 1)) {
        const Color wood = Shade(Color::White(), dice.Range(0.75f, 1.0f));
        AddFence(d, c0, c1, wood);
        AddFence(d, c1, c2, wood);
        AddFence(d, c2, c3, wood);
        const int bushes = 1 + static_cast<int>(dice.Next() % 2);
        for (int k = 0; k < bushes; ++k)
          AddTree(d.trunks, d.leaves, d.farTrunks, d.farLeaves, lot.At(e * (hx + yard * dice.Range(0.35f, 0.7f)), 0, hz * dice.Range(-0.6f, 0.6f)),
                  TreeKind::Bush, dice);
      }
    }
  }
  // Trees in loose groves inside the ground.
  const int groves = std::clamp(static_cast<int>(area / 14000), 8, 40);
  for (int g = 0; g < groves; ++g) {
    const Vec3 centre(dice.Range(w.min.x + 10, w.max.x - 10), w.groundHeight, dice.Range(w.min.y + 10, w.max.y - 10));
    const int trees = 3 + static_cast<int>(dice.Next() % 6);
    for (int t = 0; t < trees; ++t) {
      const Vec3 p = centre + Vec3(dice.Range(-14, 14), 0, dice.Range(-14, 14));
      if (p.x < w.min.x + 6 || p.x > w.max.x - 6 || p.z < w.min.y + 6 || p.z > w.max.y - 6) continue;
      if (!Clear(w, p, 10)) continue;
      const TreeKind kind = PickTree(dice, false);
      if (!OnAPlot(plots, p, kind == TreeKind::Bush ? 2.0f : 4.0f)) AddTree(d.trunks, d.leaves, d.farTrunks, d.farLeaves, p, kind, dice);
    }
  }
  // A forest on the lower slopes outside the barriers, so the edge reads as countryside.
  for (size_t i = 0; i < rim.at.size(); ++i) {
    const int count = 1 + static_cast<int>(dice.Next() % 3);
    for (int k = 0; k < count; ++k) {
      const float out = dice.Range(10, 95);
      const Vec3 along = Cross(kVecUp, rim.outward[i]) * dice.Range(-14, 14);
      Vec3 p = rim.at[i] + rim.outward[i] * out + along;
      p.y = w.groundHeight + kHillHeight * HillShareAt(out) * rim.swell[i] - 0.3f;
      AddTree(d.hillTrunks, d.hillLeaves, d.farHillTrunks, d.farHillLeaves, p, PickTree(dice, true), dice, /*simple=*/out > 40);
    }
  }
  // Lamp posts and tyre stacks along the roads, off the run-off.
  for (const std::vector<RoadPoint>& line : w.roadsides) {
    float run = 0, nextLamp = 12, nextProp = 30;
    for (size_t i = 1; i < line.size(); ++i) {
      run += Distance(line[i - 1].position, line[i].position);
      const RoadPoint& p = line[i];
      const Vec3 right = RightOf(p.forward);
      const Vec3 ground(p.position.x, w.groundHeight, p.position.z);
      // Only roads at ground level get posts: a raised road's posts would float.
      if (std::abs(p.position.y - w.groundHeight) > 0.5f) continue;
      if (run >= nextLamp) {
        nextLamp = run + 45;
        const float sideSign = (static_cast<int>(run / 45) % 2 == 0) ? 1.0f : -1.0f;
        const Vec3 foot = ground + right * (sideSign * (w.roadHalfWidth + 3.5f));
        // Posts may stand in the run-off, but never on another road.
        bool onOtherRoad = false;
        for (const ClearLane& lane : w.keepClear)
          if (DistanceToSegment(Flat(foot), Flat(lane.from), Flat(lane.to)) < w.roadHalfWidth + 1.0f) onOtherRoad = true;
        if (!onOtherRoad) AddLampPost(d, foot, -right * sideSign);
      }
      if (run >= nextProp && i + 1 < line.size()) {
        // Tyre stacks mark the outside of a bend.
        const float turn = Dot(Cross(p.forward, line[i + 1].forward), kVecUp);
        if (std::abs(turn) > 0.02f) {
          nextProp = run + 25;
          const float outside = turn > 0 ? -1.0f : 1.0f;
          const Vec3 foot = ground + right * (outside * (w.roadHalfWidth + 6));
          if (Clear(w, foot, 1.0f)) AddTyreStack(d, foot, dice);
        }
      }
    }
  }
  FinishTowers(d, w.towers, parent);
  Finish(d, parent);
}

}  // namespace

void AddTowerWalls(MeshBatch& walls, const TowerSettings& tower) {
  const TowerPlan p = PlanTower(tower);
  const Lot& lot = p.lot;
  // The parapet stands on the walls' tops, flush with their faces.
  const float y = p.height + kParapet * 0.5f, t = kParapetThick;
  AddBlock(walls, lot, Vec3(0, y, (p.depth - t) * 0.5f), Vec3(p.width, kParapet, t));
  AddBlock(walls, lot, Vec3(0, y, -(p.depth - t) * 0.5f), Vec3(p.width, kParapet, t));
  AddBlock(walls, lot, Vec3((p.width - t) * 0.5f, y, 0), Vec3(t, kParapet, p.depth - 2 * t));
  AddBlock(walls, lot, Vec3(-(p.width - t) * 0.5f, y, 0), Vec3(t, kParapet, p.depth - 2 * t));
  if (p.housingSize.x > 0) AddBlock(walls, lot, p.housing, p.housingSize);
}

void BuildTowerFinish(const std::vector<TowerSettings>& towers, Transform* parent) {
  Dressing d;
  FinishTowers(d, towers, parent);
  Finish(d, parent);
}

void BuildWorld(const WorldSettings& settings, Transform* parent) {
  GameObject* world = GameObject::Create("Surroundings", parent);
  const Rim rim = WalkRim(settings.min, settings.max, settings.groundHeight, settings.seed);
  BuildHills(rim, settings.seed, &world->transform());
  if (settings.barriers) BuildBarriers(settings.min, settings.max, settings.groundHeight, &world->transform());
  if (settings.dressing) Dress(settings, rim, &world->transform());
}

// ---------------------------------------------------------------------------------------
// Showcase

std::vector<ShowcasePiece> BuildShowcase(const Vec3& origin, Transform* parent) {
  Dressing d;
  Dice dice(17);
  std::vector<ShowcasePiece> pieces;
  GameObject* solids = GameObject::Create("Buildings", parent);
  struct Entry {
    const char* what;
    BuildingKind kind;
  };
  const Entry street[] = {{"house", BuildingKind::House}, {"shop", BuildingKind::Shop},   {"flats", BuildingKind::Flats},
                          {"house", BuildingKind::House}, {"warehouse", BuildingKind::Warehouse}, {"barn", BuildingKind::Barn}};
  float x = origin.x;
  const Quat facing = LookRotation(kVecBack);
  for (const Entry& e : street) {
    const Vec3 size = BuildingSize(e.kind, dice);
    x += size.x * 0.5f;
    Lot lot;
    lot.foot = origin + Vec3(x - origin.x, 0, size.z * 0.5f);
    lot.turn = facing;
    lot.right = lot.turn * kVecRight;
    lot.ahead = lot.turn * kVecForward;
    AddBuilding(d, e.kind, size, lot, dice, &solids->transform());
    pieces.push_back({e.what, lot.foot, size});
    x += size.x * 0.5f + 7;
  }
  // A fenced garden beside the first house.
  const Vec3 yard = origin + Vec3(-2, 0, 0);
  AddFence(d, yard, yard + Vec3(-8, 0, 0), Color::White());
  AddFence(d, yard + Vec3(-8, 0, 0), yard + Vec3(-8, 0, 9), Color::White());
  pieces.push_back({"fence", yard + Vec3(-4, 0, 4), Vec3(8, 1.3f, 9)});
  // The trees in a row in front of the far end of the street, then a grove behind it.
  const TreeKind kinds[] = {TreeKind::Broadleaf, TreeKind::Fir, TreeKind::Poplar, TreeKind::Bush, TreeKind::Broadleaf,
                            TreeKind::Fir};
  const Vec3 row = origin + Vec3(x + 6, 0, 4);
  for (size_t k = 0; k < std::size(kinds); ++k) AddTree(d.trunks, d.leaves, d.farTrunks, d.farLeaves, row + Vec3(9.0f * static_cast<float>(k), 0, 0), kinds[k], dice);
  pieces.push_back({"trees", row + Vec3(22, 0, 0), Vec3(50, 12, 6)});
  for (int k = 0; k < 30; ++k)
    AddTree(d.trunks, d.leaves, d.farTrunks, d.farLeaves, origin + Vec3(dice.Range(0, x), 0, dice.Range(26, 45)), PickTree(dice, false), dice);
  Finish(d, parent);
  return pieces;
}

}  // namespace content::career
