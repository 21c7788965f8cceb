#pragma once
// The welcome level of the first launch (scene 1): a free drive against a countdown that
// starts when the player dismisses the welcome popup. When the time is up the go-home popup
// offers the way to the main menu.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

class timeLevel : public cc::Component {
 public:
  cc::Ref<cc::ui::Text> timerText;
  /// The countdown group, shown when the level starts.
  cc::Ref<cc::GameObject> timerObject;
  /// Remaining seconds; the scene value is the time limit.
  float levelTime = 60;
  /// The time limit, copied at start.
  float tempLevelTime = 0;
  bool levelStarted = false;
  /// Set when the time has run out.
  bool levelStatus = false;
  /// True until the ticking sound has started.
  bool initTimeAudio = true;
  /// The HUD canvas that carries the spawner.
  cc::Ref<cc::ui::Canvas> canvas_;
  cc::Ref<cc::AudioSource> audioSource_;
  cc::Vec3 playerPosition{0, 0, 0};
  /// Spawn forward direction of the car (a direction).
  cc::Vec3 playerRotation{0, 0, 1};

  void Start() override;
  void Update() override;

  /// Starts (or stops) the countdown; reached from the welcome popup's button.
  void isLevelStarted(bool value);
  void InitTimerAudio();
};
