/*
 * Runs the pad as a coroutine that drives one local height and toggles the box colliders. OnEnable
 * reads the starting height and collects the colliders before the cycle begins, and DeactiveTrap
 * replaces the cycle with a sink that starts it again. The trigger's shove is separate from the
 * cycle's timing.
 */
#include "world/hazards/box_out.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "world/hazards/HazardMotion.h"

using namespace cc;

void box_out::OnEnable() {
  height = transform().localPosition().y;
  colliders.clear();
  for (BoxCollider* box : gameObject().GetComponents<BoxCollider>()) colliders.emplace_back(box);
  StartCoroutine(LaunchCycle());
}

void box_out::OnDisable() { StopAllCoroutines(); }

void box_out::SetHeight(float y) {
  // The cycle counts on this field and not on the transform, because a kinematic move takes effect
  // only with the physics step.
  height = y;
  Vec3 p = transform().localPosition();
  p.y = y;
  world::MoveToLocal(transform(), p, transform().localRotation());
}

void box_out::SetColliders(bool on) {
  collidersOn = on;
  for (const Ref<BoxCollider>& box : colliders)
    if (BoxCollider* b = box.Get()) b->SetEnabled(on);
}

// Every wait is one physics step: the pad is a kinematic body and moves with the step, so
// the plate's speed is what a car standing on it feels.
Sequence box_out::LaunchCycle() {
  for (;;) {
    waiting = 0;
    SetColliders(true);
    while (height < kTop) {
      // The clamp ends the rise exactly at the top: from 0.99, a step of 0.05 gives 1 and the loop
      // stops.
      SetHeight(std::clamp(height + Time::deltaTime() * launchSpeed, kBottom, kTop));
      co_await WaitFixedStep();
    }
    SetColliders(false);
    while (height > kRest) {
      SetHeight(height - Time::deltaTime() * compressSpeed);
      co_await WaitFixedStep();
    }
    while (frequency > waiting) {
      waiting += Time::deltaTime();
      co_await WaitFixedStep();
    }
  }
}

void box_out::DeactiveTrap() {
  // The running cycle is stopped first, so that two coroutines do not drive the height at once.
  StopAllCoroutines();
  StartCoroutine(Lower());
}

Sequence box_out::Lower() {
  while (height > kBottom) {
    SetHeight(height - Time::deltaTime() * compressSpeed);
    co_await WaitFixedStep();
  }
  StartCoroutine(LaunchCycle());
}

void box_out::OnTriggerEnter(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  if (!body || body->gameObject().IsDestroying()) return;
  // The force acts at the point of the collider's bounds nearest the pad, so an off-centre hit
  // also tips the body.
  body->AddForceAtPosition(kLaunchForce, other.ClosestPointOnBounds(transform().position()));
}
