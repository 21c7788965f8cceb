/*
 * Limits an image's fill amount, with NaN stored as 0.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace cc::ui {

void Image::SetFillAmount(float amount) { fill = std::isnan(amount) ? 0.0f : Clamp01(amount); }

}  // namespace cc::ui
