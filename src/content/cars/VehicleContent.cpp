/*
 * Holds the build hooks for player cars and police cars in two separate lists, and registers the
 * builders of both kinds under their prefab names. Function-local statics create each list on
 * first use, so hooks can be added at any point of startup.
 */
#include "content/cars/VehicleContent.h"

#include <string>

#include "content/cars/CarHooks.h"
#include "content/cars/ExtraCars.h"
#include "flow/Tags.h"
#include "platform/audio/GameClips.h"
#include "platform/core/Resources.h"

namespace content {

namespace detail {
std::vector<CarBuildHook>& CarHooks() {
  static std::vector<CarBuildHook> hooks;
  return hooks;
}
std::vector<PoliceCarBuildHook>& PoliceHooks() {
  static std::vector<PoliceCarBuildHook> hooks;
  return hooks;
}
}  // namespace detail

// Nothing filters duplicates: a hook added twice is stored twice.
void AddCarBuildHook(CarBuildHook hook) { detail::CarHooks().push_back(std::move(hook)); }
void AddPoliceCarBuildHook(PoliceCarBuildHook hook) { detail::PoliceHooks().push_back(std::move(hook)); }
void ClearVehicleBuildHooks() {
  detail::CarHooks().clear();
  detail::PoliceHooks().clear();
}

void RegisterVehicleContent() {
  cc::clips::RegisterGameClips();
  RegisterCarFittings();
  detail::RegisterWreckEffect();
  for (const CarSpec& entry : GarageCars()) {
    CarPaint(entry);
    // The builder keeps this pointer, so the table's entries must not move or die while the
    // prefabs are in use.
    const CarSpec* car = &entry;
    cc::Resources::RegisterPrefab(std::string(flow::names::kPlayerCarsFolder) + entry.name,
                                  [car]() { return BuildPlayerCar(*car); });
  }
  cc::Resources::RegisterPrefab(kPoliceCarPrefab, []() { return BuildPoliceCar(false); });
  cc::Resources::RegisterPrefab(kPoliceCarWreckPrefab, []() { return BuildPoliceCar(true); });
}

}  // namespace content
