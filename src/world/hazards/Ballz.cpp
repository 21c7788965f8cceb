/*
 * Caches the object's Rigidbody and pushes it along its current up axis, so a tilted ball is
 * pushed partly sideways.
 */
#include "world/hazards/Ballz.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

using namespace cc;

void Ballz::Awake() { rb = gameObject().GetComponent<Rigidbody>(); }

void Ballz::FixedUpdate() {
  if (Rigidbody* body = rb.Get()) body->AddForce(transform().up() * thrust);
}
