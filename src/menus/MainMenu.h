#pragma once
// The main menu on the object "Main Menu" (its first child is the root panel): the first-run
// bonus, the currencies, the rate-us prompt, the panels (garage, settings, achievements,
// quit confirmation), the control scheme and the three game modes. The garage
// (CarSelection) lives on the same object.
#include <string>

#include "flow/AccessPoints.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class CarSelection;
class AchievementManager;

class MainMenu : public cc::Component, public flow::GarageRewardService {
 public:
  static constexpr int kFirstRunCoins = 5000;
  /// Menu starts before this one after which the rate prompt may show (the fifth start).
  static constexpr int kRatePromptAfterStarts = 4;

  cc::Ref<cc::GameObject> modePanel, quitPanel;
  cc::Ref<cc::ui::Image> soundButtImage;
  cc::Ref<cc::GameObject> carSelectionMenu;
  cc::Ref<cc::ui::Button> tiltCtrl, buttonCtrl, achievementStatus;
  cc::Ref<cc::GameObject> SettingPanel, ratePlanel;
  cc::Ref<AchievementManager> achiementManager_;
  cc::Ref<cc::AudioSource> _audio;
  cc::Ref<cc::ui::Text> coinsText, gemText;
  cc::Ref<CarSelection> carSelection;
  cc::Ref<cc::ui::CanvasGroup> rateGroup;

  /// The current main menu (every new one takes the role).
  static inline cc::Ref<MainMenu> instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void UpdateCoins();
  void Play();
  void FaceBook();
  void Setting();
  void CloseSettPanel();
  void Back();
  void achievementbtn_();
  void achieveBackbtn_();
  void QuitPanel();
  void QuitpanelOFF();
  void Applicationquit_();
  /// Free roam (true) or stunt mode (false).
  void FreeMode(bool freeRoam);
  void CareerMode();
  void PoliceCarChase();
  void SetControlsMode(const std::string& controls_);
  void ControlsInit();
  void MoreGames();
  void Like();
  void FaceBookShare();
  void PrivacyPolicy();
  void ShowInterstitial();
  void GemReward() override;
  void CoinReward() override;
  void TestCash();

 private:
  void Click();
  void LoadThroughLoadingScreen(int scene);
  static void ShowFirstChild(const char* objectName, bool on);
};
