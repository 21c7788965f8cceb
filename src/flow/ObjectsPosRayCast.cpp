#include "flow/ObjectsPosRayCast.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace cc;

int ObjectsPosRayCast::HitRaycast_() {
  Physics::SyncTransforms();
  int moved = 0;
  const std::vector<Transform*> children = transform().Children();
  for (Transform* child : children) {
    // The child's own colliders would stop the ray at once: look through every hit for the
    // first one that is not the child's (triggers are not ground).
    for (const RaycastHit& h : Physics::RaycastAll(child->position(), kVecDown, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                                                        QueryTriggerInteraction::Ignore)) {
      Transform* t = h.transform.Get();
      if (t && (t == child || t->IsChildOf(child))) continue;
      hit = h;
      child->SetPosition(h.point);
      ++moved;
      break;
    }
  }
  return moved;
}

void ObjectsPosRayCast::ChangeScale() {
  Physics::SyncTransforms();
  ScaleToSet = kLongestReach;
  for (const RaycastHit& h : Physics::RaycastAll(transform().position(), kVecUp, kLongestReach, Physics::kDefaultRaycastLayers,
                                                        QueryTriggerInteraction::Ignore)) {
    Transform* t = h.transform.Get();
    if (t && (t == &transform() || t->IsChildOf(&transform()))) continue;
    hit = h;
    ScaleToSet = h.distance;
    break;
  }
  const Vec3 scale = transform().localScale();
  transform().SetLocalScale({scale.x, ScaleToSet, scale.z});
}
