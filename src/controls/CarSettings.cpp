#include "controls/CarSettings.h"

#include "controls/MobileInputGet.h"
#include "flow/AccessPoints.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/vehicle/DrivingAssist.h"
#include "platform/vehicle/VehicleKeyboardInput.h"

using namespace cc;

namespace {
// The phone build swaps the keyboard input for the touch input; the desktop keeps both, so
// the keyboard and a controller drive beside the on-screen buttons.
constexpr bool kTouchOnlyPlatform =
#if defined(__ANDROID__)
    true;
#else
    false;
#endif
}  // namespace

void CarSettings::Awake() {
  Invoke("Car_Settings", 0.5f, [this] { Car_Settings(); });
}

void CarSettings::Car_Settings() {
  car_ = GameObject::FindWithTag(flow::tags::kCar);
  GameObject* car = car_.Get();
  if (car) {
    if (kTouchOnlyPlatform) {
      if (auto* touch = car->GetComponent<MobileInputGet>()) touch->SetEnabled(true);
      if (auto* keys = car->GetComponent<VehicleKeyboardInput>()) keys->SetEnabled(false);
    }
    if (auto* assist = car->GetComponentInChildren<DrivingAssist>(true)) assist->SetEnabled(true);
    if (flow::CarTools* tools = flow::Access<flow::CarTools>::Get()) tools->SetChecksEnabled(*car, false);
  }
  if (flow::keys::IsStuntMode.Get() == 0) {
    if (ui::Text* text = stuntText.Get()) text->SetEnabled(false);
    if (ui::Text* text = scoreText.Get()) text->SetEnabled(false);
  }
}
