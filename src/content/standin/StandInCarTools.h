#pragma once
// Until the car's own repair, flip and reset tools are fitted, the HUD's tool buttons reach
// this: it sets the car upright one metre higher and stops it (repair and flip), or puts it
// back at the spawner's spawn point (reset). It repairs no damage.
#include "flow/AccessPoints.h"

namespace content::standin {

class StandInCarTools : public flow::CarTools {
 public:
  void Repair(cc::GameObject& car) override;
  void Flip(cc::GameObject& car) override;
  void Reset(cc::GameObject& car) override;
  void SetChecksEnabled(cc::GameObject&, bool) override {}
};

/// Registers the stand-in tools when no tools are registered.
void RegisterStandInCarTools();

}  // namespace content::standin
