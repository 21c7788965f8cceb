/*
 * Changes the steering by overwriting each suspension's steerFactor and the controller's skidSteer
 * flag. Start records the original factors, and every preset is computed from that record, so
 * switching back and forth loses nothing.
 */
#include "platform/vehicle/SteeringPresetSwitch.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/VehicleController.h"

namespace cc {

void SteeringPresetSwitch::Awake() { vehicle = gameObject().GetComponent<VehicleController>(); }

void SteeringPresetSwitch::Start() {
  VehicleController* vc = vehicle.Get();
  if (!vc) return;
  normalSteer.clear();
  // An empty slot still gets an entry, because Apply matches factors to suspensions by index.
  for (const Ref<Suspension>& s : vc->suspensions) normalSteer.push_back(s ? s->steerFactor : 0.0f);
  Apply();
}

void SteeringPresetSwitch::SetPreset(int preset) {
  currentPreset = std::clamp(preset, 0, 2);
  Apply();
}

void SteeringPresetSwitch::NextPreset() { SetPreset((currentPreset + 1) % 3); }

void SteeringPresetSwitch::Apply() {
  VehicleController* vc = vehicle.Get();
  // Before Start has recorded the factors, a chosen preset is only remembered; Start then applies
  // it.
  if (!vc || normalSteer.size() != vc->suspensions.size()) return;
  float lead = 0;
  // Factors of 1 in front and 0 at the rear give a lead of 1, which crab hands to all wheels.
  for (float f : normalSteer) lead = std::max(lead, std::fabs(f));
  vc->skidSteer = currentPreset == kSkid;
  for (size_t i = 0; i < vc->suspensions.size(); ++i) {
    Suspension* s = vc->suspensions[i].Get();
    if (!s) continue;
    switch (currentPreset) {
      case kSkid: s->steerFactor = 0; break;
      case kCrab: s->steerFactor = lead; break;
      default: s->steerFactor = normalSteer[i]; break;
    }
  }
}

}  // namespace cc
