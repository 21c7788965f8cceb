#include "replay/TapePlayer.h"

#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleController.h"
#include "replay/TapeRecorder.h"

namespace replay {

void TapePlayer::Awake() {
  StepBeforeTheCar(*this);
}

void TapePlayer::Start() {
  gears = gameObject().GetComponentInChildren<cc::Transmission>();
  // Only the player's own car follows the tape (a car of its kind made for the AI is retagged).
  if (gameObject().tag == flow::tags::kCar) return;
  tape = nullptr;
  if (auto* car = gameObject().GetComponent<cc::VehicleController>()) car->beforeStep = nullptr;
}

void TapePlayer::Update() {
  // A press made between two frames' steps is made at the same point again: after the
  // steps it followed, before the one it came before.
  MakePresses(stepsDriven + 1);
}

void TapePlayer::MakePresses(uint32_t upTo) {
  if (!tape) return;
  while (nextPress < tape->presses.size() && tape->presses[nextPress].step < upTo) Make(tape->presses[nextPress++].press);
}

void TapePlayer::Make(flow::RunPress press) {
  cc::GameObject& car = gameObject();
  flow::CarTools* tools = flow::Access<flow::CarTools>::Get();
  CanvasManager_* hud = CanvasManager_::instance.Get();
  switch (press) {
    case flow::RunPress::Repair:
      if (tools) tools->Repair(car);
      break;
    case flow::RunPress::Flip:
      if (tools) tools->Flip(car);
      break;
    case flow::RunPress::Reset:
      if (tools) tools->Reset(car);
      break;
    case flow::RunPress::Respawn:
      if (hud) hud->RespawnTocheckpoint();
      break;
    case flow::RunPress::SkipForGem:
      // A replay runs on a copy of the store in memory: the gem it spends is never saved.
      if (flow::keys::Gems.Get() <= 0) flow::keys::Gems.Set(1);
      if (hud) hud->skipCheckPoint_Gem();
      break;
    case flow::RunPress::SkipForVideo:
      if (hud) hud->SkipCheckPoint_Reward();
      break;
  }
}

void TapePlayer::Step(cc::VehicleController& car) {
  if (!tape) return;
  // Presses a frame of several steps ran past are made here, just before their step.
  MakePresses(stepsDriven + 1);
  if (stepsDriven > 0 && stepsDriven % kStepsPerHash == 0 && divergedAt == 0) {
    const size_t index = stepsDriven / kStepsPerHash - 1;
    if (index < tape->hashes.size() && tape->hashes[index] != HashOfCar(gameObject())) {
      divergedAt = static_cast<int>(index + 1);
      if (onDiverged) onDiverged(divergedAt);
    }
  }
  if (stepsDriven >= tape->steps.size()) {
    if (!tapeEnded) {
      tapeEnded = true;
      car.SetAccel(0);
      car.SetBrake(0);
      car.SetEbrake(0);
      car.SetSteer(0);
      car.SetPitch(0);
      car.SetYaw(0);
      car.SetRoll(0);
      car.boostButton = false;
      if (onTapeEnd) onTapeEnd();
    }
    return;
  }
  const StepInput& in = tape->steps[stepsDriven++];
  DriveOn(car, in);
  car.boostButton = in.boost;
  car.brakeIsReverse = in.brakeIsReverse;
  if (cc::Transmission* box = gears.Get()) box->automatic = in.automatic;
}

}  // namespace replay
