#pragma once
// A light. The brightest enabled directional light is the sun: it lights every lit
// surface and, when its `shadows` are on and the quality level allows, casts shadows from
// a shadow map. Point lights (up to four nearest the camera) add light without shadows.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

enum class LightType { Directional, Point };
enum class LightShadows {
  None,
  /// One shadow-map sample: sharp edges.
  Hard,
  /// Filtered over several samples: soft edges.
  Soft,
};

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  /// Reach of a point light, metres.
  float range = 10;
  LightShadows shadows = LightShadows::None;
  /// How dark shadows are, 0..1.
  float shadowStrength = 1;

  /// The light the sun role falls to this frame (null when there is no directional light).
  static Light* Sun();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cc
