#pragma once
// The chase's special cameras beside the follow camera: the slow-motion wreck shot, a
// hurdle's one-time fixed view, and a camera that glides round in front of the car.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"

namespace cc {
class VehicleController;
}

/// Hovers 5 m above and 5 m along world +z from `followTarget`, looking at `lookTarget`.
/// While it exists the game runs at 0.35 speed (and the sound with it).
class StuntCamera : public cc::Component {
 public:
  static constexpr float kSlowMotion = 0.35f;
  cc::Vec3 lookTarget{0, 0, 0};
  cc::Ref<cc::GameObject> followTarget;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  /// One frame of the shot: look at the wreck, then take up the place over the car.
  void Follow();
};

/// A trigger at a hurdle: the first time the player's car enters it the "HurdleCamera"
/// view is placed at `hurdleCameraTransform` for 3 s.
class HurdleCamera : public cc::Component {
 public:
  static constexpr float kViewSeconds = 3;
  cc::Ref<cc::GameObject> hurdleCamera;
  cc::Ref<cc::Transform> hurdleCameraTransform;

  void OnTriggerEnter(cc::Collider& other) override;
  bool isTriggered() const { return triggered; }

 private:
  bool triggered = false;
};

/// Once it has found the player's car, glides to 10 m in front of it and looks back at it.
class CinematicCamera : public cc::Component {
 public:
  cc::Ref<cc::GameObject> pivot;

  void Awake() override;
  void LateUpdate() override;
  cc::Sequence FindCar();

 private:
  cc::Vec3 targetPosition{0, 0, 0};
  cc::Ref<cc::VehicleController> car_;
  bool carFound = false;
};
