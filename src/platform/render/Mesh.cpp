/*
 * Keeps a mesh's CPU arrays together with the id and version that tell others which mesh it is and
 * whether it changed. Methods that replace or rebuild drawn data end in MarkDirty, while code that
 * edits the public arrays directly has to call it itself. Normals and bounds are not refreshed
 * when vertices change; the caller runs the Recalculate methods afterwards.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <limits>

#include <fmt/format.h>

namespace cc {
namespace {
// Atomic, so meshes made on different threads still get different ids. Counting starts at 1, so 0
// is never handed out.
uint64_t NextId() {
  static std::atomic<uint64_t> counter{1};
  return counter++;
}
}  // namespace

Mesh::Mesh() : id(NextId()) {}

Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      colors(o.colors),
      triangles(o.triangles),
      bounds(o.bounds),
      runs(o.runs),
      id(NextId()) {}

// The target keeps its own id and raises its own version. Copying the other's version could land
// on a number already uploaded for this id, and the change would go unnoticed.
Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  name = o.name;
  vertices = o.vertices;
  normals = o.normals;
  uv = o.uv;
  colors = o.colors;
  triangles = o.triangles;
  bounds = o.bounds;
  runs = o.runs;
  MarkDirty();
  return *this;
}

void Mesh::SetVertices(const std::vector<Vec3>& positions) {
  vertices = positions;
  MarkDirty();
}

void Mesh::SetTriangles(const std::vector<uint32_t>& indices) {
  triangles = indices;
  MarkDirty();
}

void Mesh::RecalculateNormals() {
  normals.resize(vertices.size());
  for (Vec3& n : normals) n = Vec3(0);
  const size_t count = vertices.size();
  // Testing t + 2 drops an incomplete triangle at the end: with 7 indices, t takes 0 and 3 and
  // stops at 6.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a >= count || b >= count || c >= count) continue;
    // Clockwise corners seen from the front: (b - a) × (c - a) points out of the front
    // face in left-handed space. Its length is twice the area, which weights the average.
    Vec3 faceNormal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // For corners (0,0,0), (0,0,1), (1,0,0), clockwise from above, the product is (0,1,0),
    // straight up.
    normals[a] += faceNormal;
    normals[b] += faceNormal;
    normals[c] += faceNormal;
  }
  for (Vec3& n : normals) {
    float len = glm::length(n);
    // Vertices in no triangle, or whose faces cancel out, have no direction to normalise; they
    // point up instead of dividing by zero.
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
  }
  MarkDirty();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  // The negated max() is needed because min() for floats is the smallest positive value, which
  // would be wrong for a mesh lying wholly below zero.
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds.SetMinMax(lo, hi);
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  bounds = Bounds();
  runs.clear();
  MarkDirty();
}

bool Mesh::Validate(std::string* problem) const {
  auto fail = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  const size_t n = vertices.size();
  if (triangles.size() % 3 != 0)
    return fail(fmt::format("mesh '{}': {} indices is not a whole number of triangles", name,
                            triangles.size()));
  if (!normals.empty() && normals.size() != n)
    return fail(fmt::format("mesh '{}': {} normals for {} vertices", name, normals.size(), n));
  if (!uv.empty() && uv.size() != n)
    return fail(fmt::format("mesh '{}': {} uvs for {} vertices", name, uv.size(), n));
  if (!colors.empty() && colors.size() != n)
    return fail(fmt::format("mesh '{}': {} colours for {} vertices", name, colors.size(), n));
  for (uint32_t i : triangles)
    if (i >= n) return fail(fmt::format("mesh '{}': index {} past {} vertices", name, i, n));
  // SetTriangles leaves `runs` alone, so runs laid out for an older index list can be caught here.
  for (const MeshChunk& run : runs)
    if (!RunFitsIndices(run, triangles.size()))
      return fail(fmt::format("mesh '{}': run of {} indices from {} is not whole triangles of its {} indices", name,
                              run.indexCount, run.firstIndex, triangles.size()));
  return true;
}

}  // namespace cc
