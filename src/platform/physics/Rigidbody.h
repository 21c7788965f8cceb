#pragma once
// A rigid body: puts its object (and the colliders on it and on its children) under
// physics. Dynamic bodies are moved by the simulation and write their pose to the
// transform after each physics step; kinematic bodies follow their transform (or
// MovePosition / MoveRotation) and push dynamic bodies without being pushed back.
//
// Setting the transform of a dynamic body teleports it (its velocity is kept).
//
// The transform always holds the pose of the last physics step; the renderer draws a
// moving body between its last two steps (see DrawnPoses), and a teleport is drawn at once
// where the body was put.
#include <limits>
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class PhysicsWorld;
namespace physics_detail {
struct BodyState;
}

/// How AddForce and its relatives apply their vector.
enum class ForceMode {
  /// Newtons, continuous: acts over one physics step (impulse = force × step).
  Force,
  /// Metres per second², continuous, ignores mass.
  Acceleration,
  /// Newton-seconds, applied at once.
  Impulse,
  /// Metres per second, applied at once, ignores mass.
  VelocityChange,
};

/// Bit flags for Rigidbody::SetConstraints. 122 = freeze all rotation and the x and z
/// positions: only vertical motion remains.
struct RigidbodyConstraints {
  static constexpr uint32_t kNone = 0;
  static constexpr uint32_t kFreezePositionX = 2;
  static constexpr uint32_t kFreezePositionY = 4;
  static constexpr uint32_t kFreezePositionZ = 8;
  static constexpr uint32_t kFreezeRotationX = 16;
  static constexpr uint32_t kFreezeRotationY = 32;
  static constexpr uint32_t kFreezeRotationZ = 64;
  static constexpr uint32_t kFreezePosition = 14;
  static constexpr uint32_t kFreezeRotation = 112;
  static constexpr uint32_t kFreezeAll = 126;
};

/// Continuous detection keeps fast bodies (a car at 50 m/s) from passing through thin walls.
enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody : public Component {
 public:
  Rigidbody();
  /// A copy has the original's settings and velocities and a body of its own, made when it
  /// is enabled.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  /// Kilograms, > 0.
  float mass() const { return bodyMass; }
  void SetMass(float kilograms);
  /// Linear damping: each step velocity is scaled by 1 / (1 + drag × step). 0 = none.
  float drag() const { return linearDrag; }
  void SetDrag(float value);
  /// Angular damping, same form as drag. Default 0.05.
  float angularDrag() const { return rotationalDrag; }
  void SetAngularDrag(float value);

  /// World velocity of the centre of mass, m/s.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& metresPerSecond);
  /// World angular velocity, radians per second.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& radiansPerSecond);
  /// Cap on the spin rate, radians per second. Default 7.
  float maxAngularVelocity() const { return maxSpin; }
  void SetMaxAngularVelocity(float radiansPerSecond);
  /// Cap on the speed a step may leave the body with, metres per second. Default: none.
  /// Loose debris carries one, so a piece the solver squeezes out from between a car and
  /// the road cannot leave faster than anything in the game really moves.
  float maxLinearVelocity() const { return maxSpeed; }
  void SetMaxLinearVelocity(float metresPerSecond);

  /// A kinematic body ignores forces and gravity and is moved only by its transform or by
  /// MovePosition / MoveRotation.
  bool isKinematic() const { return kinematic; }
  void SetKinematic(bool value);
  bool useGravity() const { return gravityOn; }
  void SetUseGravity(bool value);
  /// RigidbodyConstraints flags, in world axes.
  uint32_t constraints() const { return constraintFlags; }
  void SetConstraints(uint32_t flags);
  /// Whether the body's colliders touch anything at all.
  bool detectCollisions() const { return collisions; }
  void SetDetectCollisions(bool value);
  CollisionDetectionMode collisionDetectionMode() const { return detection; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  /// Centre of mass in the object's own space, metres. By default the volume-weighted
  /// centre of the body's solid colliders; set it to fix it.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(const Vec3& local);
  /// Back to the automatic centre of mass.
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  /// Pose of the body (the object's origin) in world space.
  Vec3 position() const;
  Quat rotation() const;
  /// Teleports the body (keeps its velocity).
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);

  /// Moves a kinematic body to `p` over the next physics step, pushing what is in the way.
  /// On a dynamic body this is a teleport at the next step.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  /// World-space force at the centre of mass.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// Force given in the object's own axes.
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// World-space force applied at world point `position` (adds the torque it causes).
  void AddForceAtPosition(const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  /// World-space torque, newton-metres (or the mode's equivalent).
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// Push away from `position`, falling off linearly to 0 at `radius`; `upwardsModifier`
  /// lowers the apparent centre so the push also lifts.
  void AddExplosionForce(float force, const Vec3& position, float radius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

  /// Velocity of the body at a world point, m/s.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;
  /// Velocity at a point given in the object's own space.
  Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;

  /// A sleeping body costs nothing until something touches it or a force wakes it.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // Used by the physics world.
  physics_detail::BodyState* State() const { return state.get(); }

 private:
  friend class PhysicsWorld;
  float bodyMass = 1.0f;
  float linearDrag = 0.0f;
  float rotationalDrag = 0.05f;
  float maxSpin = 7.0f;
  float maxSpeed = std::numeric_limits<float>::infinity();
  bool kinematic = false;
  bool gravityOn = true;
  bool collisions = true;
  uint32_t constraintFlags = 0;
  CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
  bool customCentreOfMass = false;
  Vec3 customCentre{0, 0, 0};
  // Values set while the body is not in the world; applied when it joins.
  Vec3 pendingVelocity{0, 0, 0};
  Vec3 pendingAngularVelocity{0, 0, 0};
  // Pushes given before the body exists (a template just instantiated), applied when it
  // is built: forces and impulses in world axes, with their moments about the world origin.
  Vec3 pendingForce{0, 0, 0}, pendingForceMoment{0, 0, 0};
  Vec3 pendingImpulse{0, 0, 0}, pendingImpulseMoment{0, 0, 0};
  void QueuePush(const Vec3& force, const Vec3& position, ForceMode mode);
  std::unique_ptr<physics_detail::BodyState> state;
};

}  // namespace cc
