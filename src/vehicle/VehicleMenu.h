#pragma once
// The player-car spawner and dashboard on the level HUD canvas (tag "Canves"). On the first
// frame of a level it creates the car named by "CarSelected" at the spawn point the level
// controller wrote, sets the car up for the player's mode and publishes it as `newVehicle`;
// every frame after that it drives the dashboard.
#include <memory>
#include <string>
#include <vector>

#include "flow/CarSpawner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/OrbitCamera.h"
#include "platform/vehicle/SteeringPresetSwitch.h"
#include "platform/vehicle/StuntDetector.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleController.h"

class VehicleMenu : public flow::CarSpawner {
 public:
  cc::Ref<cc::AudioSource> audioSource_;  ///< the HUD object's source, fetched when created (also `audio_`)
  /// The orbit camera on the main camera, fetched when created.
  cc::Ref<cc::OrbitCamera> cam;

  /// Resource names under "PlayerCars/", indexed by the stored car number.
  std::vector<std::string> vehicles;
  /// Template of the damageable chase car of SpawnChaseVehicle().
  std::string chaseVehicleDamage;
  /// Cooldown of the chase spawns, seconds; counts down to 0 each frame.
  float chaseCarSpawnTime = 0;

  bool autoShift = false;
  bool assist = false;
  bool stuntMode = false;
  cc::Ref<cc::ui::Toggle> autoShiftToggle;

  cc::Ref<cc::ui::Text> speedText, gearText;
  cc::Ref<cc::ui::Slider> rpmMeter;
  cc::Ref<cc::ui::Image> boostMeter;
  cc::Ref<cc::GameObject> needle;
  /// The speed in whole miles per hour, used as the needle's angle in degrees.
  float needleRotation = 0;
  cc::Ref<cc::ui::Text> propertySetterText, stuntText, scoreText;

  /// The player's current car, shared by every spawner (AI cars chase it).
  static inline cc::Ref<cc::GameObject> newVehicle;

  /// Seconds the stunt caption stays after the stunt; -1 until a stunt was seen.
  float stuntEndTime = -1;
  /// A car is spawned on the next frame.
  bool activateCar = false;
  /// Current speed, miles per hour.
  float carSpeed = 0;

  // Parts of the spawned car.
  cc::Ref<cc::VehicleController> vp;
  cc::Ref<cc::Motor> engine;
  cc::Ref<cc::Transmission> trans;
  cc::Ref<cc::GearboxTransmission> gearbox;
  cc::Ref<cc::ContinuousTransmission> varTrans;
  cc::Ref<cc::StuntDetector> stunter;
  cc::Ref<cc::SteeringPresetSwitch> propertySetter;

  void Awake() override;
  void Update() override;

  /// Creates the player's car number `vehicle` at the spawn point.
  void SpawnVehicle(int vehicle);
  /// Create the damageable chase car at the spawn point, at most once a second.
  void SpawnChaseVehicle();
  void SpawnChaseVehicleDamage();
};
