#pragma once
// The police chase: waves of police cars spawned at fixed points hunt the player's car for
// as long as the countdown runs. Ramming a police car into a wreck counts it; when every car
// of a wave is wrecked the next wave comes. The chase ends when the countdown reaches zero
// or the player's car is destroyed, and pays a fixed number of coins per wreck.
//
// The game is paused (time scale 0) while one of the chase's popups is open; a wreck is
// shown in slow motion by the stunt camera. Placed once in the chase scene; it registers
// itself as the chase the spawner and the damage model report to.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/AccessPoints.h"
#include "flow/ChaseWrecks.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

/// One wave of the chase.
struct PoliceWave {
  int totalPoliceCars = 0;
};

/// A spawn point of the police cars.
struct ChaseSpawnPoint {
  cc::Vec3 position{0, 0, 0};
  cc::Quat rotation = cc::kQuatIdentity;
};

class PoliceCarChase : public cc::Component, public flow::ChaseService, public flow::ChaseWrecks {
 public:
  enum class CarChaseStates {
    inittialized = 0,
    playerCarSpawned = 1,
    policeCarSpawned = 2,
    levelEnded = 3,
    waveCompleted = 4,
    waveProgress = 5,
    ReInitialize = 6,
    showObjective = 7,
    showMission = 8,
  };

  /// Intact police car templates and their wreck twins (parallel lists).
  std::vector<std::string> aiCars_NonDC;
  std::vector<std::string> aiCars_DC;
  /// Spawn points; each serves once per chase, across all waves.
  std::vector<ChaseSpawnPoint> aiCarsPos;
  /// Wrecks waiting to be cleared after their wave.
  std::vector<cc::Ref<cc::GameObject>> spawnedAICars;
  std::vector<PoliceWave> policeWaves_;
  int totalDestroyedAiCars = 0;
  /// Zero-based index of the current wave.
  int waveCount = 0;
  int playerRewardEachCar = 0;
  /// Remaining chase time, seconds.
  float levelTime = 0;
  bool startLevel = true;
  bool playerSpawned = false;
  /// The objective was taken before the player's car was there: the police wait for it.
  bool waitingForPlayer = false;
  cc::Ref<cc::GameObject> player_;
  CarChaseStates CarChaseStates_ = CarChaseStates::showObjective;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Statemanager();
  void ShowObjective();
  void AcceptObjetive();
  void InitAiCars(cc::GameObject* target);
  void ShowMissionPopUp();
  void AcceptMission();
  void AiCarDestroyed(int value, const cc::Vec3& contactPoint);
  void CheckWaveStatus(int value);
  void WaveProgress();
  void WaveReset();
  void OnWaveCompleted();
  void DestroySpawnedAICars();
  void InitStuntCamera(const cc::Vec3& targetToLook);
  void DisableStuntCamera();
  void LevelEnded();
  void playerDestroyed();
  void CallFirebase(const std::string& eventTag, const std::string& eventParameter, const std::string& parameterValue);
  void LogLevelEvent(const std::string& modeName, const std::string& modeStatus);

  // What the spawner and the damage model report.
  void PlayerCarSpawned(cc::GameObject& car) override;
  void AiCarDestroyed() override { AiCarDestroyed(1, player_ ? player_->transform().position() : cc::Vec3(0)); }
  void PlayerDestroyed() override { playerDestroyed(); }
  void AiCarDestroyed(cc::GameObject& wreck, int value, const cc::Vec3& contactPoint) override;

  /// Cars wrecked in the current wave.
  int destroyedInWave() const { return destroyedCars; }
  const PoliceWave& currentWave() const { return policeWave; }
  cc::GameObject* stuntCameraObject() const { return stuntCamera.Get(); }
  /// True once the chase has ended and paid.
  bool ended() const { return paid; }

 private:
  /// "countdown" or "destroyed": why the chase ended (for the run's result line).
  void EndChase(const char* reason);

  /// A whole number in [0, count) from the chase's own generator (0 when count <= 0).
  int SpawnPick(int count);

  static constexpr uint32_t kSpawnSeed = 20240607u;
  uint32_t spawnRandom = kSpawnSeed;
  int destroyedCars = 0;
  float templevelTime = 0;
  PoliceWave policeWave;
  cc::Ref<cc::GameObject> stuntCamera;
  bool paid = false;
};
