#pragma once
// Base of the joints that tie this object's Rigidbody to another body (or to the world).
// A joint with a finite break force or torque snaps when the solver needs more than that to
// hold it: the joint is removed and every component on its object receives
// OnJointBreak(force).
#include <limits>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct JointState;
}

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  /// The other body; null ties the joint to a fixed point in the world.
  Rigidbody* connectedBody() const;
  void SetConnectedBody(Rigidbody* body);
  /// The pivot in this object's own space, metres.
  const Vec3& anchor() const { return jointAnchor; }
  void SetAnchor(const Vec3& local);
  /// Newtons the joint can hold; infinity (default) never breaks.
  float breakForce() const { return maxForce; }
  void SetBreakForce(float newtons);
  /// Newton-metres the joint can hold about its pivot; infinity never breaks.
  float breakTorque() const { return maxTorque; }
  void SetBreakTorque(float newtonMetres);
  /// Whether the two joined bodies still collide with each other (off by default).
  bool enableCollision() const { return collideConnected; }
  void SetEnableCollision(bool value);

  /// Force and torque the joint applied in the last physics step (newtons, newton-metres).
  Vec3 currentForce() const;
  Vec3 currentTorque() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Used by the physics world.
  physics_detail::JointState* State() const { return state.get(); }

 protected:
  /// Rebuild the constraint before the next step (after a setting changed).
  void Changed();

 private:
  friend class PhysicsWorld;
  Ref<Rigidbody> connected;
  Vec3 jointAnchor{0, 0, 0};
  float maxForce = std::numeric_limits<float>::infinity();
  float maxTorque = std::numeric_limits<float>::infinity();
  bool collideConnected = false;
  std::unique_ptr<physics_detail::JointState> state;
};

}  // namespace cc
