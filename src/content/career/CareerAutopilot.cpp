#include "content/career/CareerAutopilot.h"

#include <algorithm>
#include <cmath>

#include "flow/RunTapes.h"
#include "flow/AccessPoints.h"
#include "flow/LevelManager.h"
#include "flow/Tags.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace content::career {

using namespace cc;

namespace {

Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

// Metres from a lining-up point at which it counts as passed.
constexpr float kViaRadius = 6;
// Below this speed with the throttle open, the car counts as stuck, m/s.
constexpr float kStuckSpeed = 1.0f;
constexpr float kStuckSeconds = 1.5f;
constexpr float kReverseSeconds = 2.0f;
// A car whose up points less than this along the world's up lies on its side or roof; at
// rest there for kRolledSeconds the autopilot presses the HUD's reset (flip) button.
constexpr float kRolledUp = 0.4f;
constexpr float kRolledSeconds = 1.5f;
// A target further round than this (degrees) and nearer than this (metres) cannot be driven
// at directly.
constexpr float kCircleHeading = 70;
constexpr float kCircleDistance = 9;

}  // namespace

void CareerAutopilot::SetCourse(const LevelData& data) {
  destruction = data.destruction;
  rings = data.rings;
  // Room for the longest plan (two rings and the points leading to them), made once.
  size_t mostVia = 0;
  for (const RingData& r : data.rings) mostVia = std::max(mostVia, r.via.size());
  goals.reserve(2 * mostVia + 2);
  if (!data.mirror) return;
  // Run backwards: ring k is authored ring L-1-k, and the points that lead to it are the ones
  // authored between it and the ring after it, in reverse.
  const size_t count = data.rings.size();
  for (size_t k = 0; k < count; ++k) {
    rings[k] = data.rings[count - 1 - k];
    rings[k].via.clear();
    if (k > 0) {
      const std::vector<Vec3>& between = data.rings[count - k].via;
      rings[k].via.assign(between.rbegin(), between.rend());
    }
  }
}

bool CareerAutopilot::FindCar() {
  if (!car)
    if (GameObject* go = GameObject::FindWithTag(flow::tags::kCar)) car = go->GetComponent<VehicleController>();
  if (!level)
    if (GameObject* go = GameObject::FindWithTag(flow::tags::kLevelManager)) level = go->GetComponent<LevelManager>();
  return car && level;
}

int CareerAutopilot::DueRing(LevelManager& lm, const Vec3& carPosition) {
  const int count = static_cast<int>(lm.ringsobject.size());
  if (lm.gameover || lm.collectedRings >= count) return -1;
  if (!destruction) return lm.collectedRings;
  if (lm.collectedRings >= lm.destructionAmout) return -1;
  // Keep the chosen target until it is taken, so the car does not dither between two.
  auto alive = [&](int i) {
    GameObject* ring = lm.ringsobject[static_cast<size_t>(i)].Get();
    return ring && ring->activeInHierarchy();
  };
  if (destructionTarget > 0 && destructionTarget < count && alive(destructionTarget)) return destructionTarget;
  destructionTarget = -1;
  float best = 1e30f;
  const Vec3 heading = Flat(car->forwardDir);
  for (int i = 1; i < count; ++i) {
    if (!alive(i)) continue;
    const Vec3 to = Flat(lm.ringPosition[static_cast<size_t>(i)] - carPosition);
    // A target behind the car costs the turn to reach it.
    const float cost = Magnitude(to) + 0.25f * AngleBetween(heading, to);
    if (cost < best) best = cost, destructionTarget = i;
  }
  return destructionTarget;
}

void CareerAutopilot::PlanGoals(int ring, const Vec3& carPosition) {
  if (ring != viaRing) {
    viaRing = ring;
    viaIndex = 0;
  }
  const RingData* due = ring < static_cast<int>(rings.size()) ? &rings[static_cast<size_t>(ring)] : nullptr;
  LevelManager* lm = level.Get();
  const Vec3 ringAt = lm->ringPosition[static_cast<size_t>(ring)];
  // Lining-up points count as passed once the car is near them or beyond them.
  if (due && !destruction) {
    while (viaIndex < due->via.size()) {
      const Vec3 via = due->via[viaIndex];
      const Vec3 next = viaIndex + 1 < due->via.size() ? due->via[viaIndex + 1] : ringAt;
      const bool near = Magnitude(Flat(carPosition - via)) < kViaRadius;
      const bool beyond = Dot(Flat(carPosition - via), Flat(next - via)) > 0;
      if (!near && !beyond) break;
      ++viaIndex;
    }
  }

  goals.clear();
  auto addRing = [&](int r, size_t firstVia) {
    const RingData* data = r < static_cast<int>(rings.size()) ? &rings[static_cast<size_t>(r)] : nullptr;
    const float set = data ? data->speed : 0.0f;
    if (data && !destruction)
      for (size_t v = firstVia; v < data->via.size(); ++v) goals.push_back({data->via[v], set});
    goals.push_back({lm->ringPosition[static_cast<size_t>(r)], set});
  };
  addRing(ring, viaIndex);
  if (!destruction && ring + 1 < static_cast<int>(lm->ringPosition.size())) addRing(ring + 1, 0);

  // Pass speeds: a ring's set speed, else what the turn toward the following point allows.
  for (size_t i = 0; i < goals.size(); ++i) {
    if (goals[i].passSpeed > 0) continue;
    if (i + 1 >= goals.size()) {
      goals[i].passSpeed = cruiseSpeed;
      continue;
    }
    // Arriving along a chord, the car's heading at the point lies halfway between the two
    // chords, so the arc to the next point leaves at half the angle between them.
    const Vec3 from = i == 0 ? carPosition : goals[i - 1].position;
    const Vec3 in = Normalized(Flat(goals[i].position - from));
    const Vec3 out = Normalized(Flat(goals[i + 1].position - goals[i].position));
    goals[i].passSpeed = CornerSpeed(in + out, goals[i + 1].position - goals[i].position);
  }
}

float CareerAutopilot::CornerSpeed(const Vec3& heading, const Vec3& chord) const {
  // The arc that leaves along `heading` and ends at the chord's end has radius
  // chord / (2 sin a), a the angle between heading and chord; the grip sets the speed on it.
  const Vec3 h = Flat(heading), c = Flat(chord);
  if (SqrMagnitude(h) < 1e-4f || SqrMagnitude(c) < 1e-4f) return cruiseSpeed;
  const float a = AngleBetween(h, c) * kDeg2Rad;
  if (a < 0.05f) return cruiseSpeed;
  const float radius = Magnitude(c) / (2 * std::sin(std::min(a, kPi * 0.5f)));
  return Clamp(std::sqrt(cornering * radius), turnSpeed, cruiseSpeed);
}

float CareerAutopilot::AllowedSpeed(const Vec3& carPosition) const {
  float allowed = goals.empty() ? cruiseSpeed : CornerSpeed(car->forwardDir, goals.front().position - carPosition);
  float along = 0;
  Vec3 from = carPosition;
  for (const Goal& g : goals) {
    along += Distance(from, g.position);
    from = g.position;
    allowed = std::min(allowed, std::sqrt(g.passSpeed * g.passSpeed + 2 * braking * along));
  }
  return allowed;
}

void CareerAutopilot::Steer(VehicleController& vc, const Vec3& at) {
  const Vec3 local = vc.transform().InverseTransformPoint(at);
  const float angle = std::atan2(local.x, local.z) * kRad2Deg;
  const float lock = Lerp(vc.maxSteerAngle, vc.highSpeedSteerAngle, vc.velMag / std::max(vc.steerLimitSpeed, 0.1f));
  float steer = angle / std::max(lock, 1.0f);
  // Damp the yaw rate so the car settles on its line instead of weaving.
  if (Rigidbody* body = vc.rb()) steer -= 0.12f * body->angularVelocity().y;
  vc.SetSteer(Clamp(steer, -1.0f, 1.0f));
}

void CareerAutopilot::WatchProgress(const LevelManager& lm, float dt) {
  if (lm.collectedRings != lastCollected) {
    lastCollected = lm.collectedRings;
    sinceProgress = 0;
    return;
  }
  sinceProgress += dt;
  if (sinceProgress > giveUpAfter && !gaveUp) {
    // A run that can never end would hang a scripted session; end it as a failure.
    gaveUp = true;
    Log::Error("autoplay: no ring taken for {:.0f} s (rings {} of {}), giving up", giveUpAfter, lm.collectedRings,
               lm.ringsobject.size());
    Application::Quit(1);
  }
}

bool CareerAutopilot::RecoverFromRollover(VehicleController& vc, float dt) {
  const bool rolled = Dot(vc.transform().up(), kVecUp) < kRolledUp && vc.velMag < kStuckSpeed;
  rolledTime = rolled ? rolledTime + dt : 0.0f;
  if (rolledTime < kRolledSeconds) return rolled;
  rolledTime = 0;
  flow::CarTools* tools = flow::Access<flow::CarTools>::Get();
  if (!tools) return false;
  Log::Info("autoplay: the car lies on its {}, flipping it back onto its wheels",
            Dot(vc.transform().up(), kVecUp) < -0.3f ? "roof" : "side");
  flow::ReportPress(flow::RunPress::Flip);  // as the HUD's reset button would
  tools->Flip(vc.gameObject());
  ++flips;
  return true;
}

void CareerAutopilot::FixedUpdate() {
  if (!FindCar()) return;
  VehicleController& vc = *car;
  LevelManager& lm = *level;
  const float dt = Time::fixedDeltaTime();
  const Vec3 position = vc.transform().position();

  const int ring = DueRing(lm, position);
  if (ring < 0) {
    // The level is over: come to a stop.
    vc.SetAccel(0);
    vc.SetBrake(vc.localVelocity.z > 0.5f ? 1.0f : 0.0f);
    vc.SetSteer(0);
    return;
  }
  WatchProgress(lm, dt);
  if (RecoverFromRollover(vc, dt)) return;
  PlanGoals(ring, position);
  target = goals.front().position;

  // Stuck against something: back out with the wheels turned the other way, then go again.
  if (reverseTime > 0) {
    reverseTime -= dt;
    vc.SetAccel(0);
    vc.SetBrake(1);
    vc.SetSteer(reverseSteer);
    return;
  }
  if (vc.accelInput() > 0.3f && vc.velMag < kStuckSpeed && vc.groundedWheels > 0) {
    stuckTime += dt;
    if (stuckTime > kStuckSeconds) {
      stuckTime = 0;
      reverseTime = kReverseSeconds;
      reverseSteer = vc.steerInput() > 0 ? -1.0f : 1.0f;
      return;
    }
  } else {
    stuckTime = 0;
  }

  if (vc.groundedWheels == 0) {
    // In the air the wheels do nothing: hold the line and wait for the landing.
    vc.SetSteer(0);
    vc.SetBrake(0);
    return;
  }

  const Vec3 local = vc.transform().InverseTransformPoint(target);
  const float heading = std::fabs(std::atan2(local.x, local.z) * kRad2Deg);
  // A target close beside or behind the car lies inside its turning circle: driving at it
  // only circles round it. Back up with the wheels turned away from it, which swings the
  // nose round to face it.
  if (heading > kCircleHeading && Magnitude(Flat(local)) < kCircleDistance && vc.velMag < turnSpeed) {
    reverseTime = kReverseSeconds;
    reverseSteer = local.x > 0 ? -1.0f : 1.0f;
    return;
  }

  Steer(vc, target);
  float wanted = AllowedSpeed(position);
  if (heading > 50) wanted = std::min(wanted, turnSpeed);  // turning round: slow and tight

  const float speed = vc.localVelocity.z;
  if (speed < wanted - 0.5f) {
    vc.SetAccel(Clamp((wanted - speed) * 0.35f, 0.25f, 1.0f));
    vc.SetBrake(0);
  } else if (speed > wanted + 1.5f) {
    vc.SetAccel(0);
    vc.SetBrake(Clamp((speed - wanted) * 0.25f, 0.1f, 1.0f));
  } else {
    vc.SetAccel(0.3f);
    vc.SetBrake(0);
  }
}

}  // namespace content::career
