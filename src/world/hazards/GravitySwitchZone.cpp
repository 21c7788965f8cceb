/*
 * Turns trigger visits into enabling and disabling the Gravitytest beside it, which changes and
 * restores gravity itself.
 */
#include "world/hazards/GravitySwitchZone.h"

#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "world/hazards/Gravitytest.h"

using namespace cc;

void GravitySwitchZone::Awake() {
  gravity = gameObject().GetComponent<Gravitytest>();
  if (!gravity) Log::Error("GravitySwitchZone on '{}' has no Gravitytest to switch", gameObject().name);
  Switch(false);
}

void GravitySwitchZone::Switch(bool on) {
  // Acts only on a change, so further car pieces coming in do not switch the component again.
  if (Gravitytest* g = gravity.Get(); g && g->Enabled() != on) g->SetEnabled(on);
}

void GravitySwitchZone::FixedUpdate() {
  // A car destroyed inside sends no exit, so the visitor list is polled while the switch is on.
  if (gravity && gravity->Enabled() && cars.Empty()) Switch(false);
}

void GravitySwitchZone::OnTriggerEnter(Collider& other) {
  if (!world::RootTagged(other, flow::tags::kCar)) return;
  cars.Enter(other);
  Switch(true);
}

void GravitySwitchZone::OnTriggerExit(Collider& other) {
  if (!world::RootTagged(other, flow::tags::kCar)) return;
  if (cars.Exit(other)) Switch(false);
}
