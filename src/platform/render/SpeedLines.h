#pragma once
// Streaks racing out from the centre of the view: the feeling of speed laid over the
// picture after everything else (and after the radial blur). It applies to the camera on
// the same object, or to the main camera when its object has none. Intensity 0 draws
// nothing and costs nothing.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class SpeedLines : public Component {
 public:
  /// 0 (off) .. 1 (full): how many streaks show and how bright they are. Values outside
  /// are clamped when drawn.
  float intensity = 0;
  /// Where the streaks run from, viewport coordinates (0..1 from the bottom-left).
  Vec2 center{0.5f, 0.5f};
  /// Colour of the streaks; alpha scales them.
  Color color{1, 1, 1, 0.55f};
  /// Streaks stay out of this share of the way from the centre to the corners, so the
  /// car in the middle stays clear.
  float clearRadius = 0.35f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cc
