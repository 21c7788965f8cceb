/*
 * Keeps a wall of bricks frozen until the player's car touches it, then lets it fall, and rebuilds
 * it when it is enabled again. The same component plays two roles: the wall owns the list of
 * bodies and their recorded poses, while a brick receives the contacts and passes them to its wall
 * through `BB_`. While whole, bricks are kinematic triggers; release makes them solid and dynamic.
 * The poses must be recorded before the first release, since restoring relies on them.
 */
#include "world/BrickBreak.h"

#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "world/PoolPrefabHandler.h"

using namespace cc;

namespace {

// Tests the tag on the topmost object, so a hit by any child collider of the car counts.
bool IsPlayerCar(Transform* t) {
  Transform* root = t ? t->root() : nullptr;
  return root && root->gameObject().tag == flow::tags::kCar;
}

}  // namespace

// The count belongs to the handler, not the wall, so assigning it to another wall starts the whole
// group again at zero.
void BrickBreak::SetPoolhandlerRef_(PoolPrefabHandler* handler) {
  poolPrefabhandler_ = handler;
  if (handler) handler->crackerCollisionCount_ = 0;
}

void BrickBreak::Start() { InitChilds(); }

void BrickBreak::InitChilds() {
  // Recording twice would save the poses of fallen bricks as the whole wall.
  if (breakableRB.empty() || recorded) return;
  childsTransforms_.clear();
  for (const Ref<Rigidbody>& brick : breakableRB) {
    Rigidbody* body = brick.Get();
    if (!body) {
      // The empty entry keeps both lists in step, so index i still means the same brick when
      // restoring.
      childsTransforms_.push_back({});
      continue;
    }
    if (auto* own = body->gameObject().GetComponent<BrickBreak>()) own->BB_ = this;
    childsTransforms_.push_back({body->transform().localPosition(), body->transform().localRotation()});
  }
  recorded = true;
}

void BrickBreak::OnEnable() {
  isTriggerEnable = true;
  // Before the first recording there are no poses to go back to, so the bricks stay as placed.
  if (recorded) RestoreBricks();
}

void BrickBreak::RestoreBricks() {
  for (size_t i = 0; i < breakableRB.size() && i < childsTransforms_.size(); ++i) {
    Rigidbody* body = breakableRB[i].Get();
    if (!body) continue;
    body->SetKinematic(true);
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    // Local poses let the wall be moved elsewhere before it is enabled again.
    body->transform().SetLocalPosition(childsTransforms_[i].position_);
    body->transform().SetLocalRotation(childsTransforms_[i].rotation_);
    if (auto* box = body->gameObject().GetComponent<BoxCollider>()) box->SetTrigger(true);
    // A brick struck solidly while the wall lay in pieces stopped listening; whole again,
    // it reacts to the car like the rest.
    if (auto* own = body->gameObject().GetComponent<BrickBreak>()) {
      own->isTriggerEnable = true;
      own->SetEnabled(true);
    }
  }
}

// With a handler, a brick counts once until its wall is restored, but several bricks of one wall
// each add to the count. Hits 1 to 3 only release the wall; hit 4 also frees the group, and later
// counted hits repeat that call.
void BrickBreak::OnTriggerEnter(Collider& other) {
  if (!IsPlayerCar(&other.transform()) || !isTriggerEnable) return;
  BrickBreak* wall = BB_.Get();
  if (!wall) return;
  if (PoolPrefabHandler* group = wall->poolPrefabhandler_.Get()) {
    ++group->crackerCollisionCount_;
    isTriggerEnable = false;
    // From the fourth hit on the group's walls, the group's barrels and balls come loose.
    if (group->crackerCollisionCount_ > 3) group->EnableRigidBody();
  }
  wall->DisableIsKinematic();
}

// Handles solid contact, which a brick gets once its box is no longer a trigger. It leaves the
// group's count alone.
void BrickBreak::OnCollisionEnter(const Collision& collision) {
  Transform* other = collision.transform.Get();
  if (!IsPlayerCar(other)) return;
  BrickBreak* wall = BB_.Get();
  if (!wall) return;
  wall->DisableIsKinematic();
  // The brick is done until its wall is whole again (the wall switches it back on).
  SetEnabled(false);
}

// May run many times for one crash, since each struck brick calls it; repeating it sets the same
// values.
void BrickBreak::DisableIsKinematic() {
  if (isParentMeshCol)
    for (const Ref<Collider>& c : parentMeshCol)
      if (Collider* collider = c.Get()) collider->SetTrigger(false);
  if (isParentRB)
    for (const Ref<Rigidbody>& b : parentRB)
      if (Rigidbody* body = b.Get()) body->SetKinematic(false);
  for (const Ref<Rigidbody>& b : breakableRB) {
    Rigidbody* body = b.Get();
    if (!body) continue;
    body->SetKinematic(false);
    if (auto* box = body->gameObject().GetComponent<BoxCollider>()) box->SetTrigger(false);
  }
}

// One moving brick is enough for false; missing bricks are ignored, so an empty list counts as
// whole.
bool BrickBreak::IsWhole() const {
  for (const Ref<Rigidbody>& b : breakableRB)
    if (Rigidbody* body = b.Get(); body && !body->isKinematic()) return false;
  return true;
}
