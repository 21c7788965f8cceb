/*
 * Trails the car by easing a heading and a camera position towards targets recomputed each frame.
 * Stick input and drags change only the yaw and pitch offsets, which are added to the heading and
 * drift back to rest after a pause. Following is registered with DrawnPoses while the component is
 * enabled, and reads the car's drawn pose rather than its physics pose. Whenever a new target is
 * found, the first frame snaps into place instead of easing.
 */
#include "platform/vehicle/OrbitCamera.h"

#include <cmath>

#include "platform/core/DrawnPoses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace cc {

void OrbitCamera::Start() { orbitPitch = defaultPitch; }

void OrbitCamera::OnEnable() {
  DrawnPoses::Get().AddFollower(*this, [this] { Follow(Time::deltaTime()); });
}

void OrbitCamera::OnDisable() {
  // Find may return null, in which case there is no registration to remove.
  if (DrawnPoses* drawn = DrawnPoses::Find()) drawn->RemoveFollower(*this);
}

void OrbitCamera::SetInput(float horizontal, float vertical) {
  look = Vec2(Clamp(horizontal, -1.0f, 1.0f), Clamp(vertical, -1.0f, 1.0f));
}

void OrbitCamera::OnDrag(const Vec2& pointerDelta) {
  // Wraps into -180..180: 170 plus a 20 degree drag becomes -170. Easing the offset to zero
  // therefore never takes more than half a turn.
  orbitYaw = Repeat(orbitYaw + pointerDelta.x * dragSpeed + 180.0f, 360.0f) - 180.0f;
  orbitPitch = Clamp(orbitPitch - pointerDelta.y * dragSpeed, minPitch, maxPitch);
  idleTime = 0;
}

Transform* OrbitCamera::FindTarget() {
  // A target that was switched off is dropped as well, so a replaced car is let go even if it
  // still exists.
  if (Transform* t = target.Get(); t && t->gameObject().activeInHierarchy()) return t;
  target.Reset();
  GameObject* car = GameObject::FindWithTag("Car");
  if (!car) return nullptr;
  Transform* pivot = car->transform().FindDeep("CameraPivot");
  target = pivot ? pivot : &car->transform();
  // Without this the camera would glide across the scene from the old car to the new one.
  placed = false;
  return target.Get();
}

void OrbitCamera::Follow(float dt) {
  Transform* pivot = FindTarget();
  if (!pivot) return;
  Transform& self = transform();
  // Ease by the same amount per second whatever the frame rate.
  auto ease = [dt](float perSecond) { return 1.0f - std::exp(-perSecond * dt); };

  if (std::fabs(look.x) > 0.01f || std::fabs(look.y) > 0.01f) {
    orbitYaw = Repeat(orbitYaw + look.x * xSpeed * dt + 180.0f, 360.0f) - 180.0f;
    orbitPitch = Clamp(orbitPitch + look.y * ySpeed * dt, minPitch, maxPitch);
    idleTime = 0;
  } else {
    idleTime += dt;
    if (idleTime > returnDelay) {
      orbitYaw = Lerp(orbitYaw, 0.0f, ease(returnSpeed));
      orbitPitch = Lerp(orbitPitch, defaultPitch, ease(returnSpeed));
    }
  }

  // Follow the direction of travel when the car moves, else its nose, as the car is drawn.
  Transform& car = *pivot->root();
  Vec3 facing = DrawnPoses::DrawnRotation(car) * kVecForward;
  if (auto* rb = car.gameObject().GetComponent<Rigidbody>()) {
    const Vec3 v = ProjectOnPlane(rb->velocity(), kVecUp);
    // Needs more than 3 m/s (9 is the square) and motion towards the nose, so reversing does not
    // swing the camera round to the front.
    if (SqrMagnitude(v) > 9 && Dot(v, facing) > 0) facing = v;
  }
  facing = ProjectOnPlane(facing, kVecUp);
  // A car pointing straight up or down has no flat direction, so the previous heading is kept.
  const float wantedHeading = SqrMagnitude(facing) > 1e-6f ? std::atan2(facing.x, facing.z) * kRad2Deg : heading;
  // Turns at half the follow rate: with followSpeed 8 and 60 frames per second, about 6% of the
  // remaining angle per frame, against about 12% for the position below.
  heading = placed ? LerpAngle(heading, wantedHeading, ease(followSpeed * 0.5f)) : wantedHeading;

  const Quat view = Euler(orbitPitch, heading + orbitYaw, 0);
  const Vec3 focus = DrawnPoses::DrawnPosition(*pivot) + kVecUp * height;
  const Vec3 wanted = focus - (view * kVecForward) * distance;
  const Vec3 position = placed ? LerpVec(self.position(), wanted, ease(followSpeed)) : wanted;
  self.SetPosition(position);
  self.LookAt(focus);
  placed = true;
}

}  // namespace cc
