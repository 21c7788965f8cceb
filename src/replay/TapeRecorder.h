#pragma once
// On the player's car in career, free-mode and chase runs: records the run's tape (see
// RunTape.h) from the car's own inputs at each physics step, the presses the HUD and the
// tools report, a state hash every second and the pose ten times a second. Recording stops
// at the level's result; the tape is kept in the data folder's tapes (TapeStore.h) when the
// car goes away with the level (left, restarted, or the game quit).
#include <string>

#include "flow/RunTapes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleController.h"
#include "replay/RunTape.h"

namespace cc {
class VehicleController;
class Transmission;
}

namespace replay {

class TapeRecorder : public cc::Component, public flow::RunTapeService {
 public:
  /// Data folder the finished tape is kept in; empty keeps it in memory only (tapes()).
  std::string dataDir;
  /// Shortest run worth keeping, physics steps (a run left at once is no replay).
  size_t minimumSteps = kStepsPerHash;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Pressed(flow::RunPress press) override;
  void RunEnded(flow::RunOutcome outcome, double seconds, int coins) override;

  const RunTape& tape() const { return recording; }
  /// The saved-game values the level's world was built from, kept with the tape.
  void SetWorldValues(std::vector<TapeWorldValue> values) { recording.worldValues = std::move(values); }
  bool finished() const { return done; }
  /// The file the tape was kept in (empty until kept, or when it could not be).
  const std::string& savedPath() const { return saved; }
  /// The file of the last tape any recorder kept in this process.
  static const std::string& LastSavedPath();

 private:
  template <class T>
  friend void StepBeforeTheCar(T& component);
  void Step(cc::VehicleController& car);
  /// Ends the recording (a run's end, or the car going away).
  void Stop();
  /// Writes the tape to the data folder, once.
  void Keep();

  RunTape recording;
  cc::Ref<cc::Transmission> gears;
  bool done = false;
  bool kept = false;
  std::string saved;
};

/// Has the car that `component` sits on call `component.Step(car)` just before each of its
/// physics steps, for as long as the component lives: the tape sees (or sets) exactly the
/// inputs each step uses.
template <class T>
void StepBeforeTheCar(T& component) {
  auto* car = component.gameObject().template GetComponent<cc::VehicleController>();
  if (!car) return;
  cc::Ref<T> self = &component;
  car->beforeStep = [self](cc::VehicleController& controller) {
    if (T* live = self.Get()) live->Step(controller);
  };
}

/// Sets the car's pedals, steering and air controls to the values one step of a tape keeps.
void DriveOn(cc::VehicleController& car, const StepInput& in);

/// The car's state hash as the tape keeps it, from its rigid body (0 without one).
uint64_t HashOfCar(cc::GameObject& car);

}  // namespace replay
