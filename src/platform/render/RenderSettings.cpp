/*
 * Holds the single settings object; Reset overwrites it in place, so references stay valid.
 */
#include "platform/render/RenderSettings.h"

namespace cc {

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Reset() { Current() = RenderSettings(); }

}  // namespace cc
