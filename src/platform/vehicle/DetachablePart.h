#pragma once
// A body panel that can come off: a door, the hood, the trunk, a bumper. Detached loosely
// it hangs on a hinge at `hingeAnchor` and swings with the car until the hinge breaks;
// torn off it flies free as its own body. Either way the part leaves the car's hierarchy
// (it has no parent while detached) and gets its own rigid body and a box collider fitted
// to its mesh. Reattaching puts it back on the car.
#include <limits>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/HingeJoint.h"

namespace cc {

class Rigidbody;
class BoxCollider;

class DetachablePart : public Component {
 public:
  /// Off the car (hanging on its hinge or free).
  bool detached = false;
  /// The hinge the part hangs on while loose; empty when attached or free.
  Ref<HingeJoint> hinge;
  /// Hit strength above which the part comes loose and hangs; below 0 it never does.
  float looseForce = -1;
  /// Hit strength above which the part is torn off.
  float breakForce = std::numeric_limits<float>::infinity();
  /// Lowered by 1 for every hit that reaches it.
  float health = 10;
  /// Local position the part goes back to when reattached; defaults to where it was built.
  Vec3 initialPos{0, 0, 0};
  /// Shift of the hinge pivot (part's own space) added to `hingeAnchor` while hanging.
  Vec3 displacedAnchor{0, 0, 0};

  // The hinge, in the part's own space.
  /// False: a loose detach tears the part off instead (there is nothing to hang on).
  bool canHinge = true;
  Vec3 hingeAnchor{0, 0, 0};
  Vec3 hingeAxis{0, 1, 0};
  /// Swing range from the closed pose, degrees.
  float hingeMinAngle = -80;
  float hingeMaxAngle = 0;
  /// Newtons the hinge holds before the part tears away.
  float hingeBreakForce = 25000;
  /// Kilograms of the loose part.
  float mass = 15;
  /// Radians per second the part swings open with when it comes loose.
  float looseSpin = 4;

  /// Takes the part off. `makeJoint`: hang it on its hinge (a part already hanging stays
  /// so); otherwise tear it off (a hanging part loses its hinge).
  void Detach(bool makeJoint);
  /// Puts the part back at `initialPos` with its built rotation.
  void Reattach();
  /// Puts the part back at `localPosition` (repair passes the position it recorded).
  void Reattach(const Vec3& localPosition);

  void Awake() override;
  void FixedUpdate() override;
  void OnJointBreak(float breakForce) override;

 private:
  void RemoveHinge();
  Ref<Transform> homeParent;
  Ref<Rigidbody> carBody;
  Quat homeRotation{1, 0, 0, 0};
  Ref<Rigidbody> partBody;
  Ref<BoxCollider> partCollider;
  Vec3 appliedAnchorShift{0, 0, 0};
};

}  // namespace cc
