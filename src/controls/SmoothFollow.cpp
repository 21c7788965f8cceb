#include "controls/SmoothFollow.h"

#include <algorithm>

#include "flow/Tags.h"
#include "platform/core/DrawnPoses.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace cc;

void SmoothFollow::FollowedPose(const Transform& pivot, Vec3& position, Quat& rotation) {
  if (DrawnPoses* drawn = DrawnPoses::Find()) {
    drawn->Pose(pivot, position, rotation);
    return;
  }
  position = pivot.position();
  rotation = pivot.rotation();
}

void SmoothFollow::AddCameraYOffset(float value) {
  Transform* pivot = target.Get();
  if (!pivot) return;
  const Vec3 angles = pivot->localEulerAngles();
  pivot->SetLocalEulerAngles({angles.x, value, angles.z});
}

void SmoothFollow::OnEnable() {
  DrawnPoses::Get().AddFollower(*this, [this] { Follow(Time::deltaTime()); });
}

void SmoothFollow::OnDisable() {
  if (DrawnPoses* drawn = DrawnPoses::Find()) drawn->RemoveFollower(*this);
}

void SmoothFollow::Follow(float dt) {
  if (!target) {
    GameObject* pivot = GameObject::FindWithTag(flow::tags::kCameraPivot);
    if (!pivot) return;
    target = &pivot->transform();
    placed = false;
  }
  Transform* pivot = target.Get();
  if (!pivot) return;
  Vec3 pivotPosition;
  Quat pivotRotation;
  FollowedPose(*pivot, pivotPosition, pivotRotation);

  const float wantedHeading = EulerAngles(pivotRotation).y;
  const float wantedHeight = pivotPosition.y + height;
  Transform& self = transform();
  // The first view of a new target starts behind it, not eased in from wherever the camera
  // stood (also while the game waits at time scale 0).
  const float heading = placed ? LerpAngle(self.eulerAngles().y, wantedHeading, rotationDamping * dt) : wantedHeading;
  // At 4 m with 6 m wanted, damping 2 and a 0.02 s frame, the camera rises 4 % of the gap, to 4.08
  // m.
  const float cameraHeight = placed ? Lerp(self.position().y, wantedHeight, heightDamping * dt) : wantedHeight;
  placed = true;

  // Only the heading enters the rotation, so a pitching or rolling car does not swing the camera.
  Vec3 position = pivotPosition - Euler(0, heading, 0) * kVecForward * distance;
  position.y = cameraHeight;
  position = KeepClear(pivotPosition, position);
  self.SetPosition(position);
  self.LookAt(pivotPosition);
}

Vec3 SmoothFollow::KeepClear(const Vec3& from, const Vec3& wanted) const {
  if (collisionRadius <= 0) return wanted;
  const Vec3 offset = wanted - from;
  const float length = Magnitude(offset);
  if (length < 1e-3f) return wanted;
  const Vec3 direction = offset / length;
  // The cast starts inside the car: bodies (the car itself, props, other cars) are passed
  // through, only scenery (bodiless colliders) stops the camera.
  RaycastHit hit;
  if (Physics::SphereCastScenery(from, collisionRadius, direction, hit, length, Physics::kDefaultRaycastLayers))
    return from + direction * std::max(0.0f, hit.distance - 0.05f);
  return wanted;
}
