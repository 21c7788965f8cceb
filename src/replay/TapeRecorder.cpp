#include "replay/TapeRecorder.h"

#include <ctime>

#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleController.h"
#include "replay/TapeStore.h"

#ifndef CC_GAME_VERSION
#define CC_GAME_VERSION "0"
#endif

namespace replay {
namespace {
std::string gLastSaved;
}

const std::string& TapeRecorder::LastSavedPath() { return gLastSaved; }

void DriveOn(cc::VehicleController& car, const StepInput& in) {
  car.SetAccel(InputValue(in.accel));
  car.SetBrake(InputValue(in.brake));
  car.SetEbrake(InputValue(in.ebrake));
  car.SetSteer(InputValue(in.steer));
  car.SetPitch(InputValue(in.pitch));
  car.SetYaw(InputValue(in.yaw));
  car.SetRoll(InputValue(in.roll));
}

uint64_t HashOfCar(cc::GameObject& car) {
  cc::Rigidbody* body = car.GetComponent<cc::Rigidbody>();
  if (!body) return 0;
  return HashCarState(car.transform().position(), car.transform().rotation(), body->velocity(), body->angularVelocity());
}

void TapeRecorder::Awake() {
  recording.gameVersion = CC_GAME_VERSION;
  if (cc::Scene* scene = cc::SceneManager::GetActiveScene()) recording.scene = scene->buildIndex();
  recording.mode = flow::keys::Mode.Get();
  recording.stuntMode = flow::keys::IsStuntMode.Get();
  recording.carNumber = flow::keys::CarSelected.Get();
  recording.carName = gameObject().name;
  recording.recordedAt = static_cast<int64_t>(std::time(nullptr));
  // Room for ten minutes of driving up front (about 0.7 MB), so recording allocates nothing
  // in the frames of a run; a longer run grows the lists as it goes.
  constexpr size_t kReservedSteps = 10 * 60 * 50;
  recording.steps.reserve(kReservedSteps);
  recording.poses.reserve(kReservedSteps / kStepsPerPose);
  recording.hashes.reserve(kReservedSteps / kStepsPerHash);
  recording.presses.reserve(64);
  StepBeforeTheCar(*this);
}

void TapeRecorder::Start() {
  gears = gameObject().GetComponentInChildren<cc::Transmission>();
  // A car of the player's kind that was made for something else (a chaser driven by the AI)
  // is retagged by its maker once built; only the player's own car is recorded.
  if (gameObject().tag != flow::tags::kCar || !flow::Access<flow::RunTapeService>::Set(this)) {
    done = true;
    kept = true;
  }
}

void TapeRecorder::Step(cc::VehicleController& car) {
  if (done) return;
  StepInput in;
  in.accel = QuantizeInput(car.accelInput());
  in.brake = QuantizeInput(car.brakeInput());
  in.ebrake = QuantizeInput(car.ebrakeInput());
  in.steer = QuantizeInput(car.steerInput());
  in.pitch = QuantizeInput(car.pitchInput());
  in.yaw = QuantizeInput(car.yawInput());
  in.roll = QuantizeInput(car.rollInput());
  in.boost = car.boostButton;
  in.brakeIsReverse = car.brakeIsReverse;
  if (cc::Transmission* box = gears.Get()) in.automatic = box->automatic;
  // The car drives on the values the tape keeps, so playing them back drives the same.
  DriveOn(car, in);

  const size_t step = recording.steps.size();
  if (step > 0 && step % kStepsPerHash == 0) recording.hashes.push_back(HashOfCar(gameObject()));
  if (step % kStepsPerPose == 0) recording.poses.push_back({transform().position(), transform().rotation()});
  recording.steps.push_back(in);
}

void TapeRecorder::Pressed(flow::RunPress press) {
  if (done) return;
  recording.presses.push_back({static_cast<uint32_t>(recording.steps.size()), press});
}

void TapeRecorder::RunEnded(flow::RunOutcome outcome, double seconds, int coins) {
  if (done) return;
  recording.outcome = outcome;
  recording.seconds = static_cast<float>(seconds);
  recording.coins = coins;
  Stop();
}

void TapeRecorder::Stop() {
  if (done) return;
  done = true;
  flow::Access<flow::RunTapeService>::Clear(this);
  // The car's hook stays: it does nothing now, and the car may be going away with us.
}

// The tape is written when the run's car goes (the level is left, restarted or the game
// quits): the frames of the end popup stay free of file work and allocations.
void TapeRecorder::OnDestroy() { Keep(); }

void TapeRecorder::Keep() {
  Stop();
  if (kept) return;
  kept = true;
  if (dataDir.empty() || recording.steps.size() < minimumSteps) return;
  std::string why;
  if (!SaveRun(dataDir, recording, &saved, &why)) {
    cc::Log::Error("replay: the run's tape was not kept: {}", why);
    return;
  }
  gLastSaved = saved;
  cc::Log::Info("replay: kept the run's tape ({:.1f} s, {} bytes) in {}", recording.DrivenSeconds(),
                EncodeTape(recording).size(), saved);
}

}  // namespace replay
