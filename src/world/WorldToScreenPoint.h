#pragma once
// Pins a HUD image to where this object appears on screen.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

class WorldToScreenPoint : public cc::Component {
 public:
  cc::Ref<cc::ui::Image> image;
  /// The camera the image follows; the main camera when empty.
  cc::Ref<cc::Camera> camera_;

  /// After the cameras have moved this frame, so the pin does not trail a turning view.
  void LateUpdate() override;

  /// Screen position of this object, pixels from the bottom-left; z metres in front.
  const cc::Vec3& screenPos() const { return screen; }

 private:
  cc::Vec3 screen{0, 0, 0};
};
