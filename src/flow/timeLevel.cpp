/*
 * Runs the timed welcome drive in stages. Start fills the HUD and freezes time, isLevelStarted
 * releases it, and Update counts down, turns the text red with a ticking sound for the last 10
 * seconds, and opens the go-home popup at zero. The flags levelStarted, levelStatus and
 * initTimeAudio hold back each stage or keep it from repeating.
 */
#include "flow/timeLevel.h"

#include "flow/CanvasManager_.h"
#include "flow/CarSpawner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/GameClips.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace cc;

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void timeLevel::Start() {
  AudioSource* source = gameObject().GetComponent<AudioSource>();
  if (!source) source = gameObject().AddComponent<AudioSource>();
  source->loop = true;
  source->clip = LoadClip(clips::kClockTicking);
  audioSource_ = source;

  CanvasManager_* hud = CanvasManager_::instance.Get();
  if (hud) Show(hud->welcomePopUp, true);
  if (ui::Text* text = timerText.Get()) text->text = FormatPadded(levelTime, 2);
  // Copied before Update lowers levelTime; it is the clamp's upper bound and the time logged at
  // the end.
  tempLevelTime = levelTime;
  if (ui::Canvas* canvas = canvas_.Get()) {
    if (auto* spawner = canvas->gameObject().GetComponent<flow::CarSpawner>()) {
      spawner->spawnPoint = playerPosition;
      spawner->spawnRot = playerRotation;
    }
  }
  // The world waits behind the welcome popup.
  Time::SetTimeScale(0);
}

void timeLevel::isLevelStarted(bool value) {
  levelStarted = value;
  if (CanvasManager_* hud = CanvasManager_::instance.Get()) Show(hud->welcomePopUp, false);
  Show(timerObject, true);
  Time::SetTimeScale(1);
}

void timeLevel::Update() {
  if (!levelStarted) return;
  // The clamp stops the display at zero when the last frame is longer than the time left.
  levelTime = Clamp(levelTime - Time::deltaTime(), 0.0f, tempLevelTime);
  if (ui::Text* text = timerText.Get()) text->text = FormatPadded(levelTime, 2);
  // Past the end the text is still refreshed, but the popup is not opened again.
  if (levelStatus) return;
  if (levelTime <= 0) {
    levelStatus = true;
    if (CanvasManager_* hud = CanvasManager_::instance.Get()) Show(hud->goToHomePopUp, true);
    if (AudioSource* source = audioSource_.Get()) source->Stop();
    Log::Info("result: welcome level complete time {:.2f} s", tempLevelTime);
  }
  if (levelTime <= 10) {
    if (ui::Text* text = timerText.Get()) text->color = Color::Red();
    InitTimerAudio();
  }
}

void timeLevel::InitTimerAudio() {
  // Update calls this on each of the last frames; the flag lets the looping clip start once
  // instead of restarting every frame.
  if (!initTimeAudio) return;
  initTimeAudio = false;
  if (AudioSource* source = audioSource_.Get()) source->Play();
}
