#pragma once
// A plain chase view for the career levels: it stays behind and above the player's car
// (the object tagged "Car") and looks at it.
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

  void LateUpdate() override;

 private:
  cc::Ref<cc::GameObject> target;
  bool placed = false;
};

}  // namespace content::standin
