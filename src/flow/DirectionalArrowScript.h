#pragma once
// The 3D guidance arrow (tag "Arrow"): it floats above the player's car and turns toward the
// ring that is due (the object tagged "PickUp"). Scenes without a course hide it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

class DirectionalArrowScript : public cc::Component {
 public:
  /// The object pointed at now.
  cc::Ref<cc::Transform> Target;
  /// Not used.
  std::vector<cc::Ref<cc::GameObject>> targets;
  /// Turn rate factor: the arrow closes this share of its angle per second (×frame time).
  float damping = 6;
  /// Where the arrow floats relative to the car (tag "Car"), metres in world axes; the
  /// arrow keeps its own place while there is no car.
  cc::Vec3 carOffset{0, 2.5f, 0};

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  cc::Ref<cc::Transform> car;
};
