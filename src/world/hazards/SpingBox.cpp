/*
 * Pushes the car's root body when its first piece enters, and uses the visitor list to ignore the
 * rest until the car has left.
 */
#include "world/hazards/SpingBox.h"

#include "flow/Tags.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace cc;

void SpingBox::OnTriggerEnter(Collider& other) {
  if (!world::RootTagged(other, flow::tags::kCar)) return;
  if (!cars.Enter(other)) return;
  if (auto* body = world::RootOf(other).GetComponent<Rigidbody>()) body->AddForce(-transform().forward() * thrust);
}

void SpingBox::OnTriggerExit(Collider& other) {
  // Exits must be recorded, or a returning car would still count as inside and get no push.
  if (world::RootTagged(other, flow::tags::kCar)) cars.Exit(other);
}
