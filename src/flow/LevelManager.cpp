/*
 * Runs one career level from building its ring course to the verdict. Awake places the rings and
 * tells the spawner where the car starts; Start sets up the HUD and timer, and the car is looked
 * up once the first frame has ended. From then on collectedRings and leveltime are the shared
 * state that IsTaskComplete weighs by the level's mode. A win goes through LevelComplete, a delay
 * and LevelSelection, which pays the reward; a loss goes through LevelFail, which sets gameover.
 */
#include "flow/LevelManager.h"

#include <algorithm>

#include "flow/CanvasManager_.h"
#include "flow/CarSpawner.h"
#include "flow/RunTapes.h"
#include "flow/Keys.h"
#include "flow/MatrialHandler.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/GameClips.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/store/PlayerPrefs.h"

using namespace cc;

namespace {
// The first progression level of the analytics progression events.
constexpr const char* kGameVersion = CC_GAME_VERSION;  // the project version of the build
}  // namespace

int LevelManager::LevelNumber() {
  Scene* scene = SceneManager::GetActiveScene();
  return scene ? flow::CareerLevelOf(scene->buildIndex()) : 0;
}

void LevelManager::Awake() {
  // The order has to be turned before anything reads the course, since the ring numbers, the
  // facing and the spawn point all follow it.
  if (mirrorpoints) std::reverse(ringPosition.begin(), ringPosition.end());

  AudioSource* source = gameObject().GetComponent<AudioSource>();
  if (!source) source = gameObject().AddComponent<AudioSource>();
  source->loop = true;
  // The ticking is loaded here but stays silent until TimerCheck starts it near the end of the
  // countdown; LevelComplete and LevelFail stop it.
  source->clip = LoadClip(clips::kClockTicking);
  audioSource_ = source;

  gameover = false;
  if (GameObject* canvas = GameObject::FindWithTag(flow::tags::kCanves)) vehicleMenu = canvas->GetComponent<flow::CarSpawner>();
  if (!vehicleMenu) Log::Error("LevelManager: no car spawner on the object tagged \"Canves\"");

  // One empty slot per ring keeps ringsobject and ringPosition on the same index. Slots stay empty
  // when the template cannot be built, so users of the list check each entry.
  ringsobject.assign(ringPosition.size(), nullptr);
  collectedRings = 0;
  BuildCourse();

  // Ring 0 surrounds the new car, which faces ring 1.
  if (flow::CarSpawner* spawner = vehicleMenu.Get(); spawner && !ringPosition.empty()) {
    spawner->spawnPoint = ringPosition[0];
    // The difference is a direction and is not normalised: rings at (0, 0, 10) and (0, 0, 40) give
    // (0, 0, 30). A course of one ring leaves the spawner's own direction in place.
    if (ringPosition.size() > 1) spawner->spawnRot = ringPosition[1] - ringPosition[0];
  }
}

void LevelManager::BuildCourse() {
  const size_t count = ringPosition.size();
  for (size_t i = 0; i < count; ++i) {
    GameObject* copy = Resources::Instantiate(ring);
    if (!copy) return;  // the registry has logged the unknown template
    // The first child holds the ring's trigger, and its name becomes the ring's course index, "0"
    // for the first.
    if (copy->transform().childCount() > 0) copy->transform().GetChild(0)->gameObject().name = std::to_string(i);
    copy->transform().Rotate({-90, 0, -90});
    copy->transform().SetPosition(ringPosition[i]);
    if (ringsPrepared) PrepareForDestruction(*copy);
    ringsobject[i] = copy;
    // Each ring faces the next one horizontally at its own height; the last faces back.
    if (i > 0) {
      // A ring can be turned only once its successor's position is reached, so step i turns ring i
      // - 1. A ring at (0, 2, 0) followed by one at (10, 5, 0) looks at (10, 2, 0) and stays
      // upright.
      if (GameObject* previous = ringsobject[i - 1].Get())
        previous->transform().LookAt({ringPosition[i].x, ringPosition[i - 1].y, ringPosition[i].z});
    }
    if (i + 1 == count && i > 0)
      copy->transform().LookAt({ringPosition[i - 1].x, ringPosition[i].y, ringPosition[i - 1].z});
  }
}

void LevelManager::Start() {
  // Destruction and speed-trap levels bind their HUD groups and prepare their rings before
  // the car can take ring 0 (the first physics step after the spawn).
  if (destructionMode_) {
    addComponent();
    DestrunctionSet();
  }
  if (speedTrapMode_) SpeedTrapSet();

  TimerSet();
  StartCoroutine(initialize_());

  const int n = LevelNumber();
  const std::string level = std::to_string(n);
  // This event does not pass through CallFirebase, so it needs its own check to keep replays out
  // of the statistics.
  if (services::GameAnalytics::IsInitialized() && !flow::Replaying()) Analytics::ProgressionEvent(ProgressionStatus::Start, kGameVersion, level);
  CallFirebase("LevelStarted", "CareerMode", level);
  LogLevelEvent("CareerMode", "LevelStart", n);
}

// Until this has run vehicleParent_ is empty and CarSpeed answers 0.
Sequence LevelManager::initialize_() {
  co_await WaitEndOfFrame();
  // The spawner created the car during the first frame.
  GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
  if (car) vehicleParent_ = car->GetComponent<VehicleController>();
  if (!vehicleParent_) Log::Error("LevelManager: no car with a vehicle controller after the first frame");
}

void LevelManager::Update() { TimerCheck(); }

void LevelManager::TimerCheck() {
  // ToCtrlUpdate latches when the time runs out, so the timeout is judged once and the countdown
  // stops there.
  if (!timeMode || ToCtrlUpdate) return;
  leveltime -= Time::deltaTime();
  if (ui::Text* text = Timertext.Get()) text->text = FormatPadded(leveltime, 2);
  if (leveltime <= 0) {
    ToCtrlUpdate = true;
    IsTaskComplete();
  }
  if (leveltime <= 10) {
    if (ui::Text* text = Timertext.Get()) text->color = Color::Red();
    // The flag starts the looping sound a single time; without it Play would be called again in
    // every frame of the last ten seconds.
    if (initTimeAudio) {
      initTimeAudio = false;
      if (AudioSource* source = audioSource_.Get()) source->Play();
    }
  }
}

// Gives the verdict for the current count and time. Speed-trap and destruction levels are handled
// first because their rules replace the plain one, where passing the whole course wins.
void LevelManager::IsTaskComplete() {
  const bool allPassed = collectedRings == static_cast<int>(ringPosition.size());
  if (speedTrapMode_) {
    // Ring 0 surrounds the car at the spawn and says nothing about its speed, so scoring begins at
    // the second ring.
    if (collectedRings >= 2) SpeedTrapStep();
    return;
  }
  if (destructionMode_) {
    // Ring 0 counts in collectedRings but is no target, so both texts show one less: with
    // destructionAmout 6 the target reads 5.
    if (ui::Text* text = destroyedObj.Get()) text->text = FormatPadded(static_cast<float>(collectedRings - 1), 2);
    if (ui::Text* text = TargetToDestroy.Get()) text->text = FormatPadded(static_cast<float>(destructionAmout - 1), 2);
    DestructionStep();
    return;
  }
  if (timeMode) {
    // The course is checked before the clock, so a full count wins even if leveltime has reached
    // 0.
    if (allPassed) LevelComplete();
    else if (leveltime <= 0) FailOnTimeOut();
  } else if (allPassed) {
    LevelComplete();
  }
}

// The score is a sum of speeds sampled as rings are taken, not an average, and speedtrap_Target
// must be set to match. On a course of five rings the counts 2, 3 and 4 each add a sample and the
// fifth compares the sum with the target.
void LevelManager::SpeedTrapStep() {
  const bool allPassed = collectedRings == static_cast<int>(ringPosition.size());
  if (allPassed) {
    // The last ring only gives the verdict.
    if (leveltime > 0) {
      if (SpeedTrap_Score >= speedtrap_Target) {
        LevelComplete();
      } else {
        DisableTimer();
        LevelFail();
      }
    }
    return;
  }
  if (leveltime > 0) {
    // Velocity is in metres per second, so a car passing at 20 m/s adds about 44.7.
    SpeedTrap_Score += CarSpeed() * cc::kMphPerMetrePerSecond;
    if (ui::Text* text = speedtrap_score.Get()) text->text = FormatWhole(SpeedTrap_Score);
  } else {
    FailOnTimeOut();
  }
}

// leveltime is tested here whether or not timeMode is on, so a destruction level needs a positive
// leveltime even without a visible countdown. The win is tied to the exact count, not to reaching
// or exceeding it.
void LevelManager::DestructionStep() {
  if (collectedRings == destructionAmout) {
    if (leveltime > 0) LevelComplete();
  } else if (leveltime <= 0) {
    FailOnTimeOut();
  }
}

void LevelManager::FailOnTimeOut() {
  Log::Info("Level failed");
  DisableTimer();
  LevelFail();
}

// collectedRings doubles as the index of the ring that is due: after rings 0, 1 and 2 the count is
// 3 and ring 3 is next. Past the last ring there is nothing to mark.
void LevelManager::NextRing() {
  if (collectedRings >= static_cast<int>(ringsobject.size())) return;
  GameObject* next = ringsobject[static_cast<size_t>(collectedRings)].Get();
  if (!next) return;
  if (!destructionMode_) {
    if (auto* look = next->GetComponent<MatrialHandler>()) look->MaterialChanger();
  }
  // The guidance arrow finds its target by this tag.
  next->tag = flow::tags::kPickUp;
}

// The HUD's own tree is searched first, so an object of the same name elsewhere in the scene does
// not win over it.
GameObject* LevelManager::FindHudObject(const std::string& name) const {
  if (flow::CarSpawner* spawner = vehicleMenu.Get())
    if (Transform* found = spawner->transform().FindDeep(name)) return &found->gameObject();
  return GameObject::Find(name);
}

namespace {
// Shows the first three children of a HUD group (icon, value text, target text).
void ShowGroup(GameObject& group) {
  group.SetActive(true);
  for (int i = 0; i < 3 && i < group.transform().childCount(); ++i)
    group.transform().GetChild(i)->gameObject().SetActive(true);
}
// Gives null when the group is too short or the child has no text; the code that writes these
// texts checks for that.
ui::Text* ChildText(GameObject& group, int index) {
  if (index >= group.transform().childCount()) return nullptr;
  return group.transform().GetChild(index)->gameObject().GetComponent<ui::Text>();
}
}  // namespace

void LevelManager::DestrunctionSet() {
  GameObject* group = FindHudObject(flow::names::kDestructionGroup);
  if (!group) {
    Log::Error("LevelManager: the HUD has no \"destruction objects\" group");
    return;
  }
  destructionObj = group;
  ShowGroup(*group);
  destroyedObj = ChildText(*group, 1);
  TargetToDestroy = ChildText(*group, 2);
}

void LevelManager::SpeedTrapSet() {
  GameObject* group = FindHudObject(flow::names::kSpeedTrapGroup);
  if (!group) {
    Log::Error("LevelManager: the HUD has no \"speedTrap objects\" group");
    return;
  }
  speedTrap_Obj = group;
  ShowGroup(*group);
  speedtrap_score = ChildText(*group, 1);
  speedtap_target = ChildText(*group, 2);
  // The target does not change during a level, so it is written once, while SpeedTrapStep
  // refreshes the score.
  if (ui::Text* text = speedtap_target.Get()) text->text = "/ " + FormatFloat(speedtrap_Target);
}

void LevelManager::addComponent() {
  if (!destructionMode_) return;
  // The copies are already on the course when the level starts, so they are prepared along
  // with the template; a copy built later is prepared as it is made.
  ringsPrepared = true;
  for (auto& copy : ringsobject)
    if (GameObject* go = copy.Get()) PrepareForDestruction(*go);
}

void LevelManager::PrepareForDestruction(GameObject& ringCopy) {
  Transform& root = ringCopy.transform();
  if (root.childCount() > 1) root.GetChild(1)->gameObject().SetActive(true);
  if (root.childCount() > 0) {
    GameObject& trigger = root.GetChild(0)->gameObject();
    // The check makes a second call on the same ring harmless: it adds no further body.
    if (!trigger.GetComponent<Rigidbody>()) {
      // The trigger passes through everything, so a falling body would drop out of the
      // world with its target: the body holds still and only carries the trigger.
      auto* body = trigger.AddComponent<Rigidbody>();
      body->SetKinematic(true);
      body->SetUseGravity(false);
    }
  }
}

void LevelManager::TimerSet() {
  GameObject* group = FindHudObject(flow::names::kLevelTimerGroup);
  if (!timeMode) {
    if (group) group->SetActive(false);
    return;
  }
  if (group) group->SetActive(true);
  if (GameObject* text = FindHudObject(flow::names::kTimerText)) Timertext = text->GetComponent<ui::Text>();
  if (ui::Text* text = Timertext.Get()) text->text = FormatPadded(leveltime, 2);
}

void LevelManager::DisableTimer() {
  if (GameObject* group = FindHudObject(flow::names::kLevelTimerGroup)) group->SetActive(false);
}

void LevelManager::LevelComplete() {
  if (AudioSource* source = audioSource_.Get()) source->Stop();
  const int n = LevelNumber();
  const std::string level = std::to_string(n);
  if (services::GameAnalytics::IsInitialized() && !flow::Replaying()) Analytics::ProgressionEvent(ProgressionStatus::Complete, kGameVersion, level);
  CallFirebase("LevelComplete", "CareerMode", level);
  LogLevelEvent("CareerMode", "LevelComplete", n);
  // A lost level stays lost: once LevelFail has set gameover there is no unlock, reward or popup.
  if (gameover) return;

  // Stops the countdown, which could otherwise run out and fail the level during the delay before
  // the popup.
  timeMode = false;
  // Unlocks the next level; replaying an earlier level never lowers the progress.
  if (flow::keys::LevelComplete.Get() <= n + 1) flow::keys::LevelComplete.Set(n + 1);
  if (GameObject* arrow = GameObject::FindWithTag(flow::tags::kArrow)) arrow->SetActive(false);
  StartCoroutine(Delay(5));
}

// Plays the win sound, then lets time_ seconds of frame time pass before the reward and the HUD
// message.
Sequence LevelManager::Delay(float time_) {
  if (flow::CarSpawner* spawner = vehicleMenu.Get())
    if (AudioSource* source = spawner->audio_.Get(); source && spawner->levelComplete)
      source->PlayOneShot(spawner->levelComplete);
  while (time_ > 0) {
    time_ -= Time::deltaTime();
    co_await WaitEndOfFrame();
  }
  LevelSelection();
}

void LevelManager::LevelSelection() {
  // The coins are saved before the message goes out, so a handler that reads the total sees the
  // reward included.
  flow::keys::Coins.Set(flow::keys::Coins.Get() + kLevelReward);
  // LevelComplete has already raised the key, so 2 means that level 1 is the highest one finished.
  if (flow::keys::LevelComplete.Get() == 2) flow::keys::Levels.Set(1);
  if (flow::CarSpawner* spawner = vehicleMenu.Get()) spawner->gameObject().SendMessage(flow::messages::kLevelComplete);
}

void LevelManager::LevelFail() {
  if (AudioSource* source = audioSource_.Get()) source->Stop();
  const int n = LevelNumber();
  const std::string level = std::to_string(n);
  if (services::GameAnalytics::IsInitialized() && !flow::Replaying()) Analytics::ProgressionEvent(ProgressionStatus::Fail, kGameVersion, level);
  CallFirebase("LevelFailed", "CareerMode", level);
  LogLevelEvent("CareerMode", "LevelFail", n);
  if (CanvasManager_* hud = CanvasManager_::instance.Get()) hud->ShowInterstitial();
  if (flow::CarSpawner* spawner = vehicleMenu.Get()) spawner->gameObject().SendMessage(flow::messages::kGameOver);
  if (GameObject* arrow = GameObject::FindWithTag(flow::tags::kArrow)) arrow->SetActive(false);
  // From here on LevelComplete returns before it unlocks or pays anything.
  gameover = true;
}

void LevelManager::CallFirebase(const std::string& eventTag, const std::string& eventParameter,
                                const std::string& parameterValue) {
  if (flow::Replaying()) return;  // a replayed run was already reported when it was played
  if (!Analytics::LogEvent(eventTag, eventParameter, parameterValue)) Log::Info("FireBase Not Initialized");
}

void LevelManager::LogLevelEvent(const std::string& modeName, const std::string& modeStatus, int levelNum) {
  if (flow::Replaying()) return;
  Analytics::LogAppEvent("GameMode", {{"ModeName", modeName}, {"ModeStatus", modeStatus}, {"LevelNumber", levelNum}});
}

float LevelManager::CarSpeed() const {
  const VehicleController* car = vehicleParent_.Get();
  // This is the length of the full velocity, vertical part included.
  return car ? Magnitude(car->velocity) : 0.0f;
}
