#pragma once
// A plain chase view for the career levels: it stays behind and above the player's car
// (the object tagged "Car") and looks at it. It moves once a frame after the car's drawn
// pose between physics steps is known, and follows that pose.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace content::standin {

class CareerCamera : public cc::Component {
 public:
  /// Metres behind and above the car.
  float distance = 9;
  float height = 3.5f;
  /// How quickly the camera catches up, 1 / seconds.
  float stiffness = 4;

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// One frame of following: `dt` seconds of game time.
  void Follow(float dt);
  cc::Ref<cc::GameObject> target;
  bool placed = false;
};

}  // namespace content::standin
