/*
 * Draws once for each collider found, destroying its object on a 5 and otherwise offering it to
 * makeFallingBox.
 */
#include "world/RandomLevel.h"

#include "platform/core/Random.h"
#include "platform/physics/Collider.h"

using namespace cc;

void RandomLevel::Start() {
  removedCount = fallingCount = 0;
  for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true)) {
    GameObject& obstacle = collider->gameObject();
    if (obstacle.IsDestroying()) continue;  // a second collider of an object already gone
    if (Random::Range(1, 10) == 5) {        // 1..9, both ends included
      Destroy(&obstacle);
      ++removedCount;
    } else {
      if (makeFallingBox) makeFallingBox(obstacle);
      // Counts colliders, not objects, and goes up even when makeFallingBox is not set.
      ++fallingCount;
    }
  }
}
