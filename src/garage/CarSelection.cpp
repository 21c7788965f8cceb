/*
 * Drives the garage: browsing, buying and choosing cars, the camera glide and the rewarded-video
 * offers. Three indices carry the state: count is the browsing position, lastCar the car on
 * display, and selectedCar the last owned car shown. A browsing step changes count and goes
 * through CarStatus, which redraws the widgets, swaps the model and saves the car if it is owned.
 * A purchase takes the price, marks the car as owned, then refreshes through DisableAll and
 * CarPurchased. CamPosition sets a target that Update moves the camera towards frame by frame.
 */
#include "garage/CarSelection.h"

#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "garage/MouseOrbit.h"
#include "garage/UpgradeLoader.h"
#include "garage/UpgradeManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Analytics.h"

namespace {
void Show(cc::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
// Switches the widget's whole object, not just the component; a null widget is ignored.
void Show(const cc::Component* widget, bool on) {
  if (widget) widget->gameObject().SetActive(on);
}
void SetInteractable(cc::ui::Button* button, bool on) {
  if (button) button->interactable = on;
}
}  // namespace

// Returns null for an index outside the list, so callers test the result instead of the range.
const CarSelection::Vehicle* CarSelection::Car(int index) const {
  if (index < 0 || index >= CarCount()) return nullptr;
  return &vehicleModel[static_cast<size_t>(index)];
}

void CarSelection::Click() {
  if (cc::AudioSource* source = _audio.Get()) source->Play();
}

void CarSelection::Start() {
  _audio = gameObject().GetComponent<cc::AudioSource>();
  Show(carselectm.Get(), false);
  lastCar = selectedCar = flow::keys::CarSelected.Get();
  // Starting from 0 makes the saved index work as the first step: with car 3 saved, count becomes
  // 0 + 3.
  count = 0;
  SelectCarButton(flow::keys::CarSelected.Get());
}

// count is not clamped here; CarStatus turns Leftbtn off at the first car and Rightbtn off at the
// last.
void CarSelection::SelectCarButton(int step) {
  Click();
  count += step;
  CarStatus(count);
}

// Hides before showing, so the model stays visible when lastCar and index are the same car.
// Callers update lastCar afterwards.
void CarSelection::ShowModel(int index) {
  if (const Vehicle* last = Car(lastCar)) Show(last->vehicle.Get(), false);
  if (const Vehicle* car = Car(index)) Show(car->vehicle.Get(), true);
}

void CarSelection::CarStatus(int index) {
  const Vehicle* car = Car(index);
  if (!car) {
    cc::Log::Error("The garage has no car {}", index);
    return;
  }
  SetInteractable(Leftbtn.Get(), index != 0);
  SetInteractable(Rightbtn.Get(), index != CarCount() - 1);
  // Any type other than "Coin" is shown with the gem price and icon.
  const bool coins = car->type == "Coin";
  if (pricetext) pricetext->text = std::to_string(coins ? car->vehiclePrice : car->gem);
  if (cash) cash->sprite.name = coins ? coinImage : gemImage;
  if (carName) carName->text = car->title;
  ShowModel(index);
  UpdateVehicleSpecs(index);
  if (UpgradeManager* upgrades = UpgradeManager::instance.Get()) {
    cc::GameObject* model = car->vehicle.Get();
    UpgradeLoader* loader = model ? model->GetComponent<UpgradeLoader>() : nullptr;
    if (loader) upgrades->SetColorUpgrade(loader->upgradeData);
  }
  // A stored 1 means owned. Merely browsing to an owned car selects and saves it; a locked car
  // leaves selectedCar alone, which gives backbtn a car to return to.
  if (flow::keys::Car.Get(index) == 1) {
    Show(priceBG.Get(), false);
    Show(unLockedBG.Get(), true);
    Show(lockScreen.Get(), false);
    Show(selectbutton.Get(), true);
    Show(buy_Btn.Get(), false);
    SetInteractable(upgradeButton.Get(), true);
    selectedCar = index;
    flow::keys::CarSelected.Set(index);
  } else {
    SetInteractable(upgradeButton.Get(), false);
    Show(priceBG.Get(), true);
    Show(unLockedBG.Get(), false);
    Show(lockScreen.Get(), true);
    Show(selectbutton.Get(), false);
    Show(buy_Btn.Get(), true);
  }
  // Set last, because ShowModel above needs the previous car to hide it.
  lastCar = index;
}

// Buys the car on display. With 3000 coins and a price of 5000 the video offer opens and nothing
// is deducted; an exact balance is enough. A type other than "Coin" or "Gem" cannot be bought.
void CarSelection::BuyButtonPressed() {
  const Vehicle* car = Car(lastCar);
  if (!car) return;
  if (car->type == "Coin") {
    if (flow::keys::Coins.Get() < car->vehiclePrice) {
      Show(watchVideoCash.Get(), true);
      return;
    }
    Click();
    flow::keys::Coins.Add(-car->vehiclePrice);
  } else if (car->type == "Gem") {
    if (flow::keys::Gems.Get() < car->gem) {
      Show(watchVideoGem.Get(), true);
      return;
    }
    flow::keys::Gems.Add(-car->gem);
  } else {
    return;
  }
  // Stored before DisableAll, which reads ownership to choose between the select and buy buttons.
  flow::keys::Car.Set(lastCar, 1);
  DisableAll(lastCar);
  CarPurchased();
}

// Redraws the car at count; the argument is not used.
void CarSelection::DisableAll(int) {
  const Vehicle* car = Car(count);
  if (!car) return;
  if (pricetext) pricetext->text = std::to_string(car->vehiclePrice);
  ShowModel(count);
  if (flow::keys::Car.Get(count) == 1) {
    Show(lockScreen.Get(), false);
    Show(selectbutton.Get(), true);
    Show(buy_Btn.Get(), false);
  } else {
    CanPurchase(count);
    Show(selectbutton.Get(), false);
    Show(buy_Btn.Get(), true);
    Show(lockScreen.Get(), true);
  }
  lastCar = count;
}

void CarSelection::CarPurchased() {
  flow::keys::VehiclePurchase.Set(1.0f);
  // Sent after the price has been deducted, so a handler that reads the balance finds the new one.
  gameObject().SendMessage(flow::messages::kUpdateCoins);
  selectedCar = lastCar;
  flow::keys::CarSelected.Set(selectedCar);
  Show(priceBG.Get(), false);
  Show(unLockedBG.Get(), true);
  SetInteractable(upgradeButton.Get(), true);
  if (!cc::Analytics::LogEvent("Cars", "CarUnlock", lastCar)) cc::Log::Info("FireBase Not Initialized");
  LogEvent("Cars", "CarUnlock", lastCar);
}

void CarSelection::CanPurchase(int index) {
  const Vehicle* car = Car(index);
  if (car) SetInteractable(buy_Btn.Get(), flow::keys::Coins.Get() >= car->vehiclePrice);
}

void CarSelection::carslectmenu() {
  Click();
  Show(carselectm.Get(), true);
  // The menu's first child is its root panel; the child count is tested before that child is
  // fetched.
  if (cc::GameObject* menu = mainmenu.Get(); menu && menu->transform().childCount() > 0)
    menu->transform().GetChild(0)->gameObject().SetActive(false);
}

void CarSelection::selectbtn() {
  Click();
  Show(carselectm.Get(), false);
  Show(gameMode.Get(), true);
  // Caps the saved choice: a count above kLastSelectableCar stores that limit instead.
  if (count > kLastSelectableCar) flow::keys::CarSelected.Set(kLastSelectableCar);
}

void CarSelection::backbtn() {
  Click();
  // Leaves a browsed locked car for the last owned one. count goes back too, or the next step
  // would start from the abandoned car.
  count = selectedCar;
  CarStatus(selectedCar);
  Show(carselectm.Get(), false);
  if (cc::GameObject* menu = mainmenu.Get(); menu && menu->transform().childCount() > 0)
    menu->transform().GetChild(0)->gameObject().SetActive(true);
  CamPosition("MainMenu");
}

void CarSelection::UpdateVehicleSpecs(int index) {
  const Vehicle* car = Car(index);
  if (!car) return;
  if (speedBar) speedBar->SetFillAmount(car->vehicleSpeed);
  if (gripBar) gripBar->SetFillAmount(car->vehicleGrip);
  if (weightBar) weightBar->SetFillAmount(car->vehicleWeight);
  if (turboBar) turboBar->SetFillAmount(car->vehicleTurbo);
}

cc::Sequence CarSelection::GarageGlide() {
  co_await cc::WaitForSeconds(kGarageGlideSeconds);
  // The glide has covered most of the way; the orbit takes over from the viewpoint's own
  // angles, so the view does not turn again at the first drag.
  if (cc::GameObject* camera = cam_.Get())
    if (cc::Transform* goal = carSelectionTransform.Get()) camera->transform().SetRotation(goal->rotation());
  if (MouseOrbit* orbit = mouseOrbit_.Get()) {
    orbit->SetEnabled(true);
    orbit->ResetPos();
  }
  // Stops Update from moving the camera, which would otherwise work against the orbit.
  startAnim = false;
}

void CarSelection::CamPosition(const std::string& pos) {
  // Each glide starts slowly from zero; a value left from the previous one would make the camera
  // jump.
  smooth = 0;
  startAnim = true;
  if (pos == "CarSelection") {
    targetTransform = carSelectionTransform;
    StartCoroutine(GarageGlide());
  } else if (pos == "MainMenu") {
    targetTransform = mainMenuTransform;
    Invoke("JustForUpload", kMenuGlideSeconds, [this] { JustForUpload(); });
    if (MouseOrbit* orbit = mouseOrbit_.Get()) orbit->ResetPos();
    cc::Log::Info("Anim");
  }
}

void CarSelection::Update() {
  if (!startAnim) return;
  cc::GameObject* camera = cam_.Get();
  cc::Transform* goal = targetTransform.Get();
  if (!camera || !goal) return;
  // The fraction grows and is applied to the distance still left, so the camera speeds up and then
  // settles. At 60 frames per second it grows by 1/1800 a frame, which covers about 64% of the way
  // after one second and 98% after two.
  smooth += cc::Time::deltaTime() / 30.0f;
  cc::Transform& view = camera->transform();
  view.SetPosition(cc::LerpVec(view.position(), goal->position(), smooth));
  const cc::Vec3 from = view.eulerAngles(), to = goal->eulerAngles();
  view.SetEulerAngles({cc::Lerp(from.x, to.x, smooth), cc::Lerp(from.y, to.y, smooth), cc::Lerp(from.z, to.z, smooth)});
}

void CarSelection::VideoAds_OnClick() {
  // The kind is stored before the video is requested, because the dispatcher pays whichever kind
  // it holds when the reward is earned.
  if (auto* rewards = flow::Access<flow::RewardService>::Get()) rewards->RequestReward(flow::RewardType::GemReward);
  if (auto* ads = flow::Access<flow::AdService>::Get()) ads->ShowRewardedVideo();
  else cc::Log::Info("Adsmanager is Null");
}

void CarSelection::VideoAds_OnClick_Cash() {
  // Same order as for gems: first the kind, then the video.
  if (auto* rewards = flow::Access<flow::RewardService>::Get()) rewards->RequestReward(flow::RewardType::CoinReward);
  if (auto* ads = flow::Access<flow::AdService>::Get()) ads->ShowRewardedVideo();
  else cc::Log::Info("Adsmanager is Null");
}

void CarSelection::VideoAdGem_Reward() {
  // The balance changes before the message goes out, so the display can pick up the new total.
  flow::keys::Gems.Add(kGemVideoReward);
  gameObject().SendMessage(flow::messages::kUpdateCoins);
  if (cc::GameObject* popup = watchVideoGem.Get(); popup && popup->activeSelf()) popup->SetActive(false);
}

void CarSelection::VideoAdCoins_Reward() {
  flow::keys::Coins.Add(kCoinVideoReward);
  gameObject().SendMessage(flow::messages::kUpdateCoins);
  if (cc::GameObject* popup = watchVideoCash.Get(); popup && popup->activeSelf()) popup->SetActive(false);
}

// The upgrade menu and the browsing buttons exclude each other: opening the menu hides both arrows
// and the select button and disables paintButton.
void CarSelection::ToggleUpgradeMenu(bool on) {
  Show(upgradeMenu.Get(), on);
  SetInteractable(paintButton.Get(), !on);
  ToggleCarSelectionUi(!on);
}

void CarSelection::ToggleCarSelectionUi(bool on) {
  Show(Leftbtn.Get(), on);
  Show(Rightbtn.Get(), on);
  Show(selectbutton.Get(), on);
}

void CarSelection::LogEvent(const std::string& modeName, const std::string& modeStatus, int levelNum) {
  cc::Analytics::LogAppEvent("GameMode", {{"ModeName", modeName}, {"ModeStatus", modeStatus}, {"LevelNumber", levelNum}});
}

void CarSelection::CallFirebase(const std::string& eventTag, const std::string& eventParameter,
                                const std::string& parameterValue) {
  // A false result is only logged, so play goes on without analytics.
  if (!cc::Analytics::LogEvent(eventTag, eventParameter, parameterValue)) cc::Log::Info("FireBase Not Initialized");
}
