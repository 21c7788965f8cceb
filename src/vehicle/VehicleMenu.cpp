/*
 * Spawns the player's car and drives the on-screen readouts from it. Awake only raises
 * activateCar; the first Update then spawns the selected car, after the readout block, so the
 * display starts one frame later. SpawnVehicle caches the car's parts in references that Update
 * tests before each use, because cars differ in what they carry and a display may lack some
 * elements. A newly spawned car is also announced to the chase service, if one is registered.
 */
#include "vehicle/VehicleMenu.h"

#include <algorithm>
#include <cstdlib>

#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/DrivingAssist.h"
#include "platform/vehicle/FlipControl.h"
#include "platform/vehicle/VehicleGlobals.h"

using namespace cc;

namespace {
constexpr float kChaseSpawnCooldown = 1;
constexpr float kStuntCaptionSeconds = 2;

// The threshold applies to the squared length, so directions shorter than 0.0001 count as zero.
// LookRotation needs a usable direction.
Quat SpawnRotation(const Vec3& direction) {
  // A zero direction (a course whose first two rings coincide) keeps the template's heading.
  if (SqrMagnitude(direction) < 1e-8f) return kQuatIdentity;
  return LookRotation(direction, VehicleGlobals::worldUpDir);
}
}  // namespace

void VehicleMenu::Awake() {
  needleRotation = 0;
  audioSource_ = gameObject().GetComponent<AudioSource>();
  audio_ = audioSource_;
  // Setting this flag again later makes the next Update spawn the selected car once more.
  activateCar = true;
  // Stunt mode switches the assist on too, and SpawnVehicle reads both flags when it sets up the
  // flip control, so they must be set before the first spawn.
  if (flow::keys::IsStuntMode.Get() == 1) {
    assist = true;
    stuntMode = true;
  }
  if (Camera* main = Camera::main()) cam = main->gameObject().GetComponent<OrbitCamera>();
}

void VehicleMenu::Update() {
  // Read ahead of the spawn at the end of Update, so a new car gets the toggle's current setting.
  if (ui::Toggle* toggle = autoShiftToggle.Get()) autoShift = toggle->isOn();
  chaseCarSpawnTime = std::max(0.0f, chaseCarSpawnTime - Time::deltaTime());

  if (VehicleController* car = vp.Get()) {
    const float mph = car->velMag * kMphPerMetrePerSecond;
    const std::string shown = FormatWhole(mph);
    if (ui::Text* text = speedText.Get()) text->text = shown + " MPH";
    carSpeed = mph;
    // The needle reads the number the player sees, so the two always agree.
    needleRotation = static_cast<float>(std::atof(shown.c_str()));
    if (GameObject* n = needle.Get()) {
      const Vec3 angles = n->transform().localEulerAngles();
      n->transform().SetLocalEulerAngles({angles.x, angles.y, -needleRotation});
    }

    if (ui::Text* text = gearText.Get()) {
      if (GearboxTransmission* box = gearbox.Get()) {
        const int gear = box->currentGear;
        // Gear indices start with reverse and neutral: 0 shows R, 1 shows N, and 2 shows 1, hence
        // the subtraction.
        text->text = "Gear: " + (gear == 0 ? std::string("R") : gear == 1 ? std::string("N") : std::to_string(gear - 1));
      } else if (ContinuousTransmission* cvt = varTrans.Get()) {
        text->text = "Ratio: " + FormatFixed(cvt->currentRatio, 2);
      }
    }

    if (Motor* motor = engine.Get()) {
      if (ui::Slider* meter = rpmMeter.Get()) meter->SetValue(motor->targetPitch);
      // The check also keeps the division below from running with a zero maxBoost on motors
      // without boost.
      if (motor->maxBoost > 0)
        if (ui::Image* gauge = boostMeter.Get()) gauge->SetFillAmount(motor->boost / motor->maxBoost);
    }

    if (StuntDetector* detector = stunter.Get(); detector && stuntMode) {
      if (detector->stuntString.empty()) {
        // The caption stays a while after the stunt, then clears.
        if (stuntEndTime > 0) {
          // Clamping at exactly 0 makes the equality test below reliable. The text is cleared on
          // that one frame, after which the outer check skips the countdown.
          stuntEndTime = std::max(0.0f, stuntEndTime - Time::deltaTime());
          if (stuntEndTime == 0)
            if (ui::Text* text = stuntText.Get()) text->text.clear();
        }
      } else {
        // Refilled on each frame the stunt string is not empty, so the two seconds count from the
        // stunt's end, not its start.
        stuntEndTime = kStuntCaptionSeconds;
        if (ui::Text* text = stuntText.Get()) text->text = detector->stuntString;
      }
      if (ui::Text* text = scoreText.Get()) text->text = "Score: " + FormatThousands(detector->score);
    }

    if (SteeringPresetSwitch* presets = propertySetter.Get())
      if (ui::Text* text = propertySetterText.Get())
        text->text = presets->currentPreset == 0   ? "Normal Steering"
                     : presets->currentPreset == 1 ? "Skid Steering"
                                                   : "Crab Steering";
  }

  if (activateCar) {
    SpawnVehicle(flow::keys::CarSelected.Get());
    activateCar = false;
  }
}

void VehicleMenu::SpawnVehicle(int vehicle) {
  // The selection comes from a stored key and may not match this list, so it is checked before it
  // is used as an index.
  if (vehicle < 0 || vehicle >= static_cast<int>(vehicles.size())) {
    Log::Error("VehicleMenu: car number {} is not in the list of {} cars", vehicle, vehicles.size());
    return;
  }
  GameObject* car = Resources::Instantiate(flow::names::kPlayerCarsFolder + vehicles[static_cast<size_t>(vehicle)], spawnPoint,
                                           SpawnRotation(spawnRot));
  if (!car) return;  // the registry has logged the unknown template
  newVehicle = car;

  vp = car->GetComponent<VehicleController>();
  trans = car->GetComponentInChildren<Transmission>();
  // Both typed references are cleared first because the new car may have the other kind of
  // transmission, and the gear text tests gearbox before varTrans.
  gearbox = nullptr;
  varTrans = nullptr;
  if (Transmission* t = trans.Get()) {
    t->automatic = autoShift;
    if (VehicleController* controller = vp.Get()) controller->brakeIsReverse = autoShift;
    gearbox = dynamic_cast<GearboxTransmission*>(t);
    if (auto* cvt = dynamic_cast<ContinuousTransmission*>(t)) {
      varTrans = cvt;
      // With the assignment above, a continuous transmission ends up with brakeIsReverse true
      // whatever autoShift says; a gearbox has it only with automatic shifting.
      if (!autoShift)
        if (VehicleController* controller = vp.Get()) controller->brakeIsReverse = true;
    }
  }

  if (DrivingAssist* helper = car->GetComponentInChildren<DrivingAssist>(true)) helper->SetEnabled(assist);

  FlipControl* flip = car->GetComponentInChildren<FlipControl>(true);
  StuntDetector* detector = car->GetComponentInChildren<StuntDetector>(true);
  if (flip && detector) {
    // Stunt cars flip hard in the air; assisted cars are only nudged level.
    flip->flipPower = stuntMode && assist ? Vec3{10, 10, -10} : Vec3{0, 0, 0};
    flip->rotationCorrection = stuntMode ? Vec3{0, 0, 0} : assist ? Vec3{5, 1, 10} : Vec3{0, 0, 0};
    flip->stopFlip = assist;
    stunter = detector;
  }

  engine = car->GetComponentInChildren<Motor>();
  propertySetter = car->GetComponentInChildren<SteeringPresetSwitch>(true);

  // Both texts are shown or hidden as whole objects, so outside stunt mode the score and caption
  // do not appear.
  if (ui::Text* text = stuntText.Get()) text->gameObject().SetActive(stuntMode);
  if (ui::Text* text = scoreText.Get()) text->gameObject().SetActive(stuntMode);
  // A chase in this scene hunts the new car.
  if (flow::ChaseService* chase = flow::Access<flow::ChaseService>::Get()) chase->PlayerCarSpawned(*car);
}

void VehicleMenu::SpawnChaseVehicle() {
  if (chaseCarSpawnTime > 0) return;
  // The cooldown starts before the template is instantiated, so a failed spawn uses it up too.
  // Update counts it down, and calls made within that second do nothing.
  chaseCarSpawnTime = kChaseSpawnCooldown;
  GameObject* car = Resources::Instantiate(chaseVehicleDamage, spawnPoint, SpawnRotation(spawnRot));
  if (!car) return;
  // The damageable car is the one the police chase from now on.
  newVehicle = car;
  if (flow::ChaseService* chase = flow::Access<flow::ChaseService>::Get()) chase->PlayerCarSpawned(*car);
}

void VehicleMenu::SpawnChaseVehicleDamage() { SpawnChaseVehicle(); }
