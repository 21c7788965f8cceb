/*
 * Sets the starting values of the shared settings; Reset repeats the same three, so a changed
 * default must be edited in both places.
 */
#include "platform/vehicle/VehicleGlobals.h"

#include "platform/physics/Physics.h"

namespace cc {

Vec3 VehicleGlobals::worldUpDir{0, 1, 0};
uint32_t VehicleGlobals::damageMask = Physics::kAllLayers;
uint32_t VehicleGlobals::wheelCastMask = Physics::kDefaultRaycastLayers;

void VehicleGlobals::Reset() {
  worldUpDir = Vec3(0, 1, 0);
  damageMask = Physics::kAllLayers;
  wheelCastMask = Physics::kDefaultRaycastLayers;
}

}  // namespace cc
