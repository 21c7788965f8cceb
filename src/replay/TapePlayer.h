#pragma once
// Drives the player's car from a tape instead of the player: at each physics step it hands
// the car the recorded inputs, makes the recorded presses before the step they came before,
// and compares the car's state with the recorded hash after every second. The first hash
// that differs is reported once with the second it belongs to; the car drives on.
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/Transmission.h"
#include "replay/RunTape.h"

namespace cc {
class VehicleController;
class Transmission;
}

namespace replay {

class TapePlayer : public cc::Component {
 public:
  std::shared_ptr<const RunTape> tape;
  /// Called once, at the first hash that differs, with the second it belongs to (1 = the first).
  std::function<void(int second)> onDiverged;
  /// Called once, when the last recorded step has been driven.
  std::function<void()> onTapeEnd;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// Physics steps driven so far.
  uint32_t step() const { return stepsDriven; }
  bool diverged() const { return divergedAt > 0; }
  /// The second the state first differed (0: it has not).
  int divergedAt = 0;
  bool ended() const { return tapeEnded; }

 private:
  template <class T>
  friend void StepBeforeTheCar(T& component);
  void Step(cc::VehicleController& car);
  /// Makes every press recorded before step `upTo` that has not been made yet.
  void MakePresses(uint32_t upTo);
  void Make(flow::RunPress press);

  cc::Ref<cc::Transmission> gears;
  uint32_t stepsDriven = 0;
  size_t nextPress = 0;
  bool tapeEnded = false;
};

}  // namespace replay
