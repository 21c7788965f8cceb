#pragma once
// The level HUD's five zone images of the player's car (front, back, right, left, body),
// tinted from white (whole) to red (used up).
#include <array>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

class ShowVehicleHealth : public cc::Component {
 public:
  enum Zone { kFront = 0, kBack = 1, kRight = 2, kLeft = 3, kBody = 4 };
  std::array<cc::Ref<cc::ui::Image>, 5> vehicleParts;

  /// Tints zone `index` by `health` 0 (white) .. 1 (red), clamped; a missing image is skipped.
  void ShowHealth(int index, float health);

  /// The HUD's instance in the loaded scenes, or null. (The level HUD canvas holds it.)
  static ShowVehicleHealth* Current();
};
