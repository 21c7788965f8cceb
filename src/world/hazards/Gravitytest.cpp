/*
 * Saves the world's gravity on enabling, overwrites it every frame, and puts the saved value back
 * on disabling.
 */
#include "world/hazards/Gravitytest.h"

#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

using namespace cc;

void Gravitytest::Awake() { car = GameObject::FindWithTag(flow::tags::kCar); }

void Gravitytest::OnEnable() {
  gravityBefore = Physics::gravity();
  holding = true;
}

void Gravitytest::Update() { Physics::SetGravity(check ? Vec3(0, 1, 0) : Vec3(0, -1, 0)); }

void Gravitytest::OnDisable() {
  // The flag is set only by OnEnable, so the restore runs once per enabling.
  if (!holding) return;
  holding = false;
  Physics::SetGravity(gravityBefore);
}
