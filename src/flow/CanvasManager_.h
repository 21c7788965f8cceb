#pragma once
// The controller of the level HUD canvas (tag "Canves") in every level scene: it lays the
// HUD out for the mode being played, shows the currencies, opens the complete and lose
// popups when the level controller says so, moves the car back to the last ring (respawn)
// or on to the next one (skip, for a gem or a rewarded video), and relays interstitials and
// the doubled level reward to the ad layer. Other components reach the HUD through
// `instance`.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class LevelManager;
class WinPopUp;

namespace flow {
class DrivingInput;
}

class CanvasManager_ : public cc::Component {
 public:
  cc::Ref<cc::ui::Button> skipbtn, skipBtn_Gem, respawnToCheckPoint_Btn, resetPos_Btn, pauseButton, repairCar;
  cc::Ref<cc::GameObject> losePopup, completePopup, HUD_;
  cc::Ref<cc::GameObject> policeCarChase, carChaseWavePopUp, levelEndPopUp, destroyedAIBG;
  cc::Ref<cc::ui::Text> destroyedAIcount, waveCount, currentWaveTarget, showTotalDestroyedCars, playerReward;
  cc::Ref<cc::GameObject> EasterGreetingPopUp, easterEggStatus, vehiclehealthHUD;
  cc::Ref<cc::GameObject> welcomePopUp, goToHomePopUp;
  cc::Ref<WinPopUp> winPopUp;
  cc::Ref<cc::GameObject> car_;
  cc::Ref<LevelManager> levelmanager_;
  cc::Ref<flow::DrivingInput> mobileInput_;
  cc::Ref<cc::ui::Text> gemText, coinText, easterEggText, timerText;
  cc::Ref<cc::GameObject> stuntScore, cashObject, levelTimer;

  /// The single HUD controller: the first one created while no live one exists.
  static inline cc::Ref<CanvasManager_> instance;

  /// Height below which a car is brought back even when its own tools are switched off,
  /// metres (the car tools' fall limit).
  float fallLimit = -10;

  void Awake() override;
  void Start() override;
  void Update() override;

  void HudInit(const std::string& gameMode);
  void CashUpdate();
  void GameOver();
  void LevelComplete();
  void ShowInterstitial();
  void SkipPopUp();
  void skipCheckPoint_Gem();
  void SkipBtn();
  void SkipCheckPoint_Reward();
  cc::Sequence CanSkip();
  void RespawnTocheckpoint();
  cc::Sequence MoveToCheckpoint(cc::Ref<cc::GameObject> car);
  void SkipButtonDisable();
  void Reward2xWatchVideo();
  void Reward2x_Reward();
  void StartWelcomelevel();
  void InitEasterPopUp();
  void CloseGreeting(cc::GameObject* target);
  void ShowObject(cc::GameObject* target);
  void HideObject(cc::GameObject* target);
  void CallFirebase(const std::string& eventTag, const std::string& eventParameter, const std::string& parameterValue);
  void LogLevelEvent(const std::string& modeName, const std::string& modeStatus);

  /// The mode HudInit was given ("" until it ran).
  const std::string& hudMode() const { return mode; }
  /// True once the complete or lose popup has been opened.
  bool levelEnded() const { return ended; }

 private:
  cc::Sequence InitValues();
  bool FindLevelAndCar();
  /// Number of ring positions, passed rings.
  int RingCount() const;
  int Collected() const;
  /// Puts the car at ring position `ring` with `rotation`, turned round when it is the last.
  void PlaceCarAtRing(int ring, const cc::Quat& rotation);
  /// Brings back a car that fell below `fallLimit` (see Update).
  void CatchFallenCar();
  /// Writes the run's "result:" line once.
  void Report(bool complete);
  void Open(cc::GameObject* popup);

  std::string mode;
  bool ended = false;
  bool reported = false;
  bool catching = false;
  double startTime = 0;
  int startCoins = 0;
};
