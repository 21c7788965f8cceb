/*
 * Multiplies a small x turn onto the right of the local rotation each physics step, which makes it
 * a turn about the object's own axis.
 */
#include "world/hazards/HammerRotation.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "world/hazards/HazardMotion.h"

using namespace cc;

void HammerRotation::FixedUpdate() {
  Transform& t = transform();
  world::MoveToLocal(t, t.localPosition(), t.localRotation() * Euler(Vec3(Time::deltaTime() * speed, 0, 0)));
}
