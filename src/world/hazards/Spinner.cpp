/*
 * A coroutine begun in Start raises a flag after the delay, and FixedUpdate turns the object only
 * once it is set.
 */
#include "world/hazards/Spinner.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "world/hazards/HazardMotion.h"

using namespace cc;

void Spinner::Start() { StartCoroutine(WaitToStart()); }

Sequence Spinner::WaitToStart() {
  co_await WaitForSeconds(kStartDelay);
  canRotate_ = true;
}

void Spinner::FixedUpdate() {
  if (!canRotate_) return;
  Transform& t = transform();
  // With rotation_ (0, 1, 0), speed 90 and a 0.02 s step, the turn is 1.8 degrees about y.
  world::MoveToLocal(t, t.localPosition(), t.localRotation() * Euler(rotation_ * (Time::deltaTime() * speed)));
}
