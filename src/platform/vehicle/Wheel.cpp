/*
 * Tracks a tyre's leak, which shrinks the wheel's radius and grip, and moves the wheel between its
 * suspension and a loose physics body. Awake has to come first, because it records the home place
 * that Reattach returns to. Detach and Reattach pass the work to the mount, whose attached flag
 * makes a repeated call do nothing.
 */
#include "platform/vehicle/Wheel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleParts.h"

namespace cc {

void Wheel::Awake() {
  initialTyrePressure = tyrePressure;
  mount.Remember(transform());
}

// At half pressure the factor is 0.91, so a 0.35 m wheel counts as about 0.32 m.
float Wheel::EffectiveRadius() const { return radius * Lerp(0.82f, 1.0f, tyrePressure); }
float Wheel::EffectiveGrip() const { return grip * Lerp(0.55f, 1.0f, tyrePressure); }

// The pop is latched, so lowering the damage later does not stop the leak. At the default rate of
// 0.25 a full tyre is empty after 4 seconds.
void Wheel::UpdatePressure(float dt) {
  if (!popped && damage >= popDamage) {
    popped = true;
    airLeakTime = 0;
  }
  if (popped && airLeakTime >= 0) {
    airLeakTime += dt;
    tyrePressure = std::max(0.0f, tyrePressure - leakRate * dt);
  }
}

namespace vehicle_detail {

void WheelMount::Remember(const Transform& t) {
  homeParent = t.parent();
  homePosition = t.localPosition();
  homeRotation = t.localRotation();
}

// The collider and body are created once and reused, so `mass` counts only on the first call.
Rigidbody& WheelMount::Loosen(Component& part, const Rigidbody* car, float mass, const Vec3& velocity,
                              const std::function<Collider*()>& makeCollider) {
  isAttached = false;
  part.transform().SetParent(nullptr, true);
  if (!looseCollider) {
    looseCollider = makeCollider();
  } else {
    looseCollider->SetEnabled(true);
  }
  if (Collider* c = looseCollider.Get()) IgnoreCar(*c, car);
  Rigidbody* rb = looseBody.Get();
  if (!rb) {
    rb = part.gameObject().AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetMaxLinearVelocity(kLoosePartTopSpeed);
    looseBody = rb;
  } else {
    rb->SetEnabled(true);
  }
  rb->SetVelocity(velocity);
  return *rb;
}

bool WheelMount::PutBack(Transform& t) {
  // Checked before anything is switched off, so a failed call leaves the loose part rolling.
  Transform* home = homeParent.Get();
  if (!home) return false;
  if (Rigidbody* rb = looseBody.Get()) rb->SetEnabled(false);
  if (Collider* c = looseCollider.Get()) c->SetEnabled(false);
  t.SetParent(home, false);
  t.SetLocalPosition(homePosition);
  t.SetLocalRotation(homeRotation);
  isAttached = true;
  return true;
}

}  // namespace vehicle_detail

void Wheel::Detach() {
  if (!mount.attached()) return;
  Transform& t = transform();
  // Must be looked up before Loosen, which cuts the parent link this search climbs.
  Rigidbody* car = vehicle_detail::CarBodyAbove(t);
  // The wheel keeps the car's motion and is flung a little outwards, so that even off a
  // standing car it topples away instead of standing in the wheel arch.
  Vec3 velocity = car ? car->GetPointVelocity(t.position()) : Vec3(0);
  if (car) {
    const Vec3 side = car->transform().InverseTransformPoint(t.position());
    // A wheel at x = −0.8 gets 1.5 m/s to the left and 1 m/s up.
    velocity += car->transform().right() * (Sign(side.x) * 1.5f) + car->transform().up() * 1.0f;
  }
  const Vec3 spin = t.TransformDirection(kVecRight) * angularVelocity;
  grounded = false;
  sliding = false;
  Rigidbody& rb = mount.Loosen(*this, car, mass, velocity, [this]() -> Collider* {
    auto* hull = gameObject().AddComponent<MeshCollider>();
    hull->SetConvex(true);
    hull->SetMesh(vehicle_detail::WheelHull(radius, width));
    return hull;
  });
  rb.SetAngularVelocity(spin);
}

void Wheel::Reattach() {
  if (mount.attached()) return;
  if (!mount.PutBack(transform())) {
    Log::Error("wheel {}: its suspension is gone, it cannot be put back", gameObject().name);
    return;
  }
  angularVelocity = 0;
}

}  // namespace cc
