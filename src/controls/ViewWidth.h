#pragma once
// Keeps a level camera's view wide enough to drive by on a tall (portrait) screen: its
// vertical field of view widens until the view is at least `minimumHorizontal` degrees
// across, up to `maximumVertical`. On a landscape screen the camera keeps `fieldOfView`.
#include "platform/core/Component.h"

class ViewWidth : public cc::Component {
 public:
  /// The camera's own vertical field of view, degrees (what a landscape screen shows).
  float fieldOfView = 60;
  /// Narrowest view across the screen, degrees.
  float minimumHorizontal = 70;
  /// Widest vertical view it opens to, degrees.
  float maximumVertical = 110;

  /// The vertical field of view for a screen of `aspect` (width over height).
  float VerticalFor(float aspect) const;

  void LateUpdate() override;
};
