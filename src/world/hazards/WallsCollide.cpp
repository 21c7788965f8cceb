/*
 * Advances the wall step by step from where it stands, against a timer that restarts and flips the
 * direction each half-cycle.
 */
#include "world/hazards/WallsCollide.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "world/hazards/HazardMotion.h"

using namespace cc;

void WallsCollide::Awake() { dooropen = true; }

void WallsCollide::FixedUpdate() {
  const float dt = Time::deltaTime();
  time += dt;
  // With limits 1 and 3, the wall rests for about 1 s, slides for about 2 s, then reverses.
  if (time > minlimit) {
    Transform& t = transform();
    const Vec3 along = t.TransformDirection(dooropen ? kVecForward : kVecBack);
    world::MoveToWorld(t, t.position() + along * (dt * speed), t.rotation());
  }
  if (time > maxlimit) {
    time = 0;
    dooropen = !dooropen;
  }
}
