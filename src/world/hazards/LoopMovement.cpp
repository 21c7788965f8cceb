#include "world/hazards/LoopMovement.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "world/hazards/HazardMotion.h"

using namespace cc;

void LoopMovement::Start() {
  startPos = transform().position();
  StartCoroutine(WaitToStart());
}

Sequence LoopMovement::WaitToStart() {
  co_await WaitForSeconds(delay);
  canRotate = true;
}

Vec3 LoopMovement::PositionAt(double t) const {
  const float o = delta * static_cast<float>(std::sin(t * static_cast<double>(speed)));
  switch (movement_Type) {
    case horizontalMovement:
      return isInverse ? startPos - Vec3(o, 0, 0) : startPos + Vec3(o, 0, 0);
    case verticalMovement:
      return startPos + Vec3(0, o, 0);
    case backForth:
      return startPos + Vec3(0, 0, o);
  }
  return startPos;
}

// Moved with the physics step, so a kinematic slider carries and shoves cars smoothly; the
// pose is the one for the game time at the end of the step.
void LoopMovement::FixedUpdate() {
  if (!canRotate) return;
  const bool supported = movement_Type == horizontalMovement || movement_Type == verticalMovement ||
                         movement_Type == backForth;
  if (!supported && !unsupportedLogged) {
    // Once: a slider set up wrong would otherwise fill the log fifty times a second.
    Log::Error("Movement Type Not Supported");
    unsupportedLogged = true;
  }
  world::MoveToWorld(transform(), PositionAt(Time::fixedTime()), transform().rotation());
}
