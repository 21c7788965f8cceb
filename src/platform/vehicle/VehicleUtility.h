#pragma once
// Helpers of the vehicle package that do not belong to one part.
#include "platform/core/GameObject.h"

namespace cc::VehicleUtility {

/// Walks up from `t`'s parent (not `t` itself) to the root and returns the component of type
/// T nearest the root, or null. Used to find the rigid body that carries a target: a car's
/// root transform has no parent, so it yields null and is steered at without leading.
template <class T>
T* GetTopmostParentComponent(const Transform& t) {
  T* found = nullptr;
  for (const Transform* p = t.parent(); p; p = p->parent())
    if (T* c = p->gameObject().GetComponent<T>()) found = c;
  return found;
}

}  // namespace cc::VehicleUtility
