#pragma once
// Switches how a car steers: normal (front wheels), skid (tank style: no wheel turns, the
// two sides are driven unevenly) or crab (every wheel turns the same way, so the car slides
// sideways without turning).
#include <vector>

#include "platform/core/Component.h"

namespace cc {

class VehicleController;

class SteeringPresetSwitch : public Component {
 public:
  enum Preset { kNormal = 0, kSkid = 1, kCrab = 2 };
  /// 0 normal, 1 skid, 2 crab.
  int currentPreset = kNormal;

  void SetPreset(int preset);
  /// Normal → skid → crab → normal.
  void NextPreset();

  void Awake() override;
  void Start() override;

 private:
  void Apply();
  Ref<VehicleController> vehicle;
  std::vector<float> normalSteer;
};

}  // namespace cc
