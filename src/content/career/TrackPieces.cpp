/*
 * Turns a level's ring and track data into scene objects whose meshes and box colliders match.
 * BuildTrack first measures how far the rings and pieces reach in x and z, lays the ground under
 * that area, then passes each piece to BuildTrackPiece. Roads are split into sections and ground
 * into tiles, and SolidBox makes both of these as well as the plain blocks. BuildCrateStack stands
 * apart: its crates have rigidbodies and no parent, so they are not gathered under the track
 * object.
 */
#include "content/career/TrackPieces.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content::career {

using namespace cc;

namespace {

constexpr Color kRoadColor{0.22f, 0.23f, 0.26f, 1};
constexpr Color kRampColor{0.95f, 0.55f, 0.12f, 1};
constexpr Color kBoxColor{0.25f, 0.45f, 0.75f, 1};
constexpr Color kGroundColor{0.33f, 0.45f, 0.28f, 1};
// Ground is a thick slab so a fast car never tunnels through it, laid as tiles: the physics
// loses contact precision on very long boxes (a car resting on a 3 km slab jitters and
// rolls), so no box of the track is longer than these.
constexpr float kGroundThickness = 4;
constexpr float kGroundTile = 100;
constexpr float kGroundMargin = 250;
constexpr float kLongestSlab = 40;

std::shared_ptr<Material> LitMaterial(const Color& color) {
  auto material = std::make_shared<Material>(ShaderKind::Lit, color);
  material->SetFloat("_Glossiness", 0.2f);
  return material;
}

// The size goes into both mesh and collider while the transform's scale is left alone, so what is
// seen and what is hit stay the same box.
GameObject* SolidBox(const std::string& name, const Vec3& size, const Color& color, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
  go->AddComponent<MeshRenderer>(LitMaterial(color));
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

}  // namespace

GameObject* BuildTrackPiece(const TrackPiece& piece, Transform* parent) {
  if (piece.kind == TrackPieceKind::Box) {
    GameObject* box = SolidBox("Block", piece.size, piece.color.value_or(kBoxColor), parent);
    box->transform().SetPositionAndRotation(piece.center, Euler(0, piece.yaw, 0));
    return box;
  }
  // A road slab: its top surface's centre line runs from `from` to `to`, laid in sections.
  const Vec3 along = piece.to - piece.from;
  // The two ends must differ, because the direction below is divided by this length.
  const float length = Magnitude(along);
  // A rise or drop of more than 5% of the length makes a ramp: over 40 m, anything beyond 2 m.
  const bool sloped = std::abs(along.y) > 0.05f * length;
  const Quat rotation = LookRotation(along / length, kVecUp);
  // Rounding up keeps sections within the limit: 100 m gives 3 sections of about 33.3 m.
  const int sections = std::max(1, static_cast<int>(std::ceil(length / kLongestSlab)));
  const float sectionLength = length / static_cast<float>(sections);
  const Color color = piece.color.value_or(sloped ? kRampColor : kRoadColor);
  GameObject* road = GameObject::Create(sloped ? "Ramp" : "Road", parent);
  road->transform().SetPositionAndRotation(piece.from, rotation);
  for (int i = 0; i < sections; ++i) {
    GameObject* section = SolidBox("Section", {piece.width, piece.thickness, sectionLength}, color, &road->transform());
    // The road object sits at `from` with z along the slope, so a local offset is enough. Dropping
    // by half the thickness puts the top surface on the line; 30 m sections have their centres at
    // 15, 45 and 75 m.
    section->transform().SetLocalPosition({0, -piece.thickness * 0.5f, sectionLength * (static_cast<float>(i) + 0.5f)});
  }
  return road;
}

GameObject* BuildGround(float height, Transform* parent, Vec2 min, Vec2 max) {
  GameObject* ground = GameObject::Create("Ground", parent);
  // Tiles keep their full size and start at `min`, so 430 m takes 5 tiles and runs 70 m past
  // `max`. The y of these Vec2 values is world z.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / kGroundTile)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / kGroundTile)));
  for (int x = 0; x < tilesX; ++x)
    for (int z = 0; z < tilesZ; ++z) {
      GameObject* tile = SolidBox("GroundTile", {kGroundTile, kGroundThickness, kGroundTile}, kGroundColor, &ground->transform());
      tile->transform().SetPosition({min.x + kGroundTile * (static_cast<float>(x) + 0.5f), height - kGroundThickness * 0.5f,
                                     min.y + kGroundTile * (static_cast<float>(z) + 0.5f)});
    }
  return ground;
}

GameObject* BuildGround(float height, Transform* parent) {
  return BuildGround(height, parent, {-kGroundMargin, -kGroundMargin}, {kGroundMargin, kGroundMargin});
}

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
    // A road counts by both ends, a box by its centre alone; widths and box sizes have to fit in
    // the margin below.
    include(piece.kind == TrackPieceKind::Road ? piece.from : piece.center);
    if (piece.kind == TrackPieceKind::Road) include(piece.to);
  }
  const float margin = kGroundMargin * 0.5f;
  BuildGround(level.groundHeight, &track->transform(), {min.x - margin, min.y - margin}, {max.x + margin, max.y + margin});
  for (const TrackPiece& piece : level.track) BuildTrackPiece(piece, &track->transform());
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
