/*
 * Turns HUD presses and keys into driving values, car actions and pause. The accelerator, brake
 * and boost setters store values for the car's own input component to pick up, while LR_Control
 * and Air_LR_Control reach the vehicle controller at once. Awake applies the stored control
 * scheme, then starts a coroutine that looks for the car at the end of the frame; while the car is
 * unset, calls that need it do nothing. Repair and flip go through the CarTools access point.
 */
#include "controls/MobileInput.h"

#include "controls/BasicCameraInput.h"
#include "controls/MobileInputGet.h"
#include "flow/AccessPoints.h"
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/RunTapes.h"
#include "flow/Tags.h"
#include "flow/UiSound.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"

using namespace cc;

void MobileInput::Awake() {
  // Zero means the first run is still under way (the HUD then takes its welcome layout), so pause,
  // repair and reset ask for no ads.
  canPlayAds = flow::keys::IsFirstRun.Get() != 0;
  SetControl(flow::keys::GameMode.Get());
  ControlsInit();
  StartCoroutine(FindCar());
}

Sequence MobileInput::FindCar() {
  // The wait lets a car spawned during this frame exist before the one search for it.
  co_await WaitEndOfFrame();
  car = GameObject::FindWithTag(flow::tags::kCar);
}

VehicleController* MobileInput::Vehicle() const {
  GameObject* go = car.Get();
  return go ? go->GetComponent<VehicleController>() : nullptr;
}

void MobileInput::Update() {
  // Backspace takes the car back to the last ring as the HUD's respawn button does, while
  // that button is on show: a keyboard player stuck off the course has a way back too.
  if (Input::GetKeyDown(KeyCode::Backspace) && Time::timeScale() != 0.0f)
    if (CanvasManager_* hud = CanvasManager_::instance.Get())
      if (ui::Button* respawn = hud->respawnToCheckPoint_Btn.Get(); respawn && respawn->gameObject().activeInHierarchy())
        respawn->Press();
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // The back key toggles the pause panel and the time scale; it never shows an ad.
  PlayClick();
  if (GameObject* panel = pausePanel.Get()) panel->SetActive(!panel->activeSelf());
  Time::SetTimeScale(Time::timeScale() == 1.0f ? 0.0f : 1.0f);
}

// Out-of-range input is clamped, not refused: 1.7 is stored as 1 and -0.3 as 0.
void MobileInput::SetAccel(float f) { accel = Clamp(f, 0.0f, 1.0f); }
void MobileInput::SetBrake(float f) { brake = Clamp(f, 0.0f, 1.0f); }
void MobileInput::SetEbrake(float f) { ebrake = Clamp(f, 0.0f, 1.0f); }
void MobileInput::SetSteer(float f) { steer = Clamp(f, -1.0f, 1.0f); }
void MobileInput::SetSteerWheel(float f) { steer = Clamp(f, -1.0f, 1.0f); }

void MobileInput::SetBoost(bool b) {
  SetAccel(1);
  boost = b;
  if (!b) SetAccel(0);
}

// Goes round the stored `steer` value and does not clamp v.
void MobileInput::LR_Control(float v) {
  if (VehicleController* vc = Vehicle()) vc->SetSteer(v);
}

void MobileInput::Air_LR_Control(float v) {
  if (VehicleController* vc = Vehicle()) vc->SetRoll(v);
}

void MobileInput::Pause() {
  // Unlike repair and reset, a pause does not consult the interstitial counter.
  if (canPlayAds)
    if (CanvasManager_* hud = CanvasManager_::instance.Get()) hud->ShowInterstitial();
  PlayClick();
  Time::SetTimeScale(0);
  if (GameObject* panel = pausePanel.Get()) panel->SetActive(true);
}

void MobileInput::RepairCar() {
  // The order matters: while canPlayAds is false, CanShowInterstitial is not called, so first-run
  // presses do not reach the shared counter.
  if (canPlayAds && CanShowInterstitial())
    if (CanvasManager_* hud = CanvasManager_::instance.Get()) hud->ShowInterstitial();
  GameObject* go = car.Get();
  if (!go) return;
  // Reported after the null check, so a press without a car leaves no record.
  flow::ReportPress(flow::RunPress::Repair);
  if (flow::CarTools* tools = flow::Access<flow::CarTools>::Get()) tools->Repair(*go);
}

void MobileInput::ResetCarPos() {
  if (canPlayAds && CanShowInterstitial())
    if (CanvasManager_* hud = CanvasManager_::instance.Get()) hud->ShowInterstitial();
  GameObject* go = car.Get();
  if (!go) return;
  flow::ReportPress(flow::RunPress::Flip);
  // Flip only rights the car where it stands; it does not send it to the spawn point.
  if (flow::CarTools* tools = flow::Access<flow::CarTools>::Get()) tools->Flip(*go);
}

void MobileInput::Resetpos() { ResetCarPos(); }

void MobileInput::CamSlider() {
  GameObject* sliderObject = GameObject::Find(flow::names::kCameraSlider);
  ui::Slider* slider = sliderObject ? sliderObject->GetComponent<ui::Slider>() : nullptr;
  GameObject* camera = GameObject::Find(flow::names::kMainCameraObject);
  BasicCameraInput* input = camera ? camera->GetComponent<BasicCameraInput>() : nullptr;
  if (slider && input) input->CameraControl(slider->value());
}

void MobileInput::ShowSteeringButtons(bool shown) {
  if (GameObject* b = leftButton.Get()) b->SetActive(shown);
  if (GameObject* b = rightButton.Get()) b->SetActive(shown);
}

// Sets up the HUD side only; a car created later copies _Accelerometer. A mode that matches
// neither scheme changes no buttons but is still stored.
void MobileInput::SetControl(const std::string& mode) {
  PlayClick();
  if (mode == flow::controlSchemes::kTilt) {
    ShowSteeringButtons(false);
    _Accelerometer = true;
  } else if (mode == flow::controlSchemes::kButton) {
    _Accelerometer = false;
    ShowSteeringButtons(true);
  }
  flow::keys::GameMode.Set(mode);
}

void MobileInput::PausePanelControl(const std::string& mode) {
  PlayClick();
  MobileInputGet* carInput = nullptr;
  if (GameObject* go = car.Get()) carInput = go->GetComponent<MobileInputGet>();
  if (mode == flow::controlSchemes::kTilt) {
    _Accelerometer = true;
    ShowSteeringButtons(false);
    // The car copied the flag when it was created, so a change during the level must be written to
    // it as well.
    if (carInput) carInput->useAccelerometer = true;
  } else if (mode == flow::controlSchemes::kButton) {
    _Accelerometer = false;
    ShowSteeringButtons(true);
    if (carInput) carInput->useAccelerometer = false;
  }
  flow::keys::GameMode.Set(mode);
  // Must follow the Set above, because the tints are read back from the stored key.
  ControlsInit();
}

void MobileInput::ControlsInit() {
  // Any stored value other than tilt highlights the button scheme.
  const bool tilt = flow::keys::GameMode.Get() == flow::controlSchemes::kTilt;
  auto tint = [](const Ref<ui::Button>& button, float alpha) {
    if (ui::Button* b = button.Get())
      if (auto* image = b->gameObject().GetComponent<ui::Image>()) image->color = Color(1, 1, 1, alpha);
  };
  tint(tiltCtrl, tilt ? 1.0f : 0.6f);
  tint(buttonCtrl, tilt ? 0.6f : 1.0f);
}
