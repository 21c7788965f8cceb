/*
 * Keeps the blur in the renderer's list only while it is enabled.
 */
#include "platform/render/RadialBlur.h"

#include "platform/render/RenderRegistry.h"

namespace cc {

void RadialBlur::OnEnable() { render_detail::RadialBlurs().Add(this); }
void RadialBlur::OnDisable() { render_detail::RadialBlurs().Remove(this); }

}  // namespace cc
