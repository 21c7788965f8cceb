/*
 * Keeps a follower registered with DrawnPoses while the component is enabled; each call eases the
 * camera towards a point set back from the car along its ground heading.
 */
#include "content/standin/CareerCamera.h"

#include <cmath>

#include "flow/Tags.h"
#include "platform/core/DrawnPoses.h"
#include "platform/core/Time.h"

namespace content::standin {

using namespace cc;

void CareerCamera::OnEnable() {
  DrawnPoses::Get().AddFollower(*this, [this] { Follow(Time::deltaTime()); });
}

void CareerCamera::OnDisable() {
  if (DrawnPoses* drawn = DrawnPoses::Find()) drawn->RemoveFollower(*this);
}

void CareerCamera::Follow(float dt) {
  if (!target) target = GameObject::FindWithTag(flow::tags::kCar);
  GameObject* car = target.Get();
  if (!car) return;
  Vec3 carPosition;
  Quat carRotation;
  DrawnPoses::Get().Pose(car->transform(), carPosition, carRotation);
  // Follow the heading on the ground only, so a flipping car does not spin the view.
  Vec3 heading = carRotation * kVecForward;
  heading.y = 0;
  // A car pointing straight up or down has almost no ground heading, so the camera's own forward
  // replaces it before Normalized.
  if (SqrMagnitude(heading) < 1e-4f) heading = transform().forward();
  heading = Normalized(heading);
  const Vec3 wanted = carPosition - heading * distance + Vec3{0, height, 0};
  // The exponential keeps the catch-up independent of frame rate: stiffness 4 and dt 0.02 give
  // about 0.077. The first placement uses 1 and jumps there.
  const float blend = placed ? 1.0f - std::exp(-stiffness * dt) : 1.0f;
  const Vec3 position = LerpVec(transform().position(), wanted, blend);
  transform().SetPosition(position);
  transform().LookAt(carPosition + Vec3{0, 1.0f, 0});
  placed = true;
}

}  // namespace content::standin
