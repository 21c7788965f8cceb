#include "content/career/TrackPieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/career/RoadBank.h"
#include "content/career/Scenery.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Surfaces.h"

namespace content::career {

using namespace cc;

namespace {

constexpr Color kRoadColor{0.22f, 0.23f, 0.26f, 1};
constexpr Color kRampColor{0.95f, 0.55f, 0.12f, 1};
constexpr Color kBoxColor{0.25f, 0.45f, 0.75f, 1};
// Ground is a thick slab so a fast car never tunnels through it, laid as tiles: the physics
// loses contact precision on very long boxes (a car resting on a 3 km slab jitters and
// rolls), so no box of the track is longer than these.
constexpr float kGroundThickness = 4;
constexpr float kGroundTile = 100;
constexpr float kGroundMargin = 250;
constexpr float kLongestSlab = 40;

// A level colour as a tint that keeps its hue but not its darkness: the surface's own
// texture already has the brightness of the material it shows.
Color HueOf(const Color& c) {
  const float brightest = std::max({c.r, c.g, c.b, 0.05f});
  return {c.r / brightest, c.g / brightest, c.b / brightest, 1};
}

GameObject* SolidBox(const std::string& name, const Vec3& size, const std::shared_ptr<Material>& look, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  if (look) {
    go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
    go->AddComponent<MeshRenderer>(look);
  }
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

// A thin strip laid on a piece's face for its looks only.
void Trim(Transform& parent, const Vec3& size, const Vec3& at, const std::shared_ptr<Material>& look) {
  GameObject* go = GameObject::Create("Trim", &parent);
  go->transform().SetLocalPosition(at);
  go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
  go->AddComponent<MeshRenderer>(look)->castShadows = false;
}

// A box of the level tall and wide enough to be a building gets walls, windows and a roof;
// the rest (pillars, blocks, platforms) are concrete, platforms with warning edges.
bool IsBuilding(const TrackPiece& piece) {
  return piece.size.y >= 4.5f && std::min(piece.size.x, piece.size.z) >= 5;
}

Surface BuildingSurface(const Color& c) {
  // Warm colours read as brick, blue-grey as steel cladding, the rest as concrete.
  if (c.r > c.b + 0.12f) return Surface::Brick;
  if (c.b > c.r + 0.08f) return Surface::Metal;
  return Surface::Concrete;
}

// A building's box gets its parapet and roof housing in its own mesh (they draw with its
// walls), and the rest of its finish either in the level's dressing batches (`towers`) or,
// built alone, in batches of its own under the box. `towardsCourse` is the level direction
// from the box to the course in the world, zero when unknown.
void DressBuilding(GameObject& box, const TrackPiece& piece, Surface surface, const Vec3& towardsCourse,
                   std::vector<TowerSettings>* towers) {
  TowerSettings tower;
  tower.size = piece.size;
  tower.walls = surface;
  tower.front = Inverse(Euler(0, piece.yaw, 0)) * towardsCourse;
  // From the box's place on the level, to the decimetre.
  tower.seed = static_cast<uint32_t>(std::lround(piece.center.x * 10)) * 73856093u ^
               static_cast<uint32_t>(std::lround(piece.center.z * 10)) * 19349663u ^
               static_cast<uint32_t>(std::lround(piece.size.y * 10)) * 83492791u;
  auto* filter = box.GetComponent<MeshFilter>();
  MeshBatch walls;
  walls.Add(*filter->sharedMesh(), Vec3(0));
  AddTowerWalls(walls, tower);
  filter->SetSharedMesh(walls.TakeMesh("Building"));
  if (towers) {
    tower.centre = piece.center;
    tower.yaw = piece.yaw;
    towers->push_back(tower);
  } else {
    BuildTowerFinish({tower}, &box.transform());
  }
}

GameObject* BuildPiece(const TrackPiece& piece, Transform* parent, bool drawn, const Vec3& towardsCourse,
                       std::vector<TowerSettings>* towers);

}  // namespace

GameObject* BuildTrackPiece(const TrackPiece& piece, Transform* parent, bool drawn) {
  return BuildPiece(piece, parent, drawn, Vec3(0), nullptr);
}

namespace {

GameObject* BuildPiece(const TrackPiece& piece, Transform* parent, bool drawn, const Vec3& towardsCourse,
                       std::vector<TowerSettings>* towers) {
  if (piece.kind == TrackPieceKind::Box) {
    const Color colour = piece.color.value_or(kBoxColor);
    const bool building = IsBuilding(piece);
    const Surface surface = building ? BuildingSurface(colour) : Surface::Concrete;
    GameObject* box = SolidBox(building ? "Building" : "Block", piece.size, SurfaceMaterial(surface, {HueOf(colour), 3}), parent);
    box->transform().SetPositionAndRotation(piece.center, Euler(0, piece.yaw, 0));
    // A tower or a high platform far across the level can stand above the hills: out in
    // the fog its outline still shows, in the fog's colour against the sky.
    if (auto* boxLook = box->GetComponent<MeshRenderer>()) boxLook->cutInFog = false;
    if (building) {
      DressBuilding(*box, piece, surface, towardsCourse, towers);
    } else if (std::min(piece.size.x, piece.size.z) >= 3) {
      // Warning stripes round the top edge of a platform, readable at speed.
      const auto stripes = SurfaceMaterial(Surface::Chevron);
      const Vec3 s = piece.size;
      const float y = s.y * 0.5f + 0.01f;
      Trim(box->transform(), Vec3(s.x, 0.03f, 0.5f), Vec3(0, y, s.z * 0.5f - 0.25f), stripes);
      Trim(box->transform(), Vec3(s.x, 0.03f, 0.5f), Vec3(0, y, -s.z * 0.5f + 0.25f), stripes);
      Trim(box->transform(), Vec3(0.5f, 0.03f, s.z), Vec3(s.x * 0.5f - 0.25f, y, 0), stripes);
      Trim(box->transform(), Vec3(0.5f, 0.03f, s.z), Vec3(-s.x * 0.5f + 0.25f, y, 0), stripes);
    }
    return box;
  }
  // A road slab: its top surface's centre line runs from `from` to `to`, laid in sections.
  const Vec3 along = piece.to - piece.from;
  const float length = Magnitude(along);
  const bool sloped = std::abs(along.y) > 0.05f * length;
  const Quat rotation = LookRotation(along / length, kVecUp);
  const int sections = std::max(1, static_cast<int>(std::ceil(length / kLongestSlab)));
  const float sectionLength = length / static_cast<float>(sections);
  const Color color = piece.color.value_or(sloped ? kRampColor : kRoadColor);
  const auto look = !drawn ? nullptr
                    : sloped ? SurfaceMaterial(Surface::Concrete, {HueOf(color), 3})
                             : SurfaceMaterial(Surface::Asphalt, {HueOf(color), piece.width});
  GameObject* road = GameObject::Create(sloped ? "Ramp" : "Road", parent);
  road->transform().SetPositionAndRotation(piece.from, rotation);
  for (int i = 0; i < sections; ++i) {
    GameObject* section = SolidBox("Section", {piece.width, piece.thickness, sectionLength}, look, &road->transform());
    section->transform().SetLocalPosition({0, -piece.thickness * 0.5f, sectionLength * (static_cast<float>(i) + 0.5f)});
  }
  if (sloped && drawn) {
    // Warning stripes down both edges and across the lip, so a ramp reads at speed.
    const auto stripes = SurfaceMaterial(Surface::Chevron);
    for (float side : {-1.0f, 1.0f})
      Trim(road->transform(), Vec3(0.8f, 0.04f, length), Vec3(side * (piece.width * 0.5f - 0.4f), 0.01f, length * 0.5f), stripes);
    Trim(road->transform(), Vec3(piece.width, 0.04f, 0.8f), Vec3(0, 0.012f, length - 0.4f), stripes);
  }
  return road;
}

}  // namespace

GameObject* BuildGround(float height, Transform* parent, Vec2 min, Vec2 max) {
  GameObject* ground = GameObject::Create("Ground", parent);
  const int tilesX = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / kGroundTile)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / kGroundTile)));
  for (int x = 0; x < tilesX; ++x)
    for (int z = 0; z < tilesZ; ++z) {
      GameObject* tile = SolidBox("GroundTile", {kGroundTile, kGroundThickness, kGroundTile}, nullptr, &ground->transform());
      tile->transform().SetPosition({min.x + kGroundTile * (static_cast<float>(x) + 0.5f), height - kGroundThickness * 0.5f,
                                     min.y + kGroundTile * (static_cast<float>(z) + 0.5f)});
    }
  // One grass sheet over all the tiles draws the ground in a single call; cells of about
  // 25 m keep the fog and lighting even across it.
  const float width = kGroundTile * static_cast<float>(tilesX), depth = kGroundTile * static_cast<float>(tilesZ);
  GameObject* grass = GameObject::Create("GroundSurface", &ground->transform());
  grass->transform().SetPosition({min.x + width * 0.5f, height, min.y + depth * 0.5f});
  grass->AddComponent<MeshFilter>(MeshBuilders::Plane(width, depth, std::max(1, static_cast<int>(width / 25)),
                                                      std::max(1, static_cast<int>(depth / 25))));
  grass->AddComponent<MeshRenderer>(SurfaceMaterial(Surface::Grass, {Color::White(), 10}))->castShadows = false;
  return ground;
}

GameObject* BuildGround(float height, Transform* parent) {
  return BuildGround(height, parent, {-kGroundMargin, -kGroundMargin}, {kGroundMargin, kGroundMargin});
}

namespace {

bool IsFlat(const TrackPiece& piece) {
  const Vec3 along = piece.to - piece.from;
  return piece.kind == TrackPieceKind::Road && std::abs(along.y) <= 0.05f * Magnitude(along);
}

// Level roads laid end to end (each starting where the last one ends, at the same height and
// width) form one stretch of road drawn as a single smooth ribbon.
bool Continues(const TrackPiece& last, const TrackPiece& next) {
  if (!IsFlat(last) || !IsFlat(next)) return false;
  if (std::abs(last.width - next.width) > 0.01f || std::abs(last.thickness - next.thickness) > 0.01f) return false;
  if (std::abs(last.to.y - next.from.y) > 0.05f) return false;
  const Vec3 gap = next.from - last.to;
  return std::sqrt(gap.x * gap.x + gap.z * gap.z) < 3;
}

// The level direction from `at` to the nearest point of the level's roads, zero when it
// has none: a building's front looks that way.
Vec3 TowardsCourse(const LevelData& level, const Vec3& at) {
  Vec3 best(0);
  float bestDistance = 1e30f;
  for (const TrackPiece& piece : level.track) {
    if (piece.kind != TrackPieceKind::Road) continue;
    const Vec3 a(piece.from.x, 0, piece.from.z), ab = Vec3(piece.to.x, 0, piece.to.z) - a, p(at.x, 0, at.z);
    const float len2 = Dot(ab, ab);
    const Vec3 nearest = a + ab * (len2 > 0 ? Clamp01(Dot(p - a, ab) / len2) : 0.0f);
    const float d = Distance(p, nearest);
    if (d < bestDistance && d > 0.01f) {
      bestDistance = d;
      best = (nearest - p) / d;
    }
  }
  return best;
}

}  // namespace

GameObject* BuildTrack(const LevelData& level) {
  GameObject* track = GameObject::Create("Track");
  // Ground under the whole course and track, with room around it to run wide.
  Vec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
  auto include = [&](const Vec3& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.z)};
  };
  for (const RingData& ring : level.rings) include(ring.position);
  for (const TrackPiece& piece : level.track) {
    include(piece.kind == TrackPieceKind::Road ? piece.from : piece.center);
    if (piece.kind == TrackPieceKind::Road) include(piece.to);
  }
  const float margin = kGroundMargin * 0.5f;
  min -= Vec2(margin);
  max += Vec2(margin);
  // The ground is laid in whole tiles; the world's edge stands where the last tile ends.
  max.x = min.x + kGroundTile * std::max(1.0f, std::ceil((max.x - min.x) / kGroundTile));
  max.y = min.y + kGroundTile * std::max(1.0f, std::ceil((max.y - min.y) / kGroundTile));
  BuildGround(level.groundHeight, &track->transform(), min, max);

  WorldSettings world;
  world.min = min;
  world.max = max;
  world.groundHeight = level.groundHeight;
  world.seed = static_cast<uint32_t>(level.level * 131 + 7);
  // Boxes and ramps as laid; flat roads as one smooth ribbon per stretch, banked where the
  // stretch bends. Boxes listed between two roads (pillars under a raised road)
  // do not break the stretch.
  std::vector<const TrackPiece*> roads;
  for (const TrackPiece& piece : level.track) {
    if (piece.kind == TrackPieceKind::Road) roads.push_back(&piece);
    if (!IsFlat(piece)) BuildPiece(piece, &track->transform(), true, TowardsCourse(level, piece.center), &world.towers);
  }
  for (size_t i = 0; i < roads.size();) {
    const TrackPiece& piece = *roads[i];
    if (!IsFlat(piece)) {
      ++i;
      continue;
    }
    std::vector<Vec3> corners{piece.from};
    size_t end = i;
    while (end + 1 < roads.size() && Continues(*roads[end], *roads[end + 1])) {
      corners.push_back((roads[end]->to + roads[end + 1]->from) * 0.5f);
      ++end;
    }
    corners.push_back(roads[end]->to);
    BankedStretch stretch;
    stretch.line = SmoothCentreLine(corners);
    stretch.bank = BankAngles(stretch.line);
    stretch.width = piece.width;
    stretch.thickness = piece.thickness;
    if (piece.from.y - piece.thickness <= level.groundHeight + 0.05f) stretch.groundHeight = level.groundHeight;
    if (stretch.Banked()) {
      // A stretch that bends is banked, and the car drives on the same smooth banked slab
      // that is drawn instead of on the laid pieces, whose joins kink at every bend.
      GameObject* road = GameObject::Create("BankedRoad", &track->transform());
      BuildRoadRibbon(stretch.line, {piece.width, piece.thickness, 0.7f}, &road->transform());
      LayOnBank(road->transform(), stretch);
      BuildBankedVerges(stretch, &road->transform());
      road->AddComponent<MeshCollider>()->SetMesh(BankedRoadShape(stretch));
    } else {
      // A straight stretch is exactly its pieces.
      for (size_t k = i; k <= end; ++k) BuildTrackPiece(*roads[k], &track->transform(), /*drawn=*/false);
      BuildRoadRibbon(stretch.line, {piece.width, piece.thickness, 0.7f}, &track->transform());
    }
    world.roadsides.push_back(stretch.line);
    world.roadHalfWidth = piece.width * 0.5f;
    i = end + 1;
  }
  // The dressing keeps off the roads, the boxes and the course's lines between rings.
  for (const TrackPiece& piece : level.track) {
    if (piece.kind == TrackPieceKind::Road) world.keepClear.push_back({piece.from, piece.to, piece.width * 0.5f + 4});
    else world.keepClear.push_back({piece.center, piece.center, 0.5f * std::hypot(piece.size.x, piece.size.z) + 4});
  }
  for (size_t r = 1; r < level.rings.size(); ++r) {
    Vec3 from = level.rings[r - 1].position;
    for (const Vec3& via : level.rings[r].via) {
      world.keepClear.push_back({from, via, 12});
      from = via;
    }
    world.keepClear.push_back({from, level.rings[r].position, 12});
  }
  BuildWorld(world, &track->transform());
  return track;
}

void BuildCrateStack(const cc::Vec3& at, int rows, const std::shared_ptr<cc::Material>& look) {
  static const std::shared_ptr<cc::Mesh> crate = cc::MeshBuilders::Box({1.2f, 1.2f, 1.2f});
  for (int row = 0; row < rows; ++row)
    for (int i = 0; i < rows - row; ++i) {
      cc::GameObject* box = cc::GameObject::Create("Crate");
      // Centres each row over `at`: with 3 rows the x offsets are -1.25, 0, 1.25, then -0.625,
      // 0.625, then 0. The 1.25 m step leaves 5 cm between crates, and 0.6 m is half a crate, so
      // the bottom row rests at the height of `at`.
      box->transform().SetPosition(at + cc::Vec3{(i - (rows - row - 1) * 0.5f) * 1.25f, 0.6f + row * 1.2f, 0});
      box->AddComponent<cc::MeshFilter>(crate);
      box->AddComponent<cc::MeshRenderer>(look);
      box->AddComponent<cc::BoxCollider>()->SetSize({1.2f, 1.2f, 1.2f});
      box->AddComponent<cc::Rigidbody>()->SetMass(40);
    }
}

}  // namespace content::career
