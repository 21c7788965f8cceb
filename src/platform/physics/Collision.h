#pragma once
// What OnCollisionEnter / Stay / Exit receive. The record is filled for the component's own
// side: `collider`, `rigidbody`, `transform` and `gameObject` are the OTHER party, each
// contact's `thisCollider` is ours. The record may be copied and kept (a damage pass reads
// it at the end of the frame): everything it names is a checked handle that reads empty
// once the target is gone.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cc {

struct ContactPoint {
  /// World point where the two surfaces meet, metres.
  Vec3 point{0, 0, 0};
  /// Unit world normal pointing from the other collider towards this one.
  Vec3 normal{0, 0, 0};
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
  /// Distance between the surfaces, metres: negative while they overlap.
  float separation = 0;
};

struct Collision {
  /// Velocity of the other body relative to ours (other − this), m/s, measured before the
  /// physics step that found the contact: a car driving into a wall at 20 m/s reads
  /// 20 m/s pointing back at the car. Static colliders count as still.
  Vec3 relativeVelocity{0, 0, 0};
  /// Total impulse the solver applied between the two in this step, N·s, on our side.
  Vec3 impulse{0, 0, 0};
  /// Contact points in a stable order (by collider creation, then as the solver holds
  /// them); empty in the exit record.
  std::vector<ContactPoint> contacts;
  /// The other collider.
  Ref<Collider> collider;
  /// The other collider's attached body; empty for static scenery.
  Ref<Rigidbody> rigidbody;
  /// The other body's transform, or the other collider's when it has no body.
  Ref<Transform> transform;
  /// The object of `transform`.
  Ref<GameObject> gameObject;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace cc
