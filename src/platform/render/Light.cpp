/*
 * Lights sit in a shared registry while enabled, and the sun is found by scanning it on each call.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

namespace cc {

void Light::OnEnable() { render_detail::Lights().Add(this); }
void Light::OnDisable() { render_detail::Lights().Remove(this); }

Light* Light::Sun() {
  Light* best = nullptr;
  render_detail::Lights().ForEach([&](Light& l) {
    if (l.type != LightType::Directional || l.IsDestroying() || !l.IsActiveAndEnabled()) return;
    // Strictly brighter, so of equal lights the first met stays.
    if (!best || l.intensity > best->intensity) best = &l;
  });
  return best;
}

}  // namespace cc
