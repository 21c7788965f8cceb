/*
 * Adds a small local turn to the current rotation each physics step; at speed 90 and a 0.02 s step
 * it is -1.8 degrees about z.
 */
#include "world/hazards/FanRotation.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "world/hazards/HazardMotion.h"

using namespace cc;

void FanRotation::FixedUpdate() {
  Transform& t = transform();
  world::MoveToLocal(t, t.localPosition(), t.localRotation() * Euler(Vec3(0, 0, -Time::deltaTime() * speed)));
}
