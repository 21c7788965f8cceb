#pragma once
// Triangle geometry. The CPU arrays are the truth: code edits them in place (a dent moves
// vertices every frame) and calls MarkDirty(); the GL backend re-uploads a mesh only when
// its version has changed since the last upload. Headless runs keep the arrays and draw
// nothing.
//
// Winding: a triangle's front face is the side from which its corners run clockwise, in
// the game's left-handed space (+x right, +y up, +z forward).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Bounds.h"
#include "platform/render/MeshChunks.h"

namespace cc {

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  /// Positions in the mesh's own space, metres.
  std::vector<Vec3> vertices;
  /// One per vertex, or empty.
  std::vector<Vec3> normals;
  /// One per vertex, or empty.
  std::vector<Vec2> uv;
  /// One per vertex, or empty (white).
  std::vector<Color> colors;
  /// Three indices per triangle into `vertices`.
  std::vector<uint32_t> triangles;
  /// Box around the vertices in the mesh's own space; kept by RecalculateBounds.
  Bounds bounds;
  /// Runs of the index list laid out by whoever built the mesh (a level's dressing cut
  /// into cells of the ground); the renderer culls by these instead of planning its own.
  /// Empty leaves the planning to the renderer.
  std::vector<MeshChunk> runs;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

  /// Replaces the positions (same count keeps the other arrays) and marks the mesh changed.
  void SetVertices(const std::vector<Vec3>& positions);
  /// Replaces the index list and marks the mesh changed.
  void SetTriangles(const std::vector<uint32_t>& indices);
  /// Says the arrays were edited in place; the next frame uploads them.
  void MarkDirty() { ++version; }
  /// Area-weighted normals per vertex from the triangles; vertices shared by several
  /// triangles get a smooth normal. Allocates only when the normal array has the wrong size.
  void RecalculateNormals();
  /// Fits `bounds` to the vertices (an empty mesh gets a zero box at the origin).
  void RecalculateBounds();
  /// Empties every array.
  void Clear();
  /// False (with the reason) when an index is out of range, the triangle list is not a
  /// multiple of three, or a per-vertex array has the wrong length.
  bool Validate(std::string* problem = nullptr) const;

  /// Grows with every change; the GL backend compares it with what it uploaded.
  uint64_t Version() const { return version; }
  /// Unique for the life of the process; copies get a new one.
  uint64_t Id() const { return id; }

 private:
  uint64_t id;
  uint64_t version = 1;
};

}  // namespace cc
