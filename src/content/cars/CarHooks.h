#pragma once
// The registered build hooks (shared by the car builders of this folder).
#include <vector>

#include "content/cars/VehicleContent.h"

namespace content::detail {
std::vector<CarBuildHook>& CarHooks();
std::vector<PoliceCarBuildHook>& PoliceHooks();
}  // namespace content::detail
