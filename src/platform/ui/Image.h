#pragma once
// A picture or a flat colour rectangle; with the Filled type it is a gauge (fill bars,
// boost meter, loading bar).
#include "platform/ui/Graphic.h"

namespace cc::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial: 0 bottom, 1 right, 2 top, 3 left (Radial90: the corner counter-clockwise of that
  /// edge, 0 bottom-left).
  enum FillOrigin { kOriginBottom = 0, kOriginRight = 1, kOriginTop = 2, kOriginLeft = 3 };

  /// Empty: a rectangle of `color`.
  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;

  /// Shown part of a Filled image, 0..1.
  float fillAmount() const { return fill; }
  void SetFillAmount(float amount);  // clamped to 0..1

 private:
  float fill = 1.0f;
};

}  // namespace cc::ui
