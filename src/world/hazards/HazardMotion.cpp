/*
 * Moves hazards and tracks trigger visitors for them. MoveToLocal hands a world pose to
 * MoveToWorld when there is an active kinematic body, and otherwise writes the local transform.
 * TriggerVisitors keeps one entry per collider with its root, and drops dead entries on every
 * Enter, Exit and Empty.
 */
#include "world/hazards/HazardMotion.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace world {

using namespace cc;

GameObject& RootOf(const Collider& collider) { return collider.transform().root()->gameObject(); }

bool RootTagged(const Collider& collider, const char* tag) { return RootOf(collider).CompareTag(tag); }

namespace {
Rigidbody* KinematicBody(Transform& t) {
  Rigidbody* body = t.gameObject().GetComponent<Rigidbody>();
  // A body that is dynamic or switched off counts as none, so the transform is then set directly.
  return body && body->isKinematic() && body->IsActiveAndEnabled() ? body : nullptr;
}
}  // namespace

void MoveToLocal(Transform& t, const Vec3& localPosition, const Quat& localRotation) {
  if (KinematicBody(t)) {
    const Transform* parent = t.parent();
    // The body takes world poses, so the local one is carried through the parent; without a parent
    // the local pose is already the world pose.
    MoveToWorld(t, parent ? parent->TransformPoint(localPosition) : localPosition,
                parent ? parent->rotation() * localRotation : localRotation);
    return;
  }
  t.SetLocalPosition(localPosition);
  t.SetLocalRotation(glm::normalize(localRotation));
}

void MoveToWorld(Transform& t, const Vec3& position, const Quat& rotation) {
  // Turns are added up step by step: keep the rotation a unit one.
  const Quat unit = glm::normalize(rotation);
  if (Rigidbody* body = KinematicBody(t)) {
    body->MovePosition(position);
    body->MoveRotation(unit);
    return;
  }
  t.SetPositionAndRotation(position, unit);
}

void TriggerVisitors::Purge() {
  std::erase_if(inside, [](const Inside& i) {
    const Collider* c = i.collider.Get();
    return !c || !i.root || !c->IsActiveAndEnabled();
  });
}

bool TriggerVisitors::Holds(const GameObject& root) const {
  return std::any_of(inside.begin(), inside.end(), [&](const Inside& i) { return i.root.Get() == &root; });
}

bool TriggerVisitors::Enter(Collider& collider) {
  // Purging first keeps a car's stale pieces from hiding a new first entry.
  Purge();
  GameObject& root = RootOf(collider);
  const bool first = !Holds(root);
  const bool known = std::any_of(inside.begin(), inside.end(), [&](const Inside& i) { return i.collider.Get() == &collider; });
  // A collider reported twice keeps a single entry.
  if (!known) inside.push_back({&collider, &root});
  return first;
}

bool TriggerVisitors::Exit(Collider& collider) {
  GameObject& root = RootOf(collider);
  // Read before the removal, so that only a change from held to not held returns true. With two
  // live pieces inside, the first exit returns false and the second true.
  const bool held = Holds(root);
  std::erase_if(inside, [&](const Inside& i) { return i.collider.Get() == &collider; });
  Purge();
  return held && !Holds(root);
}

bool TriggerVisitors::Empty() {
  Purge();
  return inside.empty();
}

}  // namespace world
