/*
 * Moves the car by setting its pose directly and then clears its velocities, so no earlier motion
 * carries over. Repair and Flip share the same righting step, while Reset reads its pose from the
 * CarSpawner on the tagged canvas and does nothing without one.
 */
#include "content/standin/StandInCarTools.h"

#include "flow/CarSpawner.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleGlobals.h"

namespace content::standin {

using namespace cc;

namespace {
void Stop(GameObject& car) {
  if (auto* body = car.GetComponent<Rigidbody>()) {
    body->SetVelocity(kVecZero);
    body->SetAngularVelocity(kVecZero);
  }
}
void Upright(GameObject& car) {
  Transform& t = car.transform();
  // Only the yaw is kept: angles of (0, 90, 180) become (0, 90, 0).
  t.SetPositionAndRotation(t.position() + VehicleGlobals::worldUpDir, Euler(0, t.eulerAngles().y, 0));
  Stop(car);
}
}  // namespace

void StandInCarTools::Repair(GameObject& car) {
  Upright(car);
  flow::keys::CarRepaired.Add(1);
}

void StandInCarTools::Flip(GameObject& car) { Upright(car); }

void StandInCarTools::Reset(GameObject& car) {
  GameObject* canvas = GameObject::FindWithTag(flow::tags::kCanves);
  auto* spawner = canvas ? canvas->GetComponent<flow::CarSpawner>() : nullptr;
  if (!spawner) return;
  // A near-zero spawnRot gives no direction to look along, so forward is used.
  const Vec3 facing = SqrMagnitude(spawner->spawnRot) > 1e-8f ? spawner->spawnRot : kVecForward;
  car.transform().SetPositionAndRotation(spawner->spawnPoint, LookRotation(facing, VehicleGlobals::worldUpDir));
  Stop(car);
}

void RegisterStandInCarTools() {
  // Static, so the registered pointer stays valid after this returns.
  static StandInCarTools tools;
  flow::Access<flow::CarTools>::Set(&tools);
}

}  // namespace content::standin
