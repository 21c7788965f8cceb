/*
 * Turns button presses, a fall below the height limit and HUD calls into short sequences that put
 * a car back in a drivable pose. The HUD's way in is one shared tool object that looks up the
 * component on the car it is given. Each sequence waits for a fixed step before it writes its
 * final pose and clears the body's motion, and two of them repair the damage first.
 */
#include "vehicle/VehicleDebug.h"

#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/RunTapes.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleGlobals.h"
#include "vehicle/VehicleDamage.h"

using namespace cc;

namespace {

// The tools as the HUD and the level set-up reach them, for whichever car they name.
class Tools final : public flow::CarTools {
 public:
  // A car without this component is passed over silently, here and in the other three calls.
  void Repair(GameObject& car) override {
    if (auto* tools = car.GetComponent<VehicleDebug>()) tools->RepairCar();
  }
  void Flip(GameObject& car) override {
    if (auto* tools = car.GetComponent<VehicleDebug>()) tools->FlipVehicle();
  }
  void Reset(GameObject& car) override {
    if (auto* tools = car.GetComponent<VehicleDebug>()) tools->ResetCar();
  }
  void SetChecksEnabled(GameObject& car, bool enabled) override {
    if (auto* tools = car.GetComponent<VehicleDebug>()) tools->SetEnabled(enabled);
  }
};

Tools& SharedTools() {
  static Tools tools;
  return tools;
}

}  // namespace

// The registered object holds no car, so several cars may register it in turn without replacing
// one another.
void VehicleDebug::Awake() { flow::Access<flow::CarTools>::Set(&SharedTools()); }

void VehicleDebug::Update() {
  if (Input::GetButtonDown(kResetRotationButton)) {
    flow::ReportPress(flow::RunPress::Repair);
    StartCoroutine(ResetRotation());
  }
  const bool resetKey = Input::GetButtonDown(kResetPositionButton);
  if (resetKey) flow::ReportPress(flow::RunPress::Reset);
  // `spawnPos` must not lie below `fallLimit`, or the car would still be under it after a reset
  // and start another one every frame.
  if (resetKey || transform().position().y < fallLimit) StartCoroutine(ResetPosition());
}

void VehicleDebug::RepairCar() { StartCoroutine(ResetRotation()); }
void VehicleDebug::FlipVehicle() { StartCoroutine(RotationVehicle()); }
void VehicleDebug::ResetCar() { StartCoroutine(ResetPosition()); }

void VehicleDebug::Upright() {
  Transform& t = transform();
  // Keeps the heading and drops pitch and roll: angles of (20, 90, 180) become (0, 90, 0).
  t.SetRotation(Euler(0, t.eulerAngles().y, 0));
  t.SetPosition(t.position() + kVecUp);
  if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>()) {
    // Left-over speed or spin would otherwise carry on from the new pose and could tip the car
    // again.
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
}

Sequence VehicleDebug::ResetRotation() {
  if (auto* damage = gameObject().GetComponent<VehicleDamage>()) damage->Repair();
  co_await WaitFixedStep();
  Upright();
  // Counts button and HUD repairs alike; a flip or a full reset leaves the number unchanged.
  flow::keys::CarRepaired.Set(flow::keys::CarRepaired.Get() + 1);
}

Sequence VehicleDebug::RotationVehicle() {
  co_await WaitFixedStep();
  Upright();
}

Sequence VehicleDebug::ResetPosition() {
  if (auto* damage = gameObject().GetComponent<VehicleDamage>()) damage->Repair();
  transform().SetPosition(spawnPos);
  co_await WaitFixedStep();
  // A zero vector gives LookRotation no direction, so an unset `spawnRot` falls back to world
  // forward.
  const Vec3 facing = SqrMagnitude(spawnRot) > 0 ? spawnRot : kVecForward;
  // The spawn point again with the turn: parts the repair put back on the car may have
  // nudged the body during the step.
  transform().SetPositionAndRotation(spawnPos, LookRotation(facing, VehicleGlobals::worldUpDir));
  if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>()) {
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
}
