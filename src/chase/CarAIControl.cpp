/*
 * Turns a target into steering and throttle every physics step. FixedUpdate picks a wanted speed,
 * shifts the aim point sideways, and converts both into input for the car controller. Touching
 * another police car only stores a swerve and a slowdown, which the following steps apply until
 * their time runs out. The drivers share one list, joined in Awake and left on destruction.
 */
#include "chase/CarAIControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

using namespace cc;

namespace {
std::vector<CarAIControl*>& Drivers() {
  static std::vector<CarAIControl*> drivers;
  return drivers;
}
}  // namespace

const std::vector<CarAIControl*>& CarAIControl::All() { return Drivers(); }

void CarAIControl::OnDestroy() { std::erase(Drivers(), this); }
// Erasing an entry that is already gone does nothing, so leaving the list in both OnDestroy and
// the destructor is harmless, and no dangling pointer stays in it.
CarAIControl::~CarAIControl() { std::erase(Drivers(), this); }

void CarAIControl::Awake() {
  Drivers().push_back(this);
  // A different starting point in the noise keeps the cars from wandering in step.
  m_RandomPerlin = Random::Value() * 100;
  m_CarController = gameObject().GetComponent<CarController>();
  m_Rigidbody = gameObject().GetComponent<Rigidbody>();
}

void CarAIControl::SetTarget(Transform* target) {
  m_Target = target;
  m_Driving = true;
  foundPlayer_ = true;
}

// Caution slides the result from top speed down to 5% of it. With the defaults, top speed 100,
// distance 50 and no spin, caution is 0.5 and the result 52.5. A spin of 1 rad/s counts as 30 of
// 50 degrees, raising caution to 0.6 and lowering the result to 43.
float CarAIControl::WantedSpeed(float topSpeed, float distance, float spin, float corner) const {
  const float spinAngle = spin * m_CautiousAngularVelocityFactor;
  float caution = 0;
  switch (m_BrakeCondition) {
    case BrakeCondition::NeverBrake:
      return topSpeed;
    case BrakeCondition::TargetDirectionDifference:
      caution = InverseLerp(0, m_CautiousMaxAngle, std::max(spinAngle, corner));
      break;
    case BrakeCondition::TargetDistance: {
      // The bounds are reversed on purpose: 0 at the maximum distance, rising to 1 at the target.
      const float near = InverseLerp(m_CautiousMaxDistance, 0, distance);
      caution = std::max(InverseLerp(0, m_CautiousMaxAngle, spinAngle), near);
      break;
    }
  }
  return Lerp(topSpeed, topSpeed * m_CautiousSpeedFactor, caution);
}

float CarAIControl::SteerFor(float bearingDegrees) const {
  // At the default sensitivity, 10 degrees gives half steering and 20 degrees or more gives full.
  return Clamp(bearingDegrees * m_SteerSensitivity, -1.0f, 1.0f);
}

float CarAIControl::AccelFor(float wanted, float speed) const {
  // Braking is far sharper than accelerating: by default 1 unit too fast brakes fully, while full
  // throttle needs a shortfall of 25.
  const float sensitivity = wanted < speed ? m_BrakeSensitivity : m_AccelSensitivity;
  return Clamp((wanted - speed) * sensitivity, -1.0f, 1.0f);
}

void CarAIControl::FixedUpdate() {
  // The driver's own clock, in physics steps since it was made: its wander and its
  // swerves repeat in every run whatever the game did before the car came.
  m_Clock += Time::fixedDeltaTime();
  if (!foundPlayer_) return;
  CarController* car = m_CarController.Get();
  if (!car) return;
  Transform* target = m_Target.Get();
  // A driver that has had a target but lost it, or was told to stop, is actively held back here
  // instead of being left without input.
  if (!target || !m_Driving) {
    car->Move(0, 0, -1, 1);
    return;
  }
  Rigidbody* body = m_Rigidbody.Get();
  const Vec3 velocity = body ? body->velocity() : Vec3(0);
  const float top = car->MaxSpeed();
  Vec3 fwd = transform().forward();
  // Above a tenth of top speed the direction of travel replaces the nose direction, so a sliding
  // car is judged by where it is really going.
  if (Magnitude(velocity) > top * 0.1f) fwd = velocity;

  const float spin = body ? Magnitude(body->angularVelocity()) : 0;
  const float corner = AngleBetween(target->forward(), fwd);
  float wanted = WantedSpeed(top, Distance(target->position(), transform().position()), spin, corner);

  const float now = m_Clock;
  Vec3 aim = target->position();
  if (now < m_AvoidOtherCarTime) {
    wanted *= m_AvoidOtherCarSlowdown;
    aim += target->right() * m_AvoidPathOffset;
  } else {
    // Noise from 0 to 1 becomes -1 to 1, moving the aim up to 3 units to either side of the target
    // by default.
    aim += target->right() * ((2 * PerlinNoise(now * m_LateralWanderSpeed, m_RandomPerlin) - 1) * m_LateralWanderDistance);
  }

  const float speed = car->CurrentSpeed();
  float accel = AccelFor(wanted, speed);
  // By default this scales the input to between 0.9 and 1 of its value, braking included.
  accel *= (1 - m_AccelWanderAmount) + PerlinNoise(now * m_AccelWanderSpeed, m_RandomPerlin) * m_AccelWanderAmount;

  const Vec3 local = transform().InverseTransformPoint(aim);
  const float bearing = std::atan2(local.x, local.z) * 180 / kPi;
  const float steer = SteerFor(bearing) * Sign(speed);
  car->Move(steer, accel, accel, 0);

  // The distance is measured to the shifted aim point, not the target itself. Once stopped, the
  // car stays so until SetTarget or isDriving(true).
  if (m_StopWhenTargetReached && Magnitude(local) < m_ReachTargetThreshold) m_Driving = false;
}

void CarAIControl::OnCollisionStay(const Collision& collision) {
  const GameObject* other = collision.gameObject.Get();
  // Is it another police car? The list of drivers is a dozen entries; the other car's
  // components are several dozen type checks, on every touching step of a pile-up.
  const std::vector<CarAIControl*>& drivers = All();
  if (!other || std::none_of(drivers.begin(), drivers.end(), [other](const CarAIControl* d) { return &d->gameObject() == other; }))
    return;
  // Each touching step renews this, so the swerve ends one second after the last contact.
  m_AvoidOtherCarTime = m_Clock + 1;
  const Vec3 local = transform().InverseTransformPoint(other->transform().position());
  const float otherAngle = std::atan2(local.x, local.z) * 180 / kPi;
  // Only the car behind slows down, which lets the two separate. Another car 30 degrees to the
  // right gives a factor of 0.5 and, by default, an offset of -3, which FixedUpdate applies along
  // the target's right axis.
  m_AvoidOtherCarSlowdown = std::fabs(otherAngle) < 90 ? 0.5f : 1.0f;
  m_AvoidPathOffset = m_LateralWanderDistance * -Sign(otherAngle);
}
