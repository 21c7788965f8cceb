/*
 * Draws skid strips as quads in one preallocated mesh used as a ring. In the physics step a
 * generator only decides whether to mark and how dark; Lay, called through DrawnPoses, then
 * extends the strip by rewriting one open segment until it is long enough to keep. Since the ring
 * may hand that slot to another wheel in the meantime, a generator keeps the segment's serial with
 * its index, and UpdateSegment refuses when they no longer match.
 */
#include "platform/vehicle/TireMarks.h"

#include <cmath>

#include "platform/core/DrawnPoses.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/Wheel.h"

namespace cc {

TireMarkMesh& TireMarkMesh::Get() {
  if (auto* existing = FindObjectOfType<TireMarkMesh>(true)) return *existing;
  GameObject* go = GameObject::Create("TireMarks");
  return *go->AddComponent<TireMarkMesh>();
}

void TireMarkMesh::Awake() {
  mesh = std::make_shared<Mesh>();
  mesh->name = "TireMarks";
  // Segments share no vertices, so one can be rewritten alone: 1500 of them need 6000 vertices and
  // 9000 indices.
  const size_t vertices = static_cast<size_t>(kMaxSegments) * 4;
  mesh->vertices.assign(vertices, Vec3(0));
  mesh->normals.assign(vertices, kVecUp);
  mesh->uv.assign(vertices, Vec2(0));
  mesh->colors.assign(vertices, Color(0.05f, 0.05f, 0.05f, 0));
  serials.assign(static_cast<size_t>(kMaxSegments), 0);
  mesh->triangles.resize(static_cast<size_t>(kMaxSegments) * 6);
  for (uint32_t s = 0; s < static_cast<uint32_t>(kMaxSegments); ++s) {
    const uint32_t v = s * 4;  // 0 left-back, 1 right-back, 2 right-front, 3 left-front
    const uint32_t quad[6] = {v + 3, v + 2, v + 1, v + 3, v + 1, v};
    for (int i = 0; i < 6; ++i) mesh->triangles[s * 6 + static_cast<uint32_t>(i)] = quad[i];
  }
  mesh->RecalculateBounds();
  auto* filter = gameObject().GetComponent<MeshFilter>();
  if (!filter) filter = gameObject().AddComponent<MeshFilter>();
  filter->SetMesh(mesh);
  auto* renderer = gameObject().GetComponent<MeshRenderer>();
  if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
  auto material = std::make_shared<Material>(ShaderKind::Transparent, Color(1, 1, 1, 1));
  material->name = "TireMarks";
  material->doubleSided = true;
  renderer->SetSharedMaterial(material);
  renderer->castShadows = false;
}

int TireMarkMesh::AddSegment(const Vec3& from, const Vec3& to, const Vec3& normal, float width, float intensity) {
  if (SqrMagnitude(to - from) < 1e-8f || !mesh) return -1;
  const int index = next;
  WriteSegment(index, from, to, normal, width, intensity);
  // Counting starts at 1, which leaves 0 to mean an empty slot or a bad index.
  serials[static_cast<size_t>(index)] = ++lastSerial;
  next = (next + 1) % kMaxSegments;
  if (used < kMaxSegments) ++used;
  return index;
}

uint64_t TireMarkMesh::serialOf(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= serials.size()) return 0;
  return serials[static_cast<size_t>(index)];
}

bool TireMarkMesh::UpdateSegment(int index, uint64_t serial, const Vec3& from, const Vec3& to, const Vec3& normal,
                                 float width, float intensity) {
  if (!mesh || serial == 0 || serialOf(index) != serial) return false;
  // Ends too close together leave the old shape, yet the segment still belongs to the caller, so
  // the answer is true.
  if (SqrMagnitude(to - from) >= 1e-8f) WriteSegment(index, from, to, normal, width, intensity);
  return true;
}

void TireMarkMesh::WriteSegment(int index, const Vec3& from, const Vec3& to, const Vec3& normal, float width,
                                float intensity) {
  // For a normal straight up and travel along +z this points to +x, 0.1 m long for a 0.2 m strip.
  const Vec3 side = Normalized(Cross(normal, to - from)) * (width * 0.5f);
  const size_t v = static_cast<size_t>(index) * 4;
  const Vec3 lift = normal * 0.02f;  // just above the ground, so it does not flicker
  mesh->vertices[v + 0] = from - side + lift;
  mesh->vertices[v + 1] = from + side + lift;
  mesh->vertices[v + 2] = to + side + lift;
  mesh->vertices[v + 3] = to - side + lift;
  const Color c(0.05f, 0.05f, 0.05f, 0.75f * Clamp01(intensity));
  for (size_t i = 0; i < 4; ++i) {
    mesh->normals[v + i] = normal;
    mesh->colors[v + i] = c;
  }
  // The bounds only grow here, which avoids a pass over all vertices; without this new marks could
  // lie outside them and be culled.
  mesh->bounds.Encapsulate(from);
  mesh->bounds.Encapsulate(to);
  mesh->MarkDirty();
}

void TireMarkCreate::Awake() {
  wheel = gameObject().GetComponent<Wheel>();
  if (!wheel) wheel = gameObject().GetComponentInParent<Wheel>();
}

void TireMarkCreate::OnEnable() {
  // The scene's mark mesh is found (or built) now, while the car comes in, rather than on
  // the first skid in the middle of the drive.
  if (!marks) marks = &TireMarkMesh::Get();
  DrawnPoses::Get().AddFollower(*this, [this] { Lay(); });
}

void TireMarkCreate::OnDisable() {
  // The follower captures this object, so it must go when the component is disabled. Find may give
  // null, and then nothing is removed.
  if (DrawnPoses* drawn = DrawnPoses::Find()) drawn->RemoveFollower(*this);
  marking = false;
  openSegment = -1;
}

void TireMarkCreate::FixedUpdate() {
  Wheel* w = wheel.Get();
  // Cleared first, so a wheel that leaves the ground also ends its strip.
  wantMark = false;
  if (!w || !w->connected() || !w->grounded) return;
  const float slip = std::sqrt(w->forwardSlip * w->forwardSlip + w->sidewaysSlip * w->sidewaysSlip);
  wantMark = w->sliding || slip >= minSlip;
  // Slips of 3 and 4 m/s combine to 5, a darkness of 0.625; from 8 m/s it is full.
  markIntensity = Clamp01(slip / 8);
}

void TireMarkCreate::Lay() {
  Wheel* w = wheel.Get();
  if (!wantMark || !w) {
    // The piece under the tyre stays as the end of the strip.
    marking = false;
    openSegment = -1;
    return;
  }
  // The contact of the last step, carried to where the wheel is drawn this frame.
  const Vec3 point = DrawnPoses::DrawnPoint(w->transform(), w->contactPoint);
  if (!marking) {
    lastPoint = point;
    marking = true;
    return;
  }
  const float width = markWidth > 0 ? markWidth : w->width;
  if (!marks) {
    marks = &TireMarkMesh::Get();
    openSegment = -1;  // a piece in a mesh that is gone
  }
  TireMarkMesh& mesh = *marks;
  // False too when the ring has reused the slot; the piece is then laid afresh below from the same
  // start.
  const bool open = openSegment >= 0 && mesh.UpdateSegment(openSegment, openSerial, lastPoint, point,
                                                           w->contactNormal, width, markIntensity);
  // At 30 m/s and 60 frames a second each frame covers 0.5 m, so pieces are kept at once without a
  // growing stage.
  if (Distance(point, lastPoint) > 0.25f) {
    // Long enough: the piece is kept and the next one starts at the tyre.
    if (!open) mesh.AddSegment(lastPoint, point, w->contactNormal, width, markIntensity);
    ++segments;
    lastPoint = point;
    openSegment = -1;
  } else if (!open) {
    // If the tyre has not moved this gives -1 and serial 0, and the next frame tries again.
    openSegment = mesh.AddSegment(lastPoint, point, w->contactNormal, width, markIntensity);
    openSerial = mesh.serialOf(openSegment);
  }
}

}  // namespace cc
