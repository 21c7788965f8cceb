#pragma once
// What a car's tyres throw up: dust behind wheels rolling fast over grass, smoke from tyres
// sliding on a hard surface, and a cloud of smoke where the car hits something hard.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

namespace cc {
class Suspension;
class VehicleController;
}  // namespace cc

namespace content {

/// Name of the ground the dust rises from (the grass tiles under a course).
inline constexpr const char* kSoftGroundName = "GroundTile";

/// Dust and tyre smoke for the car's corners; emitters sit at each wheel's contact.
class WheelEffects : public cc::Component {
 public:
  struct Corner {
    cc::Ref<cc::Suspension> suspension;
    cc::Ref<cc::ParticleSystem> dust;
    cc::Ref<cc::ParticleSystem> smoke;
    float dustCarry = 0, smokeCarry = 0;
  };
  std::vector<Corner> corners;
  cc::Ref<cc::ParticleSystem> crashSmoke;
  /// Car speed over grass from which dust rises, m/s.
  float dustSpeed = 4;
  /// Tyre slip speed from which a sliding tyre smokes, m/s.
  float smokeSlip = 4;
  /// Relative speed of a hit that raises a cloud, m/s.
  float crashSpeed = 12;

  /// Dust settings for a wheel (emitted by the component, not by a timer of its own).
  static cc::ParticleSettings DustSettings();
  static cc::ParticleSettings SmokeSettings();
  static cc::ParticleSettings CrashSmokeSettings();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const cc::Collision& collision) override;

 private:
  cc::Ref<cc::VehicleController> vehicle;
};

}  // namespace content
