#pragma once
// The garage on the main menu's stage: one car model shown at a time, stepped through with
// two arrows, with its price, four rating bars, buying with coins or gems, the not-enough
// popups with their video offers, and the camera glide between the menu's and the garage's
// viewpoints. Showing an owned car selects it: that car is what every level spawns.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class MouseOrbit;

class CarSelection : public cc::Component {
 public:
  /// One car of the garage, in garage order.
  struct Vehicle {
    cc::Ref<cc::GameObject> vehicle;  ///< the display model on the stage
    int vehiclePrice = 0;             ///< coins, when `type` is "Coin"
    float vehicleSpeed = 0, vehicleWeight = 0, vehicleGrip = 0, vehicleTurbo = 0;  ///< bar fills 0..1
    int gem = 0;                      ///< gems, when `type` is "Gem"
    std::string type = "Coin";        ///< "Coin" or "Gem"
    std::string title;                ///< the name shown under the car
  };

  /// Seconds of the two camera glides.
  static constexpr float kGarageGlideSeconds = 1.5f;
  static constexpr float kMenuGlideSeconds = 3.5f;
  static constexpr int kGemVideoReward = 1;
  static constexpr int kCoinVideoReward = 5000;
  /// Highest index "CarSelected" may hold when a car is confirmed.
  static constexpr int kLastSelectableCar = 15;

  cc::Ref<cc::ui::Image> lockScreen;
  cc::Ref<cc::ui::Image> speedBar, gripBar, weightBar, turboBar;
  cc::Ref<cc::ui::Image> cash;
  cc::Ref<cc::ui::Text> pricetext;
  /// Our addition: the shown car's name.
  cc::Ref<cc::ui::Text> carName;
  cc::Ref<cc::ui::Button> Leftbtn, Rightbtn, selectbutton, buy_Btn, upgradeButton, paintButton;
  std::string coinImage = "", gemImage = "";
  int count = 0;
  int lastCar = 0;
  int selectedCar = 0;
  cc::Ref<cc::AudioSource> _audio;
  cc::Ref<cc::GameObject> gameMode;
  cc::Ref<MouseOrbit> mouseOrbit_;
  cc::Ref<cc::GameObject> upgradeMenu, mainmenu, carselectm, priceBG, cam_;
  cc::Ref<cc::GameObject> watchVideoCash, watchVideoGem;
  cc::Ref<cc::GameObject> unLockedBG, bottemBar, CustomizeBar;
  bool startAnim = false;
  cc::Ref<cc::Transform> carSelectionTransform, mainMenuTransform, targetTransform;
  std::vector<Vehicle> vehicleModel;
  float smooth = 0;

  void Start() override;
  void Update() override;

  int CarCount() const { return static_cast<int>(vehicleModel.size()); }

  void SelectCarButton(int step);
  void CarStatus(int index);
  void BuyButtonPressed();
  void CarPurchased();
  void DisableAll(int);
  void CanPurchase(int index);
  void carslectmenu();
  void selectbtn();
  void backbtn();
  void UpdateVehicleSpecs(int index);
  void Activate(cc::GameObject* target) { if (target) target->SetActive(true); }
  void Deactivate(cc::GameObject* target) { if (target) target->SetActive(false); }
  void CamPosition(const std::string& pos);
  void JustForUpload() { startAnim = false; }
  void VideoAds_OnClick();
  void VideoAds_OnClick_Cash();
  void VideoAdGem_Reward();
  void VideoAdCoins_Reward();
  void ToggleUpgradeMenu(bool on);
  void ToggleCarSelectionUi(bool on);
  void LogEvent(const std::string& modeName, const std::string& modeStatus, int levelNum);
  void CallFirebase(const std::string& eventTag, const std::string& eventParameter, const std::string& parameterValue);

 private:
  void Click();
  cc::Sequence GarageGlide();
  const Vehicle* Car(int index) const;
  void ShowModel(int index);
};
