/*
 * Takes cars round a loop of linked waypoints in two ways. TestTrackDriver works out steering,
 * throttle and brake in each physics step and passes them through Drive to the controller found in
 * Awake. AddLoopFollower instead builds a car steered by FollowAI, and LoopLaps watches that
 * driver's target. Both count a lap when the target returns to the first waypoint, which happens
 * on reaching the one before it.
 */
#include "content/cars/TestTrackDriver.h"

#include <cmath>
#include <string>

#include "chase/FollowAI.h"
#include "content/cars/CarTable.h"
#include "content/cars/ExtraCars.h"
#include "controls/MobileInputGet.h"
#include "flow/Tags.h"
#include "platform/core/Resources.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleGlobals.h"
#include "vehicle/VehicleHealth.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleKeyboardInput.h"
#include "platform/vehicle/Waypoint.h"

namespace content {

using namespace cc;

void TestTrackDriver::Awake() {
  vehicle = gameObject().GetComponent<VehicleController>();
  carController = gameObject().GetComponent<CarController>();
}

void TestTrackDriver::Start() {
  // The scripted driver has the wheel: the keyboard stays out of it.
  if (auto* keys = gameObject().GetComponent<VehicleKeyboardInput>()) keys->SetEnabled(false);
  // The lap marker is whatever target holds now, so target has to be assigned before Start runs.
  first = target;
  lapStart = Time::time();
}

// Brake comes in as 0 to 1 and is negated for Move. A car with both controllers is driven through
// the VehicleController alone.
void TestTrackDriver::Drive(float steer, float accel, float brake) {
  if (VehicleController* vc = vehicle.Get()) {
    vc->SetSteer(steer);
    vc->SetAccel(accel);
    vc->SetBrake(brake);
    vc->SetEbrake(0);
  } else if (CarController* police = carController.Get()) {
    police->Move(steer, accel, -brake, 0);
  }
}

void TestTrackDriver::FixedUpdate() {
  Waypoint* wp = target.Get();
  auto* rb = gameObject().GetComponent<Rigidbody>();
  if (!wp || !rb) return;
  const float dt = Time::fixedDeltaTime();
  const Transform& t = transform();
  const Vec3 position = t.position();

  // A waypoint without a nextPoint is never passed: the car keeps heading for it.
  if (Distance(position, wp->transform().position()) < wp->radius && wp->nextPoint) {
    ++waypointsPassed;
    if (logLaps && waypointsPassed % 4 == 0)
      Log::Info("test track: {} passed {} at {:.0f} m/s", gameObject().name, wp->gameObject().name,
                Magnitude(rb->velocity()));
    target = wp->nextPoint;
    wp = target.Get();
    if (wp == first.Get()) {
      ++laps;
      if (logLaps)
        Log::Info("test track: {} finished lap {} in {:.1f} s", gameObject().name, laps, Time::time() - lapStart);
      lapStart = Time::time();
    }
  }

  // In the car's frame z is ahead and x to the right, so a bearing to the right is positive: local
  // (5, 0, 5) gives 45 degrees.
  const Vec3 local = t.InverseTransformPoint(wp->transform().position());
  const float bearing = std::atan2(local.x, local.z) * kRad2Deg;
  const float speed = Dot(rb->velocity(), t.forward());

  // Stuck against something: back out with the wheels turned the other way.
  if (reverseTime > 0) {
    reverseTime -= dt;
    Drive(-Sign(bearing), 0, 1);
    return;
  }
  // Only an unbroken 2.5 s below 1 m/s counts as stuck. Reversing starts in the next step, and its
  // early return keeps stuckTime at 0 meanwhile.
  stuckTime = std::fabs(speed) < 1 ? stuckTime + dt : 0;
  if (stuckTime > 2.5f) {
    stuckTime = 0;
    reverseTime = 1.5f;
  }

  const float steer = Clamp(bearing / fullLockAngle, -1.0f, 1.0f);
  // With cruiseSpeed 22, waypoint speed 1 and a bearing of 35 degrees the factor is 0.725, so
  // about 16 m/s is wanted.
  const float wanted = cruiseSpeed * wp->speed * Lerp(1.0f, 0.45f, std::fabs(bearing) / 70.0f);
  float accel = 0, brake = 0;
  // Throttle starts at 0.2 and is full from about 2.3 m/s short; the brake is full from about 6.7
  // m/s over.
  if (speed < wanted) accel = Clamp01((wanted - speed) * 0.35f + 0.2f);
  else brake = Clamp01((speed - wanted) * 0.15f);
  Drive(steer, accel, brake);
}

void LoopLaps::Start() { lapStart = Time::time(); }

void LoopLaps::Update() {
  auto* driver = gameObject().GetComponent<FollowAI>();
  Waypoint* start = first.Get();
  if (!driver || !start) return;
  Transform* now = driver->target.Get();
  if (now == heading.Get()) return;
  // Read before heading is overwritten: the first target seen is where the driver sets out for,
  // not a waypoint reached.
  const bool wasSet = static_cast<bool>(heading);
  heading = now;
  if (!wasSet) return;
  ++waypointsPassed;
  if (now == &start->transform()) {
    ++laps;
    Log::Info("test track: {} finished lap {} on the chase AI driver in {:.1f} s", gameObject().name, laps,
              Time::time() - lapStart);
    lapStart = Time::time();
  }
}

GameObject* AddLoopFollower(const std::vector<Waypoint*>& loop) {
  if (loop.empty()) return nullptr;
  Waypoint* first = loop.front();
  Waypoint* before = loop.back();
  const Vec3 from = before->transform().position();
  const Vec3 heading = first->transform().position() - from;
  // The second car of the garage, so it looks unlike the player's usual first car.
  const CarSpec& model = GarageCars()[kGarageCarCount > 1 ? 1 : 0];
  GameObject* car = Resources::Instantiate(std::string(flow::names::kPlayerCarsFolder) + model.name,
                                           from + Vec3(0, 0.6f, 0), LookRotation(heading, VehicleGlobals::worldUpDir));
  if (!car) return nullptr;
  car->name = kLoopFollowerName;
  // Player cars are built with the tag "Car"; without it, a search by that tag does not take this
  // one for the player's.
  car->tag = flow::tags::kUntagged;
  // Nobody's keys or touch buttons drive it.
  if (auto* keys = car->GetComponent<VehicleKeyboardInput>()) keys->SetEnabled(false);
  for (MobileInputGet* input : car->GetComponentsInChildren<MobileInputGet>(true)) Destroy(input);
  if (auto* health = car->GetComponent<VehicleHealth>()) health->isAI = true;
  // The reverse attempts back out on the brake once the car stands.
  if (auto* controller = car->GetComponent<VehicleController>()) controller->brakeIsReverse = true;
  if (auto* gears = car->GetComponentInChildren<Transmission>()) gears->automatic = true;
  auto* driver = car->AddComponent<FollowAI>();
  driver->speed = 0.8f;
  driver->Follow(&first->transform());
  // The same waypoint is FollowAI's opening target, so LoopLaps notes it without counting a lap.
  car->AddComponent<LoopLaps>()->first = first;
  Log::Info("test track: {} follows the loop of {} waypoints on the chase AI driver", model.title, loop.size());
  return car;
}

}  // namespace content
