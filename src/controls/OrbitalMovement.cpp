/*
 * Adds a sine-driven step to the local scale after the frame's updates, equally on all three axes.
 */
#include "controls/OrbitalMovement.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void OrbitalMovement::LateUpdate() {
  const float change = delta * std::sin(static_cast<float>(cc::Time::time()) * speed);
  transform().SetLocalScale(transform().localScale() + cc::Vec3{change, change, change});
}
