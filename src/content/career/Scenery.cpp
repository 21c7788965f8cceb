#include "content/career/Scenery.h"

#include <algorithm>
#include <cmath>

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

void MeshBatch::Add(const Mesh& shape, const Vec3& position, const Quat& rotation, const Vec3& scale) {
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
    m.colors.push_back(colours ? shape.colors[i] : Color::White());
  }
  for (uint32_t index : shape.triangles) m.triangles.push_back(base + index);
}

void MeshBatch::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& facing) {
  Mesh& m = *mesh;
  Vec3 normal = Normalized(Cross(b - a, c - a));
  const bool flip = Dot(normal, facing) < 0;
  if (flip) normal = -normal;
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (const Vec3& p : {a, b, c}) {
    m.vertices.push_back(p);
    m.normals.push_back(normal);
    m.uv.emplace_back(p.x + p.y, p.z + p.y);
    m.colors.push_back(Color::White());
  }
  // Front faces run clockwise seen from outside: b-a × c-a points out.
  if (flip) m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1});
  else m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

void MeshBatch::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& facing) {
  AddTriangle(a, b, c, facing);
  AddTriangle(a, c, d, facing);
}

void MeshBatch::AddPane(const Vec3& centre, const Vec3& outward, const Vec3& up, float width, float height) {
  const Vec3 across = Normalized(Cross(up, outward)) * (width * 0.5f), rise = Normalized(up) * (height * 0.5f);
  AddQuad(centre - across - rise, centre + across - rise, centre + across + rise, centre - across + rise, outward);
}

GameObject* MeshBatch::Build(const char* name, const std::shared_ptr<Material>& material, Transform* parent) const {
  if (empty()) return nullptr;
  auto finished = std::make_shared<Mesh>(*mesh);
  finished->name = name;
  finished->RecalculateBounds();
  finished->MarkDirty();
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
// Dressing

struct Dressing {
  MeshBatch trunks, leaves, hillTrunks, hillLeaves, brick, timber, sheet, roofs, windows, fences, posts, lamps, tyres, crates;
};

struct Shapes {
  std::shared_ptr<Mesh> box = MeshBuilders::Box(Vec3(1, 1, 1));
  std::shared_ptr<Mesh> trunk = MeshBuilders::Cylinder(0.5f, 1, 5);
  // Crowns are coarse: hundreds of trees stand round a course, and the software rasteriser
  // pays for every triangle twice with shadows on.
  std::shared_ptr<Mesh> crown = MeshBuilders::Sphere(0.5f, 7, 4);
  std::shared_ptr<Mesh> tyre = MeshBuilders::Cylinder(0.5f, 1, 10);
};

const Shapes& SharedShapes() {
  static const Shapes shapes;
  return shapes;
}

void AddTree(MeshBatch& trunks, MeshBatch& leaves, const Vec3& foot, Dice& dice) {
  const Shapes& s = SharedShapes();
  const float tall = dice.Range(5, 11);
  const bool conifer = dice.Unit() < 0.45f;
  trunks.Add(*s.trunk, foot + Vec3(0, tall * 0.25f, 0), kQuatIdentity, Vec3(0.45f, tall * 0.5f, 0.45f));
  if (conifer) {
    // Two shrinking tiers make a fir.
    for (int tier = 0; tier < 2; ++tier) {
      const float r = tall * (0.36f - 0.14f * static_cast<float>(tier));
      leaves.Add(*s.crown, foot + Vec3(0, tall * (0.45f + 0.3f * static_cast<float>(tier)), 0), kQuatIdentity,
                 Vec3(r * 2, tall * 0.4f, r * 2));
    }
  } else {
    const float r = tall * dice.Range(0.3f, 0.42f);
    leaves.Add(*s.crown, foot + Vec3(0, tall * 0.62f, 0), Euler(0, dice.Range(0, 360), 0), Vec3(r * 2, r * 1.7f, r * 2.2f));
  }
}

// A house, a barn or a shed: walls, a pitched or flat roof and rows of windows, with one
// box collider for the whole building.
void AddBuilding(Dressing& d, const Vec3& foot, float yaw, Dice& dice, Transform* parent) {
  const Shapes& s = SharedShapes();
  const int kind = static_cast<int>(dice.Next() % 3);
  const Quat turn = Euler(0, yaw, 0);
  Vec3 size;
  MeshBatch* walls = nullptr;
  bool pitched = true;
  if (kind == 0) {
    size = Vec3(dice.Range(8, 12), dice.Range(5, 7.5f), dice.Range(7, 10));
    walls = &d.brick;
  } else if (kind == 1) {
    size = Vec3(dice.Range(10, 16), dice.Range(6, 8), dice.Range(14, 20));
    walls = &d.timber;
  } else {
    size = Vec3(dice.Range(18, 28), dice.Range(7, 10), dice.Range(14, 22));
    walls = &d.sheet;
    pitched = false;
  }
  walls->Add(*s.box, foot + Vec3(0, size.y * 0.5f, 0), turn, size);
  const Vec3 right = turn * kVecRight, ahead = turn * kVecForward;
  if (pitched) {
    // A ridge along the building's length, eaves a little past the walls.
    const float rise = size.x * 0.35f, hx = size.x * 0.5f + 0.4f, hz = size.z * 0.5f + 0.4f;
    const Vec3 eave = foot + Vec3(0, size.y, 0);
    const Vec3 ridgeA = eave + Vec3(0, rise, 0) - ahead * hz, ridgeB = eave + Vec3(0, rise, 0) + ahead * hz;
    const Vec3 lA = eave - right * hx - ahead * hz, lB = eave - right * hx + ahead * hz;
    const Vec3 rA = eave + right * hx - ahead * hz, rB = eave + right * hx + ahead * hz;
    d.roofs.AddQuad(lA, lB, ridgeB, ridgeA, -right + kVecUp);
    d.roofs.AddQuad(rA, rB, ridgeB, ridgeA, right + kVecUp);
    // Gables in the wall's material.
    const Vec3 gA = eave - ahead * (size.z * 0.5f), gB = eave + ahead * (size.z * 0.5f);
    const Vec3 up(0, rise, 0), side = right * (size.x * 0.5f);
    walls->AddTriangle(gA - side, gA + side, gA + up, -ahead);
    walls->AddTriangle(gB - side, gB + side, gB + up, ahead);
  } else {
    d.roofs.Add(*s.box, foot + Vec3(0, size.y + 0.15f, 0), turn, Vec3(size.x + 0.3f, 0.3f, size.z + 0.3f));
  }
  // Windows: dark panes a hand's breadth proud of the long walls, one row per storey.
  const int storeys = std::max(1, static_cast<int>(size.y / 3.2f));
  const int across = std::max(1, static_cast<int>(size.z / 3.5f));
  for (int storey = 0; storey < storeys; ++storey) {
    const float y = 1.7f + 3.0f * static_cast<float>(storey);
    if (y + 0.8f > size.y) break;
    for (int w = 0; w < across; ++w) {
      const float z = (static_cast<float>(w) + 0.5f) / static_cast<float>(across) * size.z - size.z * 0.5f;
      for (float sideSign : {-1.0f, 1.0f}) {
        const Vec3 centre = foot + right * (sideSign * (size.x * 0.5f + 0.04f)) + ahead * z + Vec3(0, y, 0);
        d.windows.AddPane(centre, right * sideSign, kVecUp, 1.4f, 1.2f);
      }
    }
  }
  GameObject* solid = GameObject::Create("Building", parent);
  solid->transform().SetPositionAndRotation(foot + Vec3(0, size.y * 0.5f, 0), turn);
  solid->AddComponent<BoxCollider>()->SetSize(size);
}

void AddFence(Dressing& d, const Vec3& a, const Vec3& b) {
  const Shapes& s = SharedShapes();
  const float length = Distance(a, b);
  if (length < 1) return;
  const Quat along = LookRotation(Normalized(b - a));
  const int posts = std::max(2, static_cast<int>(length / 2.5f) + 1);
  for (int k = 0; k < posts; ++k) {
    const Vec3 p = LerpVec(a, b, static_cast<float>(k) / static_cast<float>(posts - 1));
    d.fences.Add(*s.box, p + Vec3(0, 0.6f, 0), along, Vec3(0.14f, 1.2f, 0.14f));
  }
  for (float y : {0.45f, 0.95f}) d.fences.Add(*s.box, LerpVec(a, b, 0.5f) + Vec3(0, y, 0), along, Vec3(0.06f, 0.12f, length));
}

void AddLampPost(Dressing& d, const Vec3& foot, const Vec3& towardsRoad) {
  const Shapes& s = SharedShapes();
  d.posts.Add(*s.trunk, foot + Vec3(0, 3.5f, 0), kQuatIdentity, Vec3(0.16f, 7, 0.16f));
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

void Dress(const WorldSettings& w, const Rim& rim, Transform* parent) {
  Dressing d;
  Dice dice(w.seed * 7919u + 3);
  GameObject* solids = GameObject::Create("Buildings", parent);
  const Vec2 size = w.max - w.min;
  const float area = size.x * size.y;
  // Houses first, near the edge of the ground, facing the middle.
  std::vector<Vec3> taken;
  const int houses = std::clamp(static_cast<int>(area / 9000), 6, 28);
  for (int tries = 0, built = 0; tries < houses * 12 && built < houses; ++tries) {
    const float edge = dice.Range(14, 45);
    const int side = static_cast<int>(dice.Next() % 4);
    const float t = dice.Range(0.08f, 0.92f);
    Vec3 p;
    if (side == 0) p = Vec3(Lerp(w.min.x, w.max.x, t), w.groundHeight, w.min.y + edge);
    else if (side == 1) p = Vec3(w.max.x - edge, w.groundHeight, Lerp(w.min.y, w.max.y, t));
    else if (side == 2) p = Vec3(Lerp(w.min.x, w.max.x, t), w.groundHeight, w.max.y - edge);
    else p = Vec3(w.min.x + edge, w.groundHeight, Lerp(w.min.y, w.max.y, t));
    if (!Clear(w, p, 22)) continue;
    bool crowded = false;
    for (const Vec3& q : taken) crowded = crowded || Distance(p, q) < 32;
    if (crowded) continue;
    taken.push_back(p);
    const float yaw = static_cast<float>(side) * 90 + dice.Range(-12, 12);
    AddBuilding(d, p, yaw, dice, &solids->transform());
    // A fenced yard beside some of them.
    if (dice.Unit() < 0.5f) {
      const Quat turn = Euler(0, yaw, 0);
      const Vec3 r = turn * kVecRight, f = turn * kVecForward;
      const Vec3 c0 = p + r * 9.0f, c1 = c0 + f * 14.0f, c2 = c1 + r * 10.0f, c3 = c0 + r * 10.0f;
      if (Clear(w, c1, 4) && Clear(w, c2, 4) && Clear(w, c3, 4)) {
        AddFence(d, c0, c1);
        AddFence(d, c1, c2);
        AddFence(d, c2, c3);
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
      bool onHouse = false;
      for (const Vec3& q : taken) onHouse = onHouse || Distance(p, q) < 16;
      if (!onHouse) AddTree(d.trunks, d.leaves, p, dice);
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
      AddTree(d.hillTrunks, d.hillLeaves, p, dice);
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
  auto unshadowed = [](GameObject* go) {
    if (go) go->GetComponent<MeshRenderer>()->castShadows = false;
  };
  d.trunks.Build("TreeTrunks", SurfaceMaterial(Surface::Wood, {Color(0.6f, 0.5f, 0.42f, 1), 0}), parent);
  d.leaves.Build("TreeCrowns", SurfaceMaterial(Surface::Grass, {Color(0.55f, 0.75f, 0.5f, 1), 3}), parent);
  // The forest on the hills casts no shadow: nothing it could shade is near it.
  unshadowed(d.hillTrunks.Build("HillTreeTrunks", SurfaceMaterial(Surface::Wood, {Color(0.6f, 0.5f, 0.42f, 1), 0}), parent));
  unshadowed(d.hillLeaves.Build("HillTreeCrowns", SurfaceMaterial(Surface::Grass, {Color(0.55f, 0.75f, 0.5f, 1), 3}), parent));
  d.brick.Build("BrickHouses", SurfaceMaterial(Surface::Brick, {Color::White(), 3}), parent);
  d.timber.Build("Barns", SurfaceMaterial(Surface::Wood, {Color(1.1f, 0.55f, 0.45f, 1), 3}), parent);
  d.sheet.Build("Sheds", SurfaceMaterial(Surface::Metal, {Color(0.85f, 0.9f, 0.95f, 1), 4}), parent);
  d.roofs.Build("Roofs", SurfaceMaterial(Surface::Metal, {Color(0.55f, 0.35f, 0.3f, 1), 3}), parent);
  // Windows are opaque dark glossy panes: blended glass on hundreds of panes costs more
  // than it shows from the road.
  unshadowed(d.windows.Build("Windows", WindowLook(), parent));
  // Thin things cast no shadow: a shadow map texel is wider than a post, so their shadows
  // would break up into dashes across the road.
  unshadowed(d.fences.Build("Fences", SurfaceMaterial(Surface::Wood, {Color(0.9f, 0.85f, 0.75f, 1), 2}), parent));
  unshadowed(d.posts.Build("LampPosts", SurfaceMaterial(Surface::Metal, {Color(0.7f, 0.7f, 0.72f, 1), 0}), parent));
  unshadowed(d.lamps.Build("LampHeads", SurfaceMaterial(Surface::Concrete, {Color(1.4f, 1.4f, 1.3f, 1), 0}), parent));
  unshadowed(d.tyres.Build("TyreStacks", SurfaceMaterial(Surface::Tread, {Color::White(), 1}), parent));
}

}  // namespace

void BuildWorld(const WorldSettings& settings, Transform* parent) {
  GameObject* world = GameObject::Create("Surroundings", parent);
  const Rim rim = WalkRim(settings.min, settings.max, settings.groundHeight, settings.seed);
  BuildHills(rim, settings.seed, &world->transform());
  if (settings.barriers) BuildBarriers(settings.min, settings.max, settings.groundHeight, &world->transform());
  if (settings.dressing) Dress(settings, rim, &world->transform());
}

}  // namespace content::career
