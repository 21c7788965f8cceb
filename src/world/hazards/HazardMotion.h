#pragma once
// What the moving stunt hazards share: finding the root object a collider belongs to (the
// car, not the body panel that touched), moving an object so that it shoves what is in its
// way, and keeping track of who is inside a trigger.
//
// A hazard that should push cars carries a kinematic Rigidbody: its moves then go through
// the physics step (MovePosition / MoveRotation), which gives the body a velocity, so a
// sweeper arm or a rising pad hits a car as a moving object does instead of teleporting
// into it. Without a body the object is moved by its transform (a decoration).
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"

namespace world {

/// The root object of the collider's hierarchy: the object the game tags ("Car").
cc::GameObject& RootOf(const cc::Collider& collider);
/// True when the collider's root object carries `tag`.
bool RootTagged(const cc::Collider& collider, const char* tag);

/// Puts `t` at a pose relative to its parent. Through its kinematic body when it has one
/// (the move happens over the next physics step and pushes what is in the way), else by
/// setting the transform.
void MoveToLocal(cc::Transform& t, const cc::Vec3& localPosition, const cc::Quat& localRotation);
/// The same with a world pose.
void MoveToWorld(cc::Transform& t, const cc::Vec3& position, const cc::Quat& rotation);

/// The colliders inside a trigger, grouped by their root object, so that a car made of
/// several collision pieces counts as one visitor. Colliders that were destroyed or
/// switched off while inside (the engine reports no exit for them) are dropped.
class TriggerVisitors {
 public:
  /// A collider entered; true when it is the first one of its root object inside.
  bool Enter(cc::Collider& collider);
  /// A collider left; true when it was the last one of its root object inside.
  bool Exit(cc::Collider& collider);
  /// Whether any collider is inside.
  bool Empty();

 private:
  struct Inside {
    cc::Ref<cc::Collider> collider;
    cc::Ref<cc::GameObject> root;
  };
  void Purge();
  bool Holds(const cc::GameObject& root) const;
  std::vector<Inside> inside;
};

}  // namespace world
