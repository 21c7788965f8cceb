#pragma once
// The dressing around a course: smooth road ribbons, the hills and barriers at the edge of
// the world, and trees, fences, houses and props that make a course read as a place.
// Static dressing is merged into one mesh per material (a whole level's trees draw in two
// calls), and only what a car must not drive through gets a collider.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Surfaces.h"

namespace cc {
class GameObject;
class Material;
class Transform;
}  // namespace cc

namespace content::career {

/// Many static shapes gathered into one mesh, drawn with one material.
class MeshBatch {
 public:
  /// Appends `shape` scaled, turned and moved into the batch's space, its vertex colours
  /// multiplied by `tint` (one batch holds trees or houses of many shades).
  void Add(const cc::Mesh& shape, const cc::Vec3& position, const cc::Quat& rotation = cc::kQuatIdentity,
           const cc::Vec3& scale = cc::kVecOne, const cc::Color& tint = cc::Color::White());
  /// Appends a triangle that faces the side `facing` points to, with a flat normal.
  void AddTriangle(const cc::Vec3& a, const cc::Vec3& b, const cc::Vec3& c, const cc::Vec3& facing,
                   const cc::Color& tint = cc::Color::White());
  /// Appends a quad a-b-c-d (corners in order round the edge) facing `facing`.
  void AddQuad(const cc::Vec3& a, const cc::Vec3& b, const cc::Vec3& c, const cc::Vec3& d, const cc::Vec3& facing,
               const cc::Color& tint = cc::Color::White());
  /// A quad with its own texture coordinates at the corners (a roller door's ribs, an
  /// awning's stripes, a fence's planks).
  void AddQuadUv(const cc::Vec3 (&corners)[4], const cc::Vec2 (&uvs)[4], const cc::Vec3& facing,
                 const cc::Color& tint = cc::Color::White());
  /// Appends a flat rectangle `width` by `height` centred on `centre`, facing `outward`,
  /// its height along `up` (a window pane on a wall).
  void AddPane(const cc::Vec3& centre, const cc::Vec3& outward, const cc::Vec3& up, float width, float height,
               const cc::Color& tint = cc::Color::White());
  size_t triangleCount() const { return mesh->triangles.size() / 3; }
  bool empty() const { return mesh->vertices.empty(); }
  /// The mesh being filled (for shapes with their own normals and texture coordinates).
  cc::Mesh& Target() { return *mesh; }
  /// One object drawing the batch with `material`, or nothing when the batch is empty. The
  /// object takes the batch's mesh (a level's dressing is tens of megabytes of vertices,
  /// not worth holding twice); the batch starts again empty.
  cc::GameObject* Build(const char* name, const std::shared_ptr<cc::Material>& material, cc::Transform* parent);
  /// The finished mesh named `name` (bounds set), for an object that already draws; the
  /// batch starts again empty.
  std::shared_ptr<cc::Mesh> TakeMesh(const char* name);

  /// Lays the finished mesh out in square cells of the ground `metres` wide, each shape in
  /// the cell of the place last given to Place (or of where the shape itself goes), so the
  /// renderer culls and swaps detail cell by cell. Two batches filled with the fine and the
  /// coarse shapes of the same things, placed alike, get cells with the same anchors.
  void UseCells(float metres) { cellMetres = metres; }
  /// Shapes added from now on belong to the cell of `where` (a tree's foot), so one tree
  /// never straddles two cells.
  void Place(const cc::Vec3& where) {
    place = where;
    placed = true;
  }
  /// Shapes added from now on go to the cells they lie in.
  void ClearPlace() { placed = false; }

 private:
  /// Notes whether what is added next belongs to the place set or to where it lies.
  void Mark();
  /// Regroups the mesh's triangles cell by cell and writes its runs.
  void LayOutCells(cc::Mesh& m);

  std::shared_ptr<cc::Mesh> mesh = std::make_shared<cc::Mesh>();
  float cellMetres = 0;
  cc::Vec3 place{0, 0, 0};
  bool placed = false;
  struct Piece {
    size_t firstIndex;
    cc::Vec3 place;
    bool placed;
  };
  std::vector<Piece> pieces;
};

/// The look of window panes on buildings.
std::shared_ptr<cc::Material> WindowLook();

/// A point of a road's centre line on its top surface.
struct RoadPoint {
  cc::Vec3 position;
  /// Unit direction along the road, level.
  cc::Vec3 forward;
};

/// The centre line of a chain of straight road pieces, its corners rounded into arcs no
/// longer than either neighbouring piece allows, sampled about every `step` metres.
std::vector<RoadPoint> SmoothCentreLine(const std::vector<cc::Vec3>& corners, float step = 3, bool closed = false);

struct RibbonSettings {
  float width = 12;
  /// How far the sides reach down below the top (the slab's thickness).
  float depth = 0.3f;
  /// Width of the red and white kerb on each edge.
  float kerbWidth = 0.7f;
};

/// A road drawn as a smooth ribbon with kerbs along `line`: its top, its kerbs and its sides.
/// Looks only; the road's colliders are built apart.
void BuildRoadRibbon(const std::vector<RoadPoint>& line, const RibbonSettings& settings, cc::Transform* parent);

/// A stretch of the ground the dressing keeps off: a road or the run-off round it.
struct ClearLane {
  cc::Vec3 from, to;
  float halfWidth = 8;
};

/// A tall building of a track: a box of the level standing beside the course. The box
/// draws its walls and is its collider; the finish (framed windows on every storey, an
/// entrance or shop front, a storey band, the roof and what stands on it) is dressing.
struct TowerSettings {
  /// The box's middle and turn about the vertical, in the space the finish is built in.
  cc::Vec3 centre{0};
  float yaw = 0;
  cc::Vec3 size{10, 20, 10};
  /// What the walls are: brick gets barred sash windows, steel cladding wide bands of
  /// glass, concrete plain windows.
  cc::Surface walls = cc::Surface::Concrete;
  /// The face that looks at the course, in the box's own frame (+x, -x, +z or -z); zero
  /// when unknown, and every face gets an entrance.
  cc::Vec3 front{0};
  /// Picks the shop front's paint, the roof's tank and aerials; from the box's place on
  /// the level, so a tower always looks the same.
  uint32_t seed = 1;
};

/// Appends to `walls`, in the box's own frame, the parts of a tower in its wall material
/// (the parapet round the roof and the stair housing on it), so they draw with the box.
void AddTowerWalls(MeshBatch& walls, const TowerSettings& tower);
/// The finish of `towers` in batches of their own under `parent` (a box built alone, off a
/// level's dressing).
void BuildTowerFinish(const std::vector<TowerSettings>& towers, cc::Transform* parent);

struct WorldSettings {
  /// The flat ground the course stands on, x and z.
  cc::Vec2 min{-250, -250}, max{250, 250};
  float groundHeight = 0;
  /// Seeds the hills' shape and where the dressing stands, so a level always looks the same.
  uint32_t seed = 1;
  /// Concrete barriers with colliders round the edge of the ground.
  bool barriers = true;
  /// Trees, houses, fences and props.
  bool dressing = true;
  /// Where no tree, house or prop may stand.
  std::vector<ClearLane> keepClear;
  /// Places a fence and lamp posts may line (beside roads), as centre lines.
  std::vector<std::vector<RoadPoint>> roadsides;
  float roadHalfWidth = 7;
  /// The track's tall buildings, finished in the dressing's own batches.
  std::vector<TowerSettings> towers;
};

/// The hills rising from the ground's edge out to the horizon, barriers along the edge
/// and the dressing of the ground inside, all under `parent`.
void BuildWorld(const WorldSettings& settings, cc::Transform* parent);

/// Something the showcase put up, for a camera to look at.
struct ShowcasePiece {
  const char* what;
  /// Its foot, and its size along x, up and along z, metres.
  cc::Vec3 foot, size;
};

/// One of every building, tree and fence the dressing uses, in a street along +x from
/// `origin`, the buildings' fronts facing -z, all under `parent` (the scenery test scene).
std::vector<ShowcasePiece> BuildShowcase(const cc::Vec3& origin, cc::Transform* parent);

}  // namespace content::career
