#pragma once
// A wheel of a car: its tyre (grip, slip, rolling resistance, pressure), its spin and its
// damage. It is carried by the Suspension it is a child of; detached it becomes a loose
// physical body (its own rigid body and a cylinder hull) that rolls off, and reattaching
// puts it back on its suspension.
#include <functional>
#include <limits>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/vehicle/TyreModel.h"

namespace cc {

class Suspension;
class Rigidbody;
class Collider;

namespace vehicle_detail {
/// Where a wheel-like part (a wheel, a hover pad) sits on its car, and the loose body it
/// turns into once knocked off. Both kinds of part come off and go back on the same way.
class WheelMount {
 public:
  bool attached() const { return isAttached; }
  /// Records the part's place on the car; called from the part's Awake.
  void Remember(const Transform& t);
  /// Frees `part`: it leaves the car keeping its world pose, and its collider (made by
  /// `makeCollider` the first time) and a rigid body of `mass` moving at `velocity` are
  /// switched on. Returns that body.
  Rigidbody& Loosen(Component& part, const Rigidbody* car, float mass, const Vec3& velocity,
                    const std::function<Collider*()>& makeCollider);
  /// Puts the part back in its recorded place; false (and nothing changes) when the car it
  /// came off is gone.
  bool PutBack(Transform& t);

 private:
  Ref<Transform> homeParent;
  Vec3 homePosition{0, 0, 0};
  Quat homeRotation{1, 0, 0, 0};
  Ref<Rigidbody> looseBody;
  Ref<Collider> looseCollider;
  bool isAttached = true;
};
}  // namespace vehicle_detail

class Wheel : public Component {
 public:
  /// Metres.
  float radius = 0.35f;
  float width = 0.25f;
  /// Kilograms; also the loose wheel's mass.
  float mass = 20;
  /// Friction coefficient of the tyre.
  float grip = 1.0f;
  GripCurve gripCurve;
  /// Share of the contact's velocity error the tyre removes per step.
  float tyreStiffness = 0.5f;
  /// Rolling resistance coefficient (force over load).
  float rollingResistance = 0.015f;

  // Damage.
  /// Damage taken (the damage model adds to it); repair sets it to 0.
  float damage = 0;
  /// Damage above which the wheel comes off (the damage model detaches it).
  float detachForce = std::numeric_limits<float>::infinity();
  /// Damage at which the tyre pops and starts losing air.
  float popDamage = std::numeric_limits<float>::infinity();
  bool popped = false;
  /// Seconds since the tyre started leaking; −1 while it holds its air.
  float airLeakTime = -1;
  /// Tyre pressure 0..1 of full; a flat tyre grips less, rolls harder and sits lower.
  float tyrePressure = 1;
  /// Pressure when the car was built; repair restores it.
  float initialTyrePressure = 1;
  /// Pressure lost per second while leaking.
  float leakRate = 0.25f;

  // State of the last physics step.
  bool grounded = false;
  /// Spin, radians per second (+ rolls forward) and revolutions per minute.
  float angularVelocity = 0;
  float rpm = 0;
  float slipRatio = 0;
  float slipAngle = 0;
  /// Tread and sideways slip speeds, metres per second.
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  bool sliding = false;
  /// Newtons of tyre force used this step.
  float tyreForce = 0;
  Vec3 contactPoint{0, 0, 0};
  Vec3 contactNormal{0, 1, 0};
  /// Degrees of spin for the visible wheel.
  float spinAngle = 0;

  /// Fixed to its suspension (false once detached).
  bool connected() const { return mount.attached(); }
  /// Takes the wheel off: it keeps its world pose and motion and falls away on its own.
  void Detach();
  /// Puts a detached wheel back on its suspension.
  void Reattach();
  /// Radius with the tyre's pressure: a flat tyre sits on its rim.
  float EffectiveRadius() const;
  /// Grip with the tyre's pressure.
  float EffectiveGrip() const;
  /// Advances the leak of a popped tyre; called by the suspension each step.
  void UpdatePressure(float dt);

  void Awake() override;

 private:
  vehicle_detail::WheelMount mount;
};

}  // namespace cc
