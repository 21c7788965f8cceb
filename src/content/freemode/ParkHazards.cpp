#include "content/freemode/ParkHazards.h"

namespace content::freemode {

void PlaceParkHazards(const cc::Vec3& /*origin*/) {}

}  // namespace content::freemode
