#include "world/hazards/BarrierOpeningScript.h"

#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace cc;

namespace {
// The gate answers to the player: an object tagged "Player", or the player's car, which is
// what drives up to it in this game.
bool IsPlayer(const Collider& c) {
  return world::RootTagged(c, flow::tags::kPlayer) || world::RootTagged(c, flow::tags::kCar);
}
}  // namespace

float BarrierOpeningScript::GateAngle(float reading) const {
  const float middle = (minAngel + maxAngel) * 0.5f;
  return middle + DeltaAngle(middle, reading);
}

float BarrierOpeningScript::Turn(float reading, float step) const {
  float a = GateAngle(reading);
  if (!isReverse) {
    if (direction == 1 && a < maxAngel) a += step;
    else if (direction == -1 && a > minAngel) a -= step;
    else return reading;
  } else {
    if (direction == 1 && a > maxAngel) a -= step;
    else if (direction == -1 && a < minAngel) a += step;
    else return reading;
  }
  return a;
}

void BarrierOpeningScript::FixedUpdate() {
  Transform* pivot = barrierPivot.Get();
  if (!pivot) {
    if (!missingPivotLogged) Log::Error("BarrierOpeningScript on '{}' has no barrier pivot", gameObject().name);
    missingPivotLogged = true;
    return;
  }
  if (direction != 1 && direction != -1) return;
  const float step = Time::deltaTime() * rotationSpeed;
  Vec3 angles = pivot->localEulerAngles();
  const Vec3 before = angles;
  if (xAxis) angles.x = Turn(angles.x, step);
  if (yAxis) angles.y = Turn(angles.y, step);
  if (zAxis) angles.z = Turn(angles.z, step);
  if (angles == before) return;
  world::MoveToLocal(*pivot, pivot->localPosition(), Euler(angles));
}

void BarrierOpeningScript::OnTriggerEnter(Collider& other) {
  if (!IsPlayer(other)) return;
  players.Enter(other);
  direction = 1;
}

void BarrierOpeningScript::OnTriggerExit(Collider& other) {
  if (!IsPlayer(other)) return;
  // A car is several collision pieces: it has left once the last of them is out.
  players.Exit(other);
  if (players.Empty()) direction = -1;
}
