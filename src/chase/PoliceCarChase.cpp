/*
 * Runs a timed chase as a state machine. Statemanager steps through the states until one must
 * wait, and popup answers, delayed messages, wreck reports or the countdown set the next state and
 * call it again. A wave is loaded into policeWave, spawned by InitAiCars and announced with the
 * game held; when its wrecks add up to its size, delayed messages bring on the next one. Update
 * counts levelTime down whatever the wave state, and the countdown and the player's destruction
 * both end in EndChase, which pays the coins once.
 */
#include "chase/PoliceCarChase.h"

#include <string>

#include "chase/CarAIControl.h"
#include "chase/ChaseCameras.h"
#include "flow/RunTapes.h"
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "vehicle/DestructibleCarComponents.h"

using namespace cc;

namespace {
constexpr float kWaveResetDelay = 4;
constexpr float kWaveClearDelay = 5;
constexpr float kStuntShotSeconds = 2;

// May be null, so callers test it; the chase itself runs on without a HUD.
CanvasManager_* Hud() { return CanvasManager_::instance.Get(); }
void SetText(const Ref<ui::Text>& text, const std::string& value) {
  if (ui::Text* t = text.Get()) t->text = value;
}
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void PoliceCarChase::Awake() {
  flow::Access<flow::ChaseService>::Set(this);
  flow::Access<flow::ChaseWrecks>::Set(this);
  // Invoke finds these handlers by name, so each string must match the one passed to Invoke
  // further down.
  OnMessage("WaveReset", [this](const MessageArg&) { WaveReset(); });
  OnMessage("OnWaveCompleted", [this](const MessageArg&) { OnWaveCompleted(); });
  OnMessage("DisableStuntCamera", [this](const MessageArg&) { DisableStuntCamera(); });
}

void PoliceCarChase::Start() {
  // The scene has set the fields by now: open the objective, then take the countdown's top.
  CarChaseStates_ = CarChaseStates::showObjective;
  // Reseeding here makes each start draw the same sequence of templates and spawn points.
  spawnRandom = kSpawnSeed;
  Statemanager();
  // Update clamps to this value, so it must be set before the first Update: left at 0 it would
  // force levelTime to 0 and end the chase at once.
  templevelTime = levelTime;
}

void PoliceCarChase::OnDestroy() {
  flow::Access<flow::ChaseService>::Clear(this);
  flow::Access<flow::ChaseWrecks>::Clear(this);
}

void PoliceCarChase::Update() {
  if (!startLevel) return;
  // The lower bound makes the test against 0 below exact: 0.01 s left minus a 0.016 s frame gives
  // 0, not -0.006.
  levelTime = Clamp(levelTime - Time::deltaTime(), 0.0f, templevelTime);
  if (CanvasManager_* hud = Hud()) SetText(hud->timerText, FormatPadded(levelTime, 2));
  if (levelTime == 0) {
    CarChaseStates_ = CarChaseStates::levelEnded;
    Statemanager();
  }
}

// In this loop `continue` goes straight on to the state just set, while `return` leaves the
// machine waiting for an outside call. One call can therefore run from inittialized through the
// spawning to the mission popup.
void PoliceCarChase::Statemanager() {
  for (;;) {
    switch (CarChaseStates_) {
      case CarChaseStates::showObjective:
        ShowObjective();
        return;
      case CarChaseStates::inittialized:
        // An index outside the list leaves policeWave as it was; its default of 0 cars makes
        // InitAiCars return without spawning.
        if (waveCount >= 0 && waveCount < static_cast<int>(policeWaves_.size()))
          policeWave = policeWaves_[static_cast<size_t>(waveCount)];
        // The police come the moment both the objective is taken and the player's car
        // is there, before the car's first physics step whichever came first, so a run
        // starts the same however long the objective stayed up.
        if (!playerSpawned) {
          // PlayerCarSpawned sees this flag and resumes from playerCarSpawned.
          waitingForPlayer = true;
          return;
        }
        CarChaseStates_ = CarChaseStates::playerCarSpawned;
        continue;
      case CarChaseStates::playerCarSpawned:
        CarChaseStates_ = CarChaseStates::policeCarSpawned;
        continue;
      case CarChaseStates::policeCarSpawned:
        InitAiCars(player_.Get());
        CarChaseStates_ = CarChaseStates::showMission;
        continue;
      case CarChaseStates::showMission:
        ShowMissionPopUp();
        return;
      case CarChaseStates::waveCompleted:
        // Queued first but run second: the next wave is set up 4 s after the last wreck, and the
        // wrecks are cleared at 5 s.
        Invoke("OnWaveCompleted", kWaveClearDelay);
        Invoke("WaveReset", kWaveResetDelay);
        return;
      case CarChaseStates::waveProgress:
        waveCount += 1;
        CarChaseStates_ = CarChaseStates::ReInitialize;
        continue;
      case CarChaseStates::ReInitialize:
        // waveCount was raised just before, so with three waves, finishing the one at index 2
        // gives 3 and stops here instead of reading past the list.
        if (waveCount >= static_cast<int>(policeWaves_.size())) {
          // Every listed wave is done: the chase goes on until the countdown ends it.
          Log::Info("chase: all {} waves cleared", policeWaves_.size());
          return;
        }
        policeWave = policeWaves_[static_cast<size_t>(waveCount)];
        CarChaseStates_ = CarChaseStates::policeCarSpawned;
        continue;
      case CarChaseStates::levelEnded:
        EndChase("countdown");
        // Stops Update, which would otherwise enter this state again on each frame at zero.
        startLevel = false;
        return;
    }
    // Reached only by a value that matches no case, since each case returns or continues; it keeps
    // such a value from looping forever.
    return;
  }
}

void PoliceCarChase::ShowObjective() {
  if (CanvasManager_* hud = Hud()) Show(hud->policeCarChase, true);
  Time::SetTimeScale(0);
}

void PoliceCarChase::AcceptObjetive() {
  if (CanvasManager_* hud = Hud()) Show(hud->policeCarChase, false);
  // The wave's popup follows at once and holds the game again; until the player's car is
  // there to meet it, the game stays held, so no time passes that a replay would not see.
  if (playerSpawned) Time::SetTimeScale(1);
  // With the player's car present, this call runs on to ShowMissionPopUp, which sets the time
  // scale back to 0.
  CarChaseStates_ = CarChaseStates::inittialized;
  Statemanager();
}

// If the objective is still open, the car is only recorded, and inittialized finds playerSpawned
// set later. The waiting flag is cleared before the machine resumes, so a second report cannot
// spawn the wave again.
void PoliceCarChase::PlayerCarSpawned(GameObject& car) {
  playerSpawned = true;
  player_ = &car;
  if (!waitingForPlayer) return;
  waitingForPlayer = false;
  CarChaseStates_ = CarChaseStates::playerCarSpawned;
  Statemanager();
}

int PoliceCarChase::SpawnPick(int count) {
  // A generator of the chase's own: the shared one also picks crash sounds and whatever ran
  // before the chase, and a replay must see the same police come from the same spots.
  spawnRandom = spawnRandom * 1664525u + 1013904223u;
  // The low bits of such a generator repeat in short cycles, so the lowest eight are dropped
  // before the remainder is taken: a state of 2560 with a count of 4 gives 10 % 4 = 2. The state
  // advances even when count is 0 or less.
  return count > 0 ? static_cast<int>((spawnRandom >> 8) % static_cast<uint32_t>(count)) : 0;
}

void PoliceCarChase::InitAiCars(GameObject* target) {
  if (policeWave.totalPoliceCars <= 0) return;
  for (int i = 0; i < policeWave.totalPoliceCars; ++i) {
    // Checked for each car because every pass uses up a spawn point.
    if (aiCars_NonDC.empty() || aiCarsPos.empty()) {
      Log::Info("chase: wave {} is short of {} (no spawn point or template left)", waveCount + 1,
                   policeWave.totalPoliceCars - i);
      return;
    }
    // The order of draws (template, point, then the driver's noise) is part of what a replay
    // repeats; adding or moving a draw changes all later picks.
    const int a = SpawnPick(static_cast<int>(aiCars_NonDC.size()));
    const int p = SpawnPick(static_cast<int>(aiCarsPos.size()));
    const ChaseSpawnPoint point = aiCarsPos[static_cast<size_t>(p)];
    GameObject* car = Resources::Instantiate(aiCars_NonDC[static_cast<size_t>(a)], point.position, point.rotation);
    if (car) {
      // The same index picks the wreck twin, so the two lists must stay in step; where the wreck
      // list is shorter, the car keeps the destructableCar it came with.
      if (auto* ram = car->GetComponent<DestructibleCarComponents>())
        if (static_cast<size_t>(a) < aiCars_DC.size()) ram->destructableCar = aiCars_DC[static_cast<size_t>(a)];
      if (auto* driver = car->GetComponent<CarAIControl>()) {
        // Scales a draw from 0 to 65535 into [0, 100): 32768 gives 50.
        driver->SetRandomPerlin(static_cast<float>(SpawnPick(1 << 16)) / (1 << 16) * 100);
        if (target) driver->SetTarget(&target->transform());
      }
    }
    // The point is spent even if no car could be created.
    aiCarsPos.erase(aiCarsPos.begin() + p);
  }
}

void PoliceCarChase::ShowMissionPopUp() {
  if (CanvasManager_* hud = Hud()) {
    Show(hud->carChaseWavePopUp, true);
    SetText(hud->waveCount, "<color=red>Current Wave is </color>: " + std::to_string(waveCount + 1));
    SetText(hud->currentWaveTarget, "<color=yellow>Destroy Police Car </color>: " + std::to_string(policeWave.totalPoliceCars));
  }
  Log::Info("chase: wave {} of {} police cars", waveCount + 1, policeWave.totalPoliceCars);
  Time::SetTimeScale(0);
}

void PoliceCarChase::AcceptMission() {
  if (CanvasManager_* hud = Hud()) Show(hud->carChaseWavePopUp, false);
  Time::SetTimeScale(1);
}

// Keeps the wreck for DestroySpawnedAICars, then counts it through the other overload.
void PoliceCarChase::AiCarDestroyed(GameObject& wreck, int value, const Vec3& contactPoint) {
  spawnedAICars.emplace_back(&wreck);
  AiCarDestroyed(value, contactPoint);
}

void PoliceCarChase::AiCarDestroyed(int value, const Vec3& contactPoint) {
  // This total runs over the whole chase and sets the reward, while destroyedCars covers one wave
  // and returns to 0 when it completes.
  totalDestroyedAiCars += value;
  if (CanvasManager_* hud = Hud()) SetText(hud->destroyedAIcount, std::to_string(totalDestroyedAiCars));
  Log::Info("chase: police car wrecked ({} in all)", totalDestroyedAiCars);
  destroyedCars += value;
  if (destroyedCars == policeWave.totalPoliceCars) {
    destroyedCars = 0;
    CarChaseStates_ = CarChaseStates::waveCompleted;
    Statemanager();
  }
  // One shot at a time: a wreck that comes while stuntCamera is still set gets none of its own.
  if (!stuntCamera) InitStuntCamera(contactPoint);
}

void PoliceCarChase::CheckWaveStatus(int value) {
  destroyedCars += value;
  if (destroyedCars == policeWave.totalPoliceCars) {
    destroyedCars = 0;
    CarChaseStates_ = CarChaseStates::waveCompleted;
    Statemanager();
  }
}

void PoliceCarChase::WaveProgress() { waveCount += 1; }

void PoliceCarChase::WaveReset() {
  CarChaseStates_ = CarChaseStates::waveProgress;
  Statemanager();
}

void PoliceCarChase::OnWaveCompleted() { DestroySpawnedAICars(); }

void PoliceCarChase::DestroySpawnedAICars() {
  // Entries whose object is already gone are simply dropped, and the list ends up empty.
  while (!spawnedAICars.empty()) {
    if (GameObject* wreck = spawnedAICars.front().Get()) Destroy(wreck);
    spawnedAICars.erase(spawnedAICars.begin());
  }
}

void PoliceCarChase::InitStuntCamera(const Vec3& targetToLook) {
  GameObject* player = player_.Get();
  // The shot starts from the player's pose, or from the contact point when there is no player car.
  const Vec3 at = player ? player->transform().position() : targetToLook;
  const Quat rotation = player ? player->transform().rotation() : kQuatIdentity;
  GameObject* camera = Resources::Instantiate(flow::names::kStuntCameraPrefab, at, rotation);
  if (!camera) return;
  stuntCamera = camera;
  if (auto* shot = camera->GetComponent<StuntCamera>()) {
    shot->lookTarget = targetToLook;
    shot->followTarget = player;
  }
  Invoke("DisableStuntCamera", kStuntShotSeconds);
}

void PoliceCarChase::DisableStuntCamera() {
  if (GameObject* camera = stuntCamera.Get()) Destroy(camera);
}

void PoliceCarChase::playerDestroyed() { EndChase("destroyed"); }

void PoliceCarChase::LevelEnded() { EndChase("countdown"); }

void PoliceCarChase::EndChase(const char* reason) {
  // The chase pays once: a car destroyed after the countdown ran out (or the reverse) does
  // not pay the wrecks a second time.
  if (paid) return;
  paid = true;
  CallFirebase("LevelEnded", "PoliceCarChaseMode", "End");
  LogLevelEvent("PoliceCarChaseMode", "Ended");
  // Seven wrecks at 50 coins each pay 350, including those of an unfinished wave.
  const int reward = totalDestroyedAiCars * playerRewardEachCar;
  if (CanvasManager_* hud = Hud()) {
    Show(hud->levelEndPopUp, true);
    SetText(hud->showTotalDestroyedCars, "<color=red>Total Destroyed Cars : </color>" + std::to_string(totalDestroyedAiCars));
    SetText(hud->playerReward, "<color=yellow>Reward</color> : " + std::to_string(reward));
  }
  flow::keys::Coins.Add(reward);
  if (CanvasManager_* hud = Hud()) hud->CashUpdate();
  Time::SetTimeScale(0);
  Log::Info("result: chase over wrecked {} coins {} reason {}", totalDestroyedAiCars, reward, reason);
  // Both endings report Complete; the reason appears only in the log line above.
  flow::ReportRunEnd(flow::RunOutcome::Complete, Time::time(), reward);
}

void PoliceCarChase::CallFirebase(const std::string& eventTag, const std::string& eventParameter,
                                  const std::string& parameterValue) {
  if (CanvasManager_* hud = Hud()) hud->CallFirebase(eventTag, eventParameter, parameterValue);
}

void PoliceCarChase::LogLevelEvent(const std::string& modeName, const std::string& modeStatus) {
  if (CanvasManager_* hud = Hud()) hud->LogLevelEvent(modeName, modeStatus);
}
