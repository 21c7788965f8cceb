#include "platform/render/DrawDistance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cc {

float NearestDistance(const Bounds& box, const Vec3& eye) { return std::sqrt(box.SqrDistance(eye)); }

bool WorthDrawing(const Bounds& box, const DrawDistanceView& view) {
  const float nearest = NearestDistance(box, view.eye);
  if (view.fogEnd > 0 && nearest >= view.fogEnd) return false;
  if (view.pixelsPerMetre > 0 && nearest > 0) {
    // The bounding sphere's diameter seen from its nearest point: never smaller than what
    // any part of the box shows, so nothing visible is cut.
    const float across = 2 * Magnitude(box.extents);
    if (across * view.pixelsPerMetre / nearest < view.minPixels) return false;
  }
  return true;
}

bool InDrawBand(float distance, float drawFrom, float drawTo) {
  if (distance < drawFrom) return false;
  return drawTo <= 0 || distance < drawTo;
}

int ChooseDetail(float distance, std::span<const float> switchDistances, int previous, float hysteresis) {
  const int levels = static_cast<int>(switchDistances.size());
  int level = 0;
  while (level < levels && distance >= switchDistances[static_cast<size_t>(level)]) ++level;
  if (previous < 0 || previous > levels || previous == level) return level;
  hysteresis = std::max(hysteresis, 0.0f);
  // Keep the last level while the distance stays within the band round its edges.
  const float lower = previous > 0 ? switchDistances[static_cast<size_t>(previous - 1)] - hysteresis : -1.0f;
  const float upper = previous < levels ? switchDistances[static_cast<size_t>(previous)] + hysteresis : std::numeric_limits<float>::infinity();
  if (distance >= lower && distance < upper) return previous;
  return level;
}

}  // namespace cc
