/*
 * Takes a part off a car as a physics object of its own, either free or hanging on a hinge, and
 * puts it back. Awake records the home pose that Reattach restores. The collider and body are made
 * on the first Detach if none are assigned, then switched off and on again rather than rebuilt.
 * The detached flag guards both directions, while the hinge can go earlier, by breaking or by
 * Detach(false).
 */
#include "platform/vehicle/DetachablePart.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/vehicle/VehicleParts.h"

namespace cc {

void DetachablePart::Awake() {
  const Transform& t = transform();
  homeParent = t.parent();
  homeRotation = t.localRotation();
  initialPos = t.localPosition();
}

void DetachablePart::Detach(bool makeJoint) {
  Transform& t = transform();
  const bool wasAttached = !detached;
  if (wasAttached) {
    // The car is looked up before the part is unparented, since the search goes up from the part.
    // Its velocity at this point lets the part leave at the speed it was already moving.
    Rigidbody* car = vehicle_detail::CarBodyAbove(t);
    carBody = car;
    if (t.parent()) homeParent = t.parent();
    const Vec3 velocity = car ? car->GetPointVelocity(t.position()) : Vec3(0);
    const Vec3 spin = car ? car->angularVelocity() : Vec3(0);
    t.SetParent(nullptr, true);

    BoxCollider* box = partCollider.Get();
    if (!box) {
      box = gameObject().AddComponent<BoxCollider>();
      if (auto* filter = gameObject().GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
        const Bounds& b = filter->sharedMesh()->bounds;
        box->SetCenter(b.center);
        // At least 0.05 on each axis, so a flat panel still gets a box with thickness.
        box->SetSize(glm::max(b.size(), Vec3(0.05f)));
      }
      partCollider = box;
    } else {
      box->SetEnabled(true);
    }
    vehicle_detail::IgnoreCar(*box, car);
    Rigidbody* rb = partBody.Get();
    if (!rb) {
      rb = gameObject().AddComponent<Rigidbody>();
      // Mass and the speed cap are set only on a body created here; an assigned one keeps its own.
      rb->SetMass(mass);
      rb->SetMaxLinearVelocity(vehicle_detail::kLoosePartTopSpeed);
      partBody = rb;
    } else {
      rb->SetEnabled(true);
    }
    rb->SetVelocity(velocity);
    rb->SetAngularVelocity(spin);
    detached = true;
  }

  if (makeJoint) {
    // Only a part that comes off the car now can be hung; a free part stays free.
    Rigidbody* car = carBody.Get();
    if (wasAttached && canHinge && car && !hinge) {
      auto* joint = gameObject().AddComponent<HingeJoint>();
      joint->SetConnectedBody(car);
      joint->SetAnchor(hingeAnchor + displacedAnchor);
      joint->SetAxis(hingeAxis);
      joint->SetUseLimits(true);
      joint->SetLimits(JointLimits{hingeMinAngle, hingeMaxAngle, 0.1f});
      joint->SetBreakForce(hingeBreakForce);
      joint->SetBreakTorque(hingeBreakForce);
      hinge = joint;
      appliedAnchorShift = displacedAnchor;
      // A panel that comes loose springs open towards the wider end of its swing, so it
      // is seen hanging rather than resting where it was.
      if (Rigidbody* rb = partBody.Get()) {
        // Limits of −10 and 60 give +1, −70 and 0 give −1; equal swings open towards the positive
        // side.
        const float open = hingeMaxAngle >= -hingeMinAngle ? 1.0f : -1.0f;
        rb->SetAngularVelocity(rb->angularVelocity() + transform().TransformDirection(hingeAxis) * (open * looseSpin));
      }
    }
  } else {
    // Detach(false) on a hanging part lets it drop, because the block above is skipped and only
    // the hinge goes.
    RemoveHinge();
  }
}

void DetachablePart::RemoveHinge() {
  if (HingeJoint* joint = hinge.Get()) {
    joint->SetEnabled(false);
    Destroy(joint);
  }
  hinge.Reset();
}

void DetachablePart::FixedUpdate() {
  // The damage model shifts the pivot of a hanging part; move the hinge with it.
  HingeJoint* joint = hinge.Get();
  if (!joint || displacedAnchor == appliedAnchorShift) return;
  // The shift is measured from hingeAnchor, not from the last anchor, so repeated changes do not
  // add up.
  joint->SetAnchor(hingeAnchor + displacedAnchor);
  appliedAnchorShift = displacedAnchor;
}

// The part stays detached with its body active; only the handle is dropped.
void DetachablePart::OnJointBreak(float) { hinge.Reset(); }

void DetachablePart::Reattach() { Reattach(initialPos); }

void DetachablePart::Reattach(const Vec3& localPosition) {
  // An attached part is left untouched, and one whose home is gone stays loose.
  if (!detached) return;
  Transform* home = homeParent.Get();
  if (!home) {
    Log::Error("part {}: the car it came off is gone, it cannot be put back", gameObject().name);
    return;
  }
  RemoveHinge();
  if (Rigidbody* rb = partBody.Get()) rb->SetEnabled(false);
  if (BoxCollider* box = partCollider.Get()) box->SetEnabled(false);
  Transform& t = transform();
  t.SetParent(home, false);
  t.SetLocalPosition(localPosition);
  t.SetLocalRotation(homeRotation);
  // Clears the damage shift so that the next hinge starts at hingeAnchor.
  displacedAnchor = Vec3(0);
  appliedAnchorShift = Vec3(0);
  detached = false;
}

}  // namespace cc
