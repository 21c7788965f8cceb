#pragma once
// The gravity switch: while it runs it holds the world's gravity at 1 m/s² up (`check`) or
// down, a moon-like float. Gravity is the whole world's, so the switch gives back the
// gravity it found when it is switched off or removed; the next level never inherits it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class Gravitytest : public cc::Component {
 public:
  /// Up when true, down when false.
  bool check = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  cc::Ref<cc::GameObject> car;
  cc::Vec3 gravityBefore{0, -9.81f, 0};
  bool holding = false;
};
