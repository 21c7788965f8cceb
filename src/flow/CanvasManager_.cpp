/*
 * Runs a level's HUD and the car moves tied to it: it lays out the controls for the game mode,
 * opens the win and lose popups on their messages, and puts the car back on the course. Start
 * takes the time and coin baselines, and a coroutine then finds the level, input and car before
 * the layout is chosen. Ring moves rest on the level's collected count c: ring c - 1 is the last
 * one passed, ring c the next. Video rewards come in two halves: a request that shows the ad, and
 * a separate method that carries out the reward.
 */
#include "flow/CanvasManager_.h"

#include "flow/RunTapes.h"

#include "flow/AccessPoints.h"
#include "flow/CarSpawner.h"
#include "flow/DrivingInput.h"
#include "flow/Keys.h"
#include "flow/LevelManager.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "flow/WinPopUp.h"
#include "flow/timeLevel.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Analytics.h"
#include "platform/vehicle/VehicleGlobals.h"

using namespace cc;

namespace {
// Unset references are passed over, so HudInit can name parts that a scene does not bind.
void SetShown(const Ref<ui::Button>& button, bool shown) {
  if (ui::Button* b = button.Get()) b->gameObject().SetActive(shown);
}
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void CanvasManager_::Awake() {
  // A later manager does not replace a live one here, though it still listens for the two messages
  // itself.
  if (!instance) instance = this;
  OnMessage(flow::messages::kLevelComplete, [this](const MessageArg&) { LevelComplete(); });
  OnMessage(flow::messages::kGameOver, [this](const MessageArg&) { GameOver(); });
}

void CanvasManager_::Start() {
  startTime = Time::time();
  startCoins = flow::keys::Coins.Get();
  StartCoroutine(InitValues());
  // The stunt groups are chosen now; the chase layout below shows the cash group one frame
  // later whatever this says.
  const bool stunt = flow::keys::IsStuntMode.Get() == 1;
  SetShown(cashObject, stunt);
  SetShown(stuntScore, stunt);
  CashUpdate();
}

Sequence CanvasManager_::InitValues() {
  // By the end of the frame the objects made during it can be found; FindLevelAndCar looks again
  // for a level or car that is still missing.
  co_await WaitEndOfFrame();
  levelmanager_ = FindObjectOfType<LevelManager>();
  mobileInput_ = gameObject().GetComponent<flow::DrivingInput>();
  car_ = GameObject::FindWithTag(flow::tags::kCar);
  // During the first run the stored mode is ignored and the welcome layout is used.
  HudInit(flow::keys::IsFirstRun.Get() != 0 ? flow::keys::Mode.Get() : std::string(flow::modes::kWelcomeLevel));
}

// Each branch sets only the parts it names; the rest keep the state the scene or Start gave them.
// An unknown mode is remembered but changes nothing on screen.
void CanvasManager_::HudInit(const std::string& gameMode) {
  mode = gameMode;
  if (gameMode == flow::modes::kFree) {
    SetShown(skipbtn, false);
    SetShown(respawnToCheckPoint_Btn, false);
    SetShown(resetPos_Btn, true);
    CallFirebase("LevelStarted", "FreeMode", "Start");
    LogLevelEvent("Free Mode", "Start");
  } else if (gameMode == flow::modes::kCareer) {
    SetShown(skipbtn, true);
    SetShown(respawnToCheckPoint_Btn, true);
    SetShown(resetPos_Btn, false);
  } else if (gameMode == flow::modes::kWelcomeLevel) {
    SetShown(skipbtn, false);
    SetShown(respawnToCheckPoint_Btn, false);
    SetShown(resetPos_Btn, false);
    SetShown(pauseButton, false);
  } else if (gameMode == flow::modes::kPoliceCarChase) {
    SetShown(skipbtn, false);
    SetShown(respawnToCheckPoint_Btn, false);
    SetShown(resetPos_Btn, true);
    SetShown(destroyedAIBG, true);
    SetShown(levelTimer, true);
    SetShown(vehiclehealthHUD, true);
    SetShown(cashObject, true);
    SetShown(repairCar, false);
    CallFirebase("LevelStarted", "PoliceCarChaseMode", "Start");
  }
}

void CanvasManager_::CashUpdate() {
  if (ui::Text* t = gemText.Get()) t->text = std::to_string(flow::keys::Gems.Get());
  if (ui::Text* t = coinText.Get()) t->text = std::to_string(flow::keys::Coins.Get());
  if (ui::Text* t = easterEggText.Get()) t->text = std::to_string(flow::keys::EggCollected.Get()) + " / 3";
}

void CanvasManager_::Open(GameObject* popup) {
  if (popup) popup->SetActive(true);
  // The HUD is hidden even when no popup is bound.
  SetShown(HUD_, false);
}

void CanvasManager_::GameOver() {
  Open(losePopup.Get());
  Report(false);
}

void CanvasManager_::LevelComplete() {
  Open(completePopup.Get());
  CashUpdate();
  ShowInterstitial();
  Report(true);
}

void CanvasManager_::Report(bool complete) {
  // Set before the early return below: `ended` stops the fall check, while `reported` lets only
  // the first outcome be logged. A level complete after a game over still opens its popup but adds
  // no second result.
  ended = true;
  if (reported) return;
  reported = true;
  const double seconds = Time::time() - startTime;
  // Coins gained in this run: a start of 120 and a total of 150 now give 30.
  const int coins = flow::keys::Coins.Get() - startCoins;
  Scene* scene = SceneManager::GetActiveScene();
  const int index = scene ? scene->buildIndex() : -1;
  if (flow::IsCareerLevel(index))
    Log::Info("result: level {} {} time {:.2f} s coins {}", flow::CareerLevelOf(index), complete ? "complete" : "failed",
              seconds, coins);
  else
    Log::Info("result: scene {} {} time {:.2f} s coins {}", index, complete ? "complete" : "failed", seconds, coins);
  flow::ReportRunEnd(complete ? flow::RunOutcome::Complete : flow::RunOutcome::Failed, seconds, coins);
}

// The input's pause, repair and reset buttons come through here too, so the replay check covers
// their ads as well.
void CanvasManager_::ShowInterstitial() {
  if (flow::Replaying()) return;  // a replay is watched, not played: no ads in it
  if (flow::AdService* ads = flow::Access<flow::AdService>::Get()) {
    ads->ShowInterstitial();
    return;
  }
  Log::Info("Adsmanager is Null");
}

void CanvasManager_::SkipPopUp() {
  if (ui::Button* b = skipBtn_Gem.Get()) b->interactable = flow::keys::Gems.Get() > 0;
}

// Looks up only what is still unset, so it is cheap to call before each move and picks up a car
// spawned after InitValues.
bool CanvasManager_::FindLevelAndCar() {
  if (!levelmanager_) levelmanager_ = FindObjectOfType<LevelManager>();
  if (!car_) car_ = GameObject::FindWithTag(flow::tags::kCar);
  return levelmanager_ && car_;
}

int CanvasManager_::RingCount() const {
  const LevelManager* level = levelmanager_.Get();
  // Signed, so that callers can compare it with c and c + 1 directly; without a level it is 0.
  return level ? static_cast<int>(level->ringPosition.size()) : 0;
}

int CanvasManager_::Collected() const {
  const LevelManager* level = levelmanager_.Get();
  return level ? level->collectedRings : 0;
}

// `ring` counts from 0, and an index outside the list does nothing. With 5 rings, ring 4 is the
// last and gets the half turn.
void CanvasManager_::PlaceCarAtRing(int ring, const Quat& rotation) {
  LevelManager* level = levelmanager_.Get();
  GameObject* car = car_.Get();
  if (!level || !car || ring < 0 || ring >= RingCount()) return;
  Quat turned = rotation;
  // The last ring faces back toward the one before it, so the car is turned round.
  if (ring + 1 == RingCount()) turned = AngleAxis(180, VehicleGlobals::worldUpDir) * turned;
  car->transform().SetPositionAndRotation(level->ringPosition[static_cast<size_t>(ring)], turned);
}

void CanvasManager_::skipCheckPoint_Gem() {
  if (!FindLevelAndCar()) return;
  // With 5 rings, c from 1 to 4 goes on: c rings are passed, so index c is the next one.
  const int c = Collected(), L = RingCount();
  if (c < 1 || c >= L) return;  // ring 0 not passed yet, or the level is over
  // The button is not interactable without gems; a call that reaches here anyway must not
  // take the count below zero.
  if (flow::keys::Gems.Get() <= 0) {
    Log::Info("skip: no gems");
    return;
  }
  LevelManager& level = *levelmanager_;
  Quat rotation;
  // The last ring has no ring after it to aim at, so its own object's rotation is used, or no
  // rotation if that object is gone.
  if (c + 1 == L) {
    GameObject* copy = level.ringsobject[static_cast<size_t>(c)].Get();
    rotation = copy ? copy->transform().rotation() : kQuatIdentity;
  } else {
    // The heading runs from the ring before to the ring after: for c = 2 the car stands at ring 2,
    // facing along the line from ring 1 to ring 3. The checks above keep both indices inside the
    // list.
    const Vec3 along = level.ringPosition[static_cast<size_t>(c + 1)] - level.ringPosition[static_cast<size_t>(c - 1)];
    rotation = LookRotation(along, VehicleGlobals::worldUpDir);
  }
  // Comes after all the refusals, so only a skip that goes ahead is reported and paid for.
  flow::ReportPress(flow::RunPress::SkipForGem);
  PlaceCarAtRing(c, rotation);
  flow::keys::Gems.Set(flow::keys::Gems.Get() - 1);
  CashUpdate();
  SkipButtonDisable();
}

void CanvasManager_::SkipBtn() {
  // The reward kind goes in before the video is asked for, so the dispatcher knows it when the
  // reward falls due. The car is not moved here; SkipCheckPoint_Reward does that.
  if (flow::RewardService* rewards = flow::Access<flow::RewardService>::Get())
    rewards->RequestReward(flow::RewardType::SkipCheckpoint);
  flow::AdService* ads = flow::Access<flow::AdService>::Get();
  if (!ads) {
    Log::Info("Adsmanager is Null");
    return;
  }
  ads->ShowRewardedVideo();
}

void CanvasManager_::SkipCheckPoint_Reward() { StartCoroutine(CanSkip()); }

Sequence CanvasManager_::CanSkip() {
  co_await WaitEndOfFrame();
  if (!FindLevelAndCar()) co_return;
  // Checked afresh, because the count may differ from what it was when the video was requested.
  const int c = Collected(), L = RingCount();
  if (c < 1 || c >= L) co_return;
  GameObject* copy = levelmanager_->ringsobject[static_cast<size_t>(c)].Get();
  flow::ReportPress(flow::RunPress::SkipForVideo);
  PlaceCarAtRing(c, copy ? copy->transform().rotation() : kQuatIdentity);
  SkipButtonDisable();
}

void CanvasManager_::SkipButtonDisable() {
  const int c = Collected();
  Log::Info("Collected : {}", c);
  // With 5 rings the button goes once 4 are collected: the skip has just put the car at the last
  // ring, and there is none beyond it to skip to.
  if (RingCount() == c + 1) SetShown(skipbtn, false);
}

void CanvasManager_::RespawnTocheckpoint() {
  // The input owns the counter, so respawns count together with repairs and resets towards the
  // next ad.
  if (flow::DrivingInput* input = mobileInput_.Get(); input && input->CanShowInterstitial()) ShowInterstitial();
  // The result is not needed: without a level the car is still stopped and released, just not
  // moved.
  FindLevelAndCar();
  GameObject* car = car_.Get();
  if (!car) return;
  Rigidbody* body = car->GetComponent<Rigidbody>();
  if (!body) {
    Log::Error("respawn: the car has no rigid body");
    return;
  }
  flow::ReportPress(flow::RunPress::Respawn);
  // Kinematic from here until MoveToCheckpoint ends, so gravity and contacts cannot move the car
  // during the waits.
  body->SetKinematic(true);
  body->SetVelocity(kVecZero);
  body->SetAngularVelocity(kVecZero);
  StartCoroutine(MoveToCheckpoint(car));
}

// Takes a Ref rather than a pointer because the car may be destroyed during either wait; it is
// looked up again after each.
Sequence CanvasManager_::MoveToCheckpoint(Ref<GameObject> car) {
  co_await WaitEndOfFrame();
  const int c = Collected();
  if (GameObject* go = car.Get(); go && c > 0 && levelmanager_) {
    const LevelManager& level = *levelmanager_;
    // For c = 3 the car goes 2 units above ring 2, facing ring 3. Once all rings are passed it
    // keeps its own forward direction, and with none passed it is not moved.
    const Vec3 from = level.ringPosition[static_cast<size_t>(c - 1)];
    Vec3 along = static_cast<size_t>(c) < level.ringPosition.size() ? level.ringPosition[static_cast<size_t>(c)] - from
                                                                     : go->transform().forward();
    go->transform().SetPositionAndRotation(from + Vec3{0, 2, 0}, LookRotation(along, VehicleGlobals::worldUpDir));
  }
  co_await WaitEndOfFrame();
  if (GameObject* go = car.Get())
    if (Rigidbody* body = go->GetComponent<Rigidbody>()) {
      body->SetKinematic(false);
      // A kinematic body that was moved carries the move as its speed; the car starts at rest.
      body->SetVelocity(kVecZero);
      body->SetAngularVelocity(kVecZero);
    }
  // Ends the guard set by CatchFallenCar, so a new fall can be caught.
  catching = false;
}

void CanvasManager_::Update() {
  CatchFallenCar();
}

void CanvasManager_::CatchFallenCar() {
  // `catching` stays set while the coroutine runs; without it, each frame the car is still below
  // the limit would start another move. After the result nothing is caught.
  if (catching || ended) return;
  if (!car_) return;
  GameObject* car = car_.Get();
  if (!car || car->transform().position().y >= fallLimit) return;
  // The car's own tools reset a fallen car, but a level may have switched them off; a car
  // below the map must never be left falling. Career levels put it back at the last ring.
  catching = true;
  // Needs at least one passed ring, since the move goes to ring c - 1; otherwise the car returns
  // to its spawn point.
  if (levelmanager_ && Collected() > 0) {
    if (Rigidbody* body = car->GetComponent<Rigidbody>()) {
      body->SetKinematic(true);
      body->SetVelocity(kVecZero);
      body->SetAngularVelocity(kVecZero);
    }
    Log::Info("the car fell off the course: back to ring {}", Collected() - 1);
    StartCoroutine(MoveToCheckpoint(car));
    return;
  }
  // The car's tools come first because their reset also repairs; the spawner's pose is the
  // fallback when no tools are registered.
  if (flow::CarTools* tools = flow::Access<flow::CarTools>::Get()) {
    tools->Reset(*car);
  } else if (auto* spawner = gameObject().GetComponent<flow::CarSpawner>()) {
    // spawnRot is used as a direction to face, not as angles.
    car->transform().SetPositionAndRotation(spawner->spawnPoint, LookRotation(spawner->spawnRot, VehicleGlobals::worldUpDir));
    if (Rigidbody* body = car->GetComponent<Rigidbody>()) {
      body->SetVelocity(kVecZero);
      body->SetAngularVelocity(kVecZero);
    }
  }
  Log::Info("the car fell off the map: back to its spawn point");
  // This path finishes within the call, so the guard is released here rather than by a coroutine.
  catching = false;
}

void CanvasManager_::Reward2xWatchVideo() {
  if (flow::RewardService* rewards = flow::Access<flow::RewardService>::Get()) rewards->RequestReward(flow::RewardType::Reward2x);
  flow::AdService* ads = flow::Access<flow::AdService>::Get();
  if (!ads) {
    Log::Info("Adsmanager is Null");
    return;
  }
  ads->ShowRewardedVideo();
}

// Carries out the reward asked for by Reward2xWatchVideo, then redraws the counters from the
// stored totals.
void CanvasManager_::Reward2x_Reward() {
  if (WinPopUp* popup = winPopUp.Get()) popup->button2x();
  CashUpdate();
}

void CanvasManager_::StartWelcomelevel() {
  // Does nothing in a scene without a timeLevel.
  if (timeLevel* level = FindObjectOfType<timeLevel>()) level->isLevelStarted(true);
}

void CanvasManager_::InitEasterPopUp() {
  SetShown(EasterGreetingPopUp, true);
  // The game stays frozen until CloseGreeting sets the scale back to 1.
  Time::SetTimeScale(0);
}

void CanvasManager_::CloseGreeting(GameObject* target) {
  if (target) target->SetActive(false);
  // Stored, and the time scale restored, even when `target` is null, so the game cannot stay
  // frozen for want of a popup to hide.
  flow::keys::Easter.Set(1);
  Time::SetTimeScale(1);
}

void CanvasManager_::ShowObject(GameObject* target) {
  if (target) target->SetActive(true);
}

void CanvasManager_::HideObject(GameObject* target) {
  if (target) target->SetActive(false);
}

void CanvasManager_::CallFirebase(const std::string& eventTag, const std::string& eventParameter,
                                  const std::string& parameterValue) {
  if (flow::Replaying()) return;  // a replayed run was already reported when it was played
  // A false return is only logged; the caller carries on as if the event had been sent.
  if (!Analytics::LogEvent(eventTag, eventParameter, parameterValue)) Log::Info("FireBase Not Initialized");
}

void CanvasManager_::LogLevelEvent(const std::string& modeName, const std::string& modeStatus) {
  if (flow::Replaying()) return;
  Analytics::LogAppEvent("GameMode", {{"ModeName", modeName}, {"ModeStatus", modeStatus}});
}
