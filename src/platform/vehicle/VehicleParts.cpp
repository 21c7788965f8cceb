/*
 * Builds the collision hull of a loose wheel and stops a part that left its car from hitting that
 * car. CarBodyAbove climbs the parent chain, so it has to run while the part is still mounted; the
 * body it finds is what IgnoreCar takes.
 */
#include "platform/vehicle/VehicleParts.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace cc::vehicle_detail {

std::shared_ptr<const CollisionMesh> WheelHull(float radius, float width) {
  // 12 sides are round enough to roll and keep the hull cheap.
  constexpr int kSides = 12;
  auto mesh = std::make_shared<CollisionMesh>();
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -width * 0.5f : width * 0.5f;
    for (int i = 0; i < kSides; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / kSides;
      mesh->vertices.emplace_back(x, std::cos(a) * radius, std::sin(a) * radius);
    }
  }
  // Vertices 0 to 11 ring one face and 12 to 23 the other. The modulo closes the ring: side 11
  // gets j = 0 and the triangles 11, 0, 12 and 11, 12, 23.
  for (uint32_t i = 0; i < kSides; ++i) {
    const uint32_t j = (i + 1) % kSides;
    mesh->indices.insert(mesh->indices.end(), {i, j, kSides + j, i, kSides + j, kSides + i});
  }
  // Each cap is a fan of ten triangles, wound oppositely so that both face outwards.
  for (uint32_t i = 1; i + 1 < kSides; ++i) {
    mesh->indices.insert(mesh->indices.end(), {0, i + 1, i});
    mesh->indices.insert(mesh->indices.end(), {kSides, kSides + i, kSides + i + 1});
  }
  return mesh;
}

Rigidbody* CarBodyAbove(const Transform& t) {
  for (const Transform* p = t.parent(); p; p = p->parent())
    if (Rigidbody* rb = p->gameObject().GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

void IgnoreCar(Collider& part, const Rigidbody* car) {
  if (!car) return;
  for (Collider* c : car->gameObject().GetComponentsInChildren<Collider>(true))
    if (c != &part && !c->IsWheel() && c->attachedRigidbody() == car) Physics::IgnoreCollision(part, *c, true);
}

}  // namespace cc::vehicle_detail
