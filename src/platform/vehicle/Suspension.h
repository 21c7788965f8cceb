#pragma once
// One corner of a car: a spring and damper that carries a wheel on a ray cast down the
// suspension object's −y axis. The suspension object sits at the top of the wheel's travel
// (the wheel centre when fully compressed); its Wheel is a child that the suspension moves
// along the travel, turns by the steering and spins. The damage model bends the object
// (the cast follows it, so a bent corner pulls the car), jams it and moves its moving parts.
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace cc {

class Rigidbody;
class Wheel;
class SuspensionPart;
class VehicleController;

class Suspension : public Component {
 public:
  /// The wheel carried; a suspension without a (connected) wheel carries nothing.
  Ref<Wheel> wheel;
  /// Point in the suspension's own space the damage model bends it about, metres.
  Vec3 damagePivot{0, 0, 0};
  /// Damage above which the suspension jams (see `jammed`).
  float jamForce = std::numeric_limits<float>::infinity();
  /// A jammed suspension no longer travels or steers: the wheel stays where it was.
  bool jammed = false;
  /// Visible pieces moved by the suspension (struts, arms, hubs).
  std::vector<Ref<SuspensionPart>> movingParts;
  /// Local rotation when the car was built; repair turns the suspension back to it.
  Quat initialRotation{1, 0, 0, 0};

  /// Travel of the wheel, metres.
  float suspensionDistance = 0.25f;
  /// Spring stiffness, newtons per metre of compression.
  float springForce = 30000;
  /// Damper, newtons per metre per second of compression speed.
  float springDamping = 3000;
  /// Share of the steering angle this corner turns by (1 front, 0 rear, −1 counter-steer).
  float steerFactor = 0;
  /// Share of the drive torque (0 = not driven).
  float driveFactor = 0;
  /// Share of the foot brake and of the handbrake.
  float brakeFactor = 1;
  float handbrakeFactor = 0;
  /// How far the tyre forces act up from the ground towards the centre of mass (0..1):
  /// higher values roll the body less in corners.
  float forceLift = 0.5f;

  // State of the last physics step.
  bool grounded = false;
  /// Metres of travel used (0 = fully extended) and its rate, metres per second.
  float compression = 0;
  float compressionVelocity = 0;
  /// Newtons the spring pushed with.
  float load = 0;
  /// Steering angle of this corner, degrees.
  float steerAngle = 0;
  /// Torques given by the drivetrain for the next step, newton-metres.
  float driveTorque = 0;
  float brakeTorque = 0;
  RaycastHit contact;

  void Awake() override;
  /// One physics step: cast, spring, tyre. Called by the car's controller.
  void Simulate(VehicleController& vehicle, Rigidbody& body, float dt);
  /// Both ends of the ground cast the next Simulate makes (to within rounding: for bounding
  /// the casts); false without a wheel that casts.
  bool GroundRay(Vec3& from, Vec3& to) const;
  /// Casts along `direction` from `origin` past the car's own colliders; the hit distance
  /// is measured from `origin`.
  static bool CastGround(const Vec3& origin, const Vec3& direction, float length,
                         const Rigidbody* own, RaycastHit& hit);

 private:
  void PlaceWheel(Wheel& w, float extension);
  float jammedExtension = -1;
};

}  // namespace cc
