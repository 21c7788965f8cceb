/*
 * Walks through the front end as a coroutine, chosen in Start by the active scene. Each step taps
 * an object by name, waits in real time for the screen to settle and logs what the saved keys or
 * the garage then say. A failed tap that later steps depend on ends the walk, while one on a side
 * panel such as the settings is logged and passed over. The menu walk ends by choosing the career;
 * the level pick is a separate coroutine for a component started in the level selection scene.
 */
#include "content/menus/MenuTour.h"

#include "content/cars/ExtraCars.h"
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "garage/CarSelection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"

namespace content::menu {

using namespace cc;

namespace {
// Gives false both when there is no event system and when the tap itself is refused; the error
// line names the object in either case.
bool Tap(const char* name) {
  ui::EventSystem* events = ui::EventSystem::Current();
  if (events && events->TapObject(name)) return true;
  Log::Error("tour: could not tap {}", name);
  return false;
}

// Any type other than "Coin" is priced in gems, and PriceText has to make the same choice. A
// balance equal to the price is enough: 500 coins buy a car of 500.
bool Affordable(const CarSelection::Vehicle& car) {
  return car.type == "Coin" ? flow::keys::Coins.Get() >= car.vehiclePrice : flow::keys::Gems.Get() >= car.gem;
}

std::string PriceText(const CarSelection::Vehicle& car) {
  return car.type == "Coin" ? std::to_string(car.vehiclePrice) + " coins" : std::to_string(car.gem) + " gems";
}
}  // namespace

void MenuTour::Start() {
  Scene* scene = SceneManager::GetActiveScene();
  // With no active scene the menu walk is started.
  if (scene && scene->buildIndex() == flow::kLevelSelection) StartCoroutine(PickLevel());
  else StartCoroutine(Tour());
}

Sequence MenuTour::PickLevel() {
  // Real time keeps the tour moving even if the time scale is 0.
  co_await WaitForSecondsRealtime(pause * 2);
  Log::Info("tour: level selection, {} level(s) unlocked", flow::keys::LevelComplete.Get());
  if (Tap("1")) Log::Info("tour: started career level 1");
}

Sequence MenuTour::Tour() {
  co_await WaitForSecondsRealtime(pause * 2);
  Log::Info("tour: main menu, {} coins {} gems", flow::keys::Coins.Get(), flow::keys::Gems.Get());
  if (!Tap("Play Button")) co_return;
  Log::Info("tour: opened the garage");
  co_await WaitForSecondsRealtime(CarSelection::kGarageGlideSeconds + pause);

  // Looked up afresh after each wait, because the garage may be gone by the time the coroutine
  // resumes.
  auto garage = [] { return FindObjectOfType<CarSelection>(); };
  if (!garage()) co_return;
  // Browse a few cars to the right, then come back to the first one to buy.
  const int browse = std::min(4, garage()->CarCount() - 1 - garage()->count);
  // The count is capped by the cars left to the right: with 10 cars and car 7 in view, min(4, 10 -
  // 1 - 7) gives 2 taps, and on the last car there are none.
  for (int i = 0; i < browse; ++i) {
    if (!Tap("Right Arrow")) break;
    co_await WaitForSecondsRealtime(pause);
    CarSelection* g = garage();
    if (!g) co_return;
    const CarSelection::Vehicle& car = g->vehicleModel[static_cast<size_t>(g->count)];
    Log::Info("tour: car {} {} {} {}", g->count, car.title, PriceText(car),
              flow::keys::Car.Get(g->count) == 1 ? "owned" : "locked");
  }
  // Takes the lowest index that is neither owned nor too dear, not the cheapest car; -1 means
  // there is none.
  int buy = -1;
  if (CarSelection* g = garage())
    for (int i = 0; i < g->CarCount(); ++i)
      if (flow::keys::Car.Get(i) != 1 && Affordable(g->vehicleModel[static_cast<size_t>(i)])) {
        buy = i;
        break;
      }
  if (buy >= 0) {
    // Each tap is expected to move the view by one car, so going from car 4 to car 1 takes three
    // left taps. The loop also ends if the garage disappears, which the check after it catches.
    while (garage() && garage()->count != buy) {
      if (!Tap(garage()->count > buy ? "Left Arrow" : "Right Arrow")) co_return;
      co_await WaitForSecondsRealtime(pause);
    }
    CarSelection* g = garage();
    if (!g) co_return;
    const CarSelection::Vehicle& car = g->vehicleModel[static_cast<size_t>(buy)];
    const std::string price = PriceText(car);
    // The purchase is logged only if the car's key reads 1 straight after the tap, so a press that
    // buys nothing leaves no such line.
    if (Tap("Buy Button") && flow::keys::Car.Get(buy) == 1) Log::Info("tour: bought car {} for {}", buy, price);
    co_await WaitForSecondsRealtime(pause);
  } else {
    Log::Info("tour: no car to buy with {} coins and {} gems", flow::keys::Coins.Get(), flow::keys::Gems.Get());
  }
  if (!Tap("Select Button")) co_return;
  Log::Info("tour: selected car {}", flow::keys::CarSelected.Get());
  co_await WaitForSecondsRealtime(pause);
  // Back from the mode selection to the garage and to the menu, for the settings and the
  // achievements.
  if (!Tap("Mode Back")) co_return;
  co_await WaitForSecondsRealtime(pause);
  if (!Tap("Garage Back")) co_return;
  co_await WaitForSecondsRealtime(pause * 2);
  if (Tap("Settings Button")) Log::Info("tour: opened the settings");
  co_await WaitForSecondsRealtime(pause);
  // This is the name BuildSettingPanel gives its Done button, whose handler also brings the menu's
  // root panel back.
  if (Tap("Settings Close")) Log::Info("tour: closed the settings");
  co_await WaitForSecondsRealtime(pause);
  if (Tap("Achievements Button")) Log::Info("tour: opened the achievements");
  co_await WaitForSecondsRealtime(pause);
  if (Tap("Achievements Back")) Log::Info("tour: closed the achievements");
  co_await WaitForSecondsRealtime(pause);
  if (!Tap("Play Button")) co_return;
  // The garage glides in again on this second visit, so the wait is as long as on the first; this
  // time the car is selected without browsing.
  co_await WaitForSecondsRealtime(CarSelection::kGarageGlideSeconds + pause);
  if (!Tap("Select Button")) co_return;
  co_await WaitForSecondsRealtime(pause);
  if (Tap("Career Button")) Log::Info("tour: chose the career");
}

}  // namespace content::menu
