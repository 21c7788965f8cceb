#pragma once
// A full-screen radial blur: the picture smears outwards from `center`, stronger towards
// the edges. It applies to the camera on the same object, or to the main camera when its
// object has none. Intensity 0 is off; the game drives it up to 0.12 while boosting.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class RadialBlur : public Component {
 public:
  /// Length of the smear as a fraction of the distance to the centre; 0..0.12 is the
  /// game's range, values are clamped to 0..0.5 when drawn.
  float intensity = 0;
  /// Centre of the blur in viewport coordinates (0..1 from the bottom-left).
  Vec2 center{0.5f, 0.5f};

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cc
