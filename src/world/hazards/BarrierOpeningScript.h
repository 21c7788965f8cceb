#pragma once
// A swinging barrier: a gate that opens while the player is inside its trigger (the
// approach in front of it) and closes again once the player has gone. The gate's pivot
// turns about the chosen local axes at `rotationSpeed` degrees per second between
// `minAngel` (shut) and `maxAngel` (open); `isReverse` swings it the other way (open below
// shut). Give the pivot a kinematic Rigidbody so that the swinging gate pushes cars.
//
// The pivot's angles are read back each physics step. They come back in 0..360, so each is
// taken as the turn nearest to the middle of the gate's range before it is compared with
// the limits: a gate shut at 0 that closes a hair past it reads 359.9, which is just below
// its shut angle and not far above it, so it rests there instead of swinging on round.
#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "world/hazards/HazardMotion.h"

class BarrierOpeningScript : public cc::Component {
 public:
  /// The object that turns (the gate's hinge).
  cc::Ref<cc::Transform> barrierPivot;
  /// Which local axes turn, in the order x, y, z.
  bool xAxis = false, yAxis = false, zAxis = false;
  /// Degrees per second.
  float rotationSpeed = 0.1f;
  float maxAngel = 90;
  float minAngel = 0;
  /// 1 while the player is inside (opening), −1 after they left (closing), 0 before the
  /// first visit (holding still).
  int direction = 0;
  bool isReverse = false;

  /// The pivot's local angle about one axis as the gate's rule compares it: the reading
  /// (0..360) moved by whole turns to lie within half a turn of the middle of the limits.
  float GateAngle(float reading) const;

  void FixedUpdate() override;
  void OnTriggerEnter(cc::Collider& other) override;
  void OnTriggerExit(cc::Collider& other) override;

 private:
  /// One axis' new angle for this step.
  float Turn(float reading, float step) const;
  world::TriggerVisitors players;
  bool missingPivotLogged = false;
};
