/*
 * Colours a zone image by linear blending, where `health` counts damage: 0.25 gives (1, 0.75,
 * 0.75), and values outside 0 to 1 are clamped first.
 */
#include "vehicle/ShowVehicleHealth.h"

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

using namespace cc;

void ShowVehicleHealth::ShowHealth(int index, float health) {
  if (index < 0 || index >= static_cast<int>(vehicleParts.size())) return;
  ui::Image* image = vehicleParts[static_cast<size_t>(index)].Get();
  if (!image) return;
  const float t = Clamp01(health);
  image->color = LerpColor(Color(1, 1, 1, 1), Color(1, 0, 0, 1), t);
}

ShowVehicleHealth* ShowVehicleHealth::Current() { return FindObjectOfType<ShowVehicleHealth>(); }
