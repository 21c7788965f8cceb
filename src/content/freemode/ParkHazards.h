#pragma once
// The moving stunt hazards of the free-mode park: one field of every kind, laid out on flat
// ground from `origin` (the park keeps x in [origin.x, origin.x + 200], z in
// [origin.z - 100, origin.z + 100] free for it).
#include "platform/math/Math.h"

namespace content::freemode {

void PlaceParkHazards(const cc::Vec3& origin);

}  // namespace content::freemode
