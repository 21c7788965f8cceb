#include "world/hazards/SphereBall.h"

#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace cc;

namespace {
// The spawner brings the car in on the scene's first frame, after the ball was created, and
// a respawn replaces it: a ball without a car looks again this often, seconds.
constexpr double kLookUpInterval = 0.5;
}  // namespace

void SphereBall::Awake() { car = GameObject::FindWithTag(flow::tags::kCar); }

void SphereBall::FixedUpdate() {
  GameObject* target = car.Get();
  if (!target) {
    if (Time::fixedTime() < nextLookUp) return;
    nextLookUp = Time::fixedTime() + kLookUpInterval;
    car = target = GameObject::FindWithTag(flow::tags::kCar);
    if (!target) return;
  }
  if (gameObject().IsDestroying()) return;
  if (target->transform().position().y > transform().position().y - destoryDistance) Destroy(&gameObject());
}
