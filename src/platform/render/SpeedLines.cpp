/*
 * Keeps a component in the shared speed-lines list from enable until disable, by pointer.
 */
#include "platform/render/SpeedLines.h"

#include "platform/render/RenderRegistry.h"

namespace cc {

void SpeedLines::OnEnable() { render_detail::SpeedLinesList().Add(this); }
void SpeedLines::OnDisable() { render_detail::SpeedLinesList().Remove(this); }

}  // namespace cc
