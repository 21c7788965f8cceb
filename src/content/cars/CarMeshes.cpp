/*
 * Builds car parts by generating plain boxes and cylinders and then editing their vertices. Box
 * density follows panel size, cabins are tapered in place, and wheel parts are turned onto the
 * axle or merged into one mesh. Edits to vertices are followed by fresh bounds, and by fresh
 * normals where the shape itself changes.
 */
#include "content/cars/CarMeshes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshBuilders.h"

namespace content::carmesh {

using namespace cc;

namespace {
// Rounds to the nearest cell count but keeps at least one: 0.5 m gives 3.85, so 4 cells, while a
// 0.04 m thickness rounds to 0 and becomes 1.
int Cells(float metres) { return std::max(1, static_cast<int>(std::lround(metres / kCell))); }
}  // namespace

std::shared_ptr<Mesh> Panel(const Vec3& size) {
  auto mesh = MeshBuilders::Box(size, {Cells(size.x), Cells(size.y), Cells(size.z)});
  mesh->name = "Panel";
  return mesh;
}

std::shared_ptr<Mesh> Cabin(const Vec3& size, float topWidth, float topLength, float topShift) {
  auto mesh = MeshBuilders::Box(size, {Cells(size.x), Cells(size.y), Cells(size.z)});
  const float half = size.y * 0.5f;
  for (Vec3& v : mesh->vertices) {
    // 0 at the bottom face, 1 at the top face.
    const float t = Clamp01((v.y + half) / std::max(size.y, 1e-3f));
    v.x *= Lerp(1.0f, topWidth, t);
    // The shift is added after the scaling so that it stays in full metres at the top; halfway up,
    // half of it applies.
    v.z = v.z * Lerp(1.0f, topLength, t) + topShift * t;
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  mesh->name = "Cabin";
  return mesh;
}

void RotateMesh(Mesh& mesh, const Quat& rotation) {
  for (Vec3& v : mesh.vertices) v = rotation * v;
  for (Vec3& n : mesh.normals) n = rotation * n;
  mesh.RecalculateBounds();
  mesh.MarkDirty();
}

std::shared_ptr<Mesh> Tyre(float radius, float width) {
  auto mesh = MeshBuilders::Cylinder(radius, width, 24);
  RotateMesh(*mesh, AngleAxis(90, kVecForward));
  mesh->name = "Tyre";
  return mesh;
}

std::shared_ptr<Mesh> Rim(float radius, float width) {
  // The extra 2 cm of width lets the rim show 1 cm beyond the tyre on each side.
  auto mesh = MeshBuilders::Cylinder(radius * 0.62f, width + 0.02f, 16);
  RotateMesh(*mesh, AngleAxis(90, kVecForward));
  mesh->name = "Rim";
  return mesh;
}

std::shared_ptr<Mesh> Spokes(float radius, float width) {
  auto mesh = MeshBuilders::Box(Vec3(width + 0.04f, radius * 1.15f, 0.07f));
  auto cross = MeshBuilders::Box(Vec3(width + 0.04f, 0.07f, radius * 1.15f));
  const auto base = static_cast<uint32_t>(mesh->vertices.size());
  mesh->vertices.insert(mesh->vertices.end(), cross->vertices.begin(), cross->vertices.end());
  mesh->normals.insert(mesh->normals.end(), cross->normals.begin(), cross->normals.end());
  mesh->uv.insert(mesh->uv.end(), cross->uv.begin(), cross->uv.end());
  // The second bar's indices count from its own first vertex, so they are offset by the vertex
  // count taken before the merge.
  for (uint32_t i : cross->triangles) mesh->triangles.push_back(base + i);
  mesh->RecalculateBounds();
  mesh->MarkDirty();
  mesh->name = "Spokes";
  return mesh;
}

}  // namespace content::carmesh
