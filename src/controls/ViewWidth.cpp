/*
 * Converts a minimum horizontal angle into the camera's vertical one, anew each frame so a changed
 * aspect is followed.
 */
#include "controls/ViewWidth.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"

float ViewWidth::VerticalFor(float aspect) const {
  if (!(aspect > 0)) return fieldOfView;
  const float across = 2 * std::atan(std::tan(fieldOfView * 0.5f * cc::kDeg2Rad) * aspect) * cc::kRad2Deg;
  if (across >= minimumHorizontal) return fieldOfView;
  // With the defaults and aspect 0.5, 60° gives about 32° across; 70° across needs about 109°,
  // just under the cap.
  const float needed = 2 * std::atan(std::tan(minimumHorizontal * 0.5f * cc::kDeg2Rad) / aspect) * cc::kRad2Deg;
  return std::fmax(fieldOfView, std::fmin(needed, maximumVertical));
}

void ViewWidth::LateUpdate() {
  if (auto* camera = gameObject().GetComponent<cc::Camera>()) camera->fieldOfView = VerticalFor(camera->aspect());
}
