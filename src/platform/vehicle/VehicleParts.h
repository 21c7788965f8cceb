#pragma once
// Small helpers shared by the parts that come off a car.
#include <memory>

#include "platform/physics/MeshCollider.h"

namespace cc {

class Collider;
class Rigidbody;
class Transform;

namespace vehicle_detail {
/// Fastest a part that came off may fly, metres per second: above the top speed of the
/// fastest car (85 m/s), so a piece torn off at full speed keeps its speed, and far below
/// what a piece squeezed out from between a car and the road can be thrown at by the solver.
inline constexpr float kLoosePartTopSpeed = 95.0f;
/// A cylinder hull along the x axis (a wheel's axle), for the collider of a loose wheel.
std::shared_ptr<const CollisionMesh> WheelHull(float radius, float width);
/// The car body a part is mounted on: the nearest rigid body above `t`.
Rigidbody* CarBodyAbove(const Transform& t);
/// Keeps a part that came off from colliding with the car it came off: it starts inside
/// the car's hull and would otherwise be squeezed out explosively or stay wedged.
void IgnoreCar(Collider& part, const Rigidbody* car);
}  // namespace vehicle_detail

}  // namespace cc
