/*
 * Each collision starts a coroutine that waits, then adds a Rigidbody unless one exists.
 */
#include "world/hazards/DelayedMoveBox.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

using namespace cc;

void DelayedMoveBox::OnCollisionEnter(const Collision&) { StartCoroutine(Move_()); }

Sequence DelayedMoveBox::Move_() {
  co_await WaitForSeconds(kDelay);
  // Countdowns overlap: with bumps at 0 s and 1 s, the first adds the body at 3 s and the second
  // stops here at 4 s.
  if (gameObject().GetComponent<Rigidbody>()) co_return;
  gameObject().AddComponent<Rigidbody>()->SetMass(mass);
}
