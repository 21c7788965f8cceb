#pragma once
// Speed on screen: a white overlay that fades in as the car goes faster and, while the
// player boosts, a radial blur over the picture and a second overlay zooming in (shown
// only from the first boost until it has bled off again).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/render/RadialBlur.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/VehicleController.h"

class MotionBlur_Effect : public cc::Component {
 public:
  /// Entry 0: the speed overlay; entry 1: the boost overlay that is zoomed.
  std::vector<cc::Ref<cc::ui::Image>> images_MBlur;
  /// The scene's radial blur; found by type when empty.
  cc::Ref<cc::RadialBlur> blur_;

  /// Speed at which the speed overlay is fully opaque, miles per hour.
  static constexpr float kOpaqueSpeed = 200;
  /// The blur's strongest setting.
  static constexpr float kMaxBlur = 0.12f;

  /// Alpha of the speed overlay at `carSpeed` miles per hour.
  static float OverlayAlpha(float carSpeed) { return carSpeed / kOpaqueSpeed; }
  /// Blur intensity while boosting at `carSpeed` miles per hour, before the clamp.
  static float BlurFor(float carSpeed) { return carSpeed / 2000; }

  void Awake() override;
  void Update() override;

  float blurIntensity() const { return lastBlur; }
  float boostActiveTime() const { return boostTime; }

 private:
  /// Finds the player's car and its motor once the spawner has made it.
  cc::Sequence FindMotor();

  cc::Ref<cc::VehicleController> car_;
  cc::Ref<cc::Motor> motor_;
  float boostTime = 0;
  float lastBlur = 0;
};
