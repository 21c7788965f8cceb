/*
 * Holds the one shared settings object, restores its defaults and fits the fog to a camera.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace cc {

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

Vec2 RenderSettings::FogRange(float farClipPlane) const {
  // With the default settings, a far plane of 100 ends the fog at 97.
  const float end = std::max(0.1f, std::min(fogEndDistance, farClipPlane * 0.97f));
  const float start = std::clamp(fogStartDistance, 0.0f, end * 0.95f);
  return {start, end};
}

void RenderSettings::Reset() { Current() = RenderSettings(); }

}  // namespace cc
