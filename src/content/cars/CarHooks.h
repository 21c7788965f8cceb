#pragma once
// The registered build hooks (shared by the car builders of this folder).
#include <vector>

#include "content/cars/VehicleContent.h"

namespace content::detail {
std::vector<CarBuildHook>& CarHooks();
std::vector<PoliceCarBuildHook>& PoliceHooks();
/// Fits the damage model, hit points, the repair tools and the stripper to a player car.
void FitPlayerCarDamage(CarParts& parts);
/// Fits the ram wreck swap to a live police car, and the damage model to its wreck twin.
void FitPoliceCarDamage(PoliceCarParts& parts);
/// Registers the wreck effect "DestoryVehicle".
void RegisterWreckEffect();
}  // namespace content::detail
