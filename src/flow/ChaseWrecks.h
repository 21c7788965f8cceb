#pragma once
// What the damage model tells the police chase when a police car is rammed into a wreck:
// the wreck to keep in the chase's list of spawned cars, the count to add and where the hit
// was. The chase controller registers it; without one the wreck is reported through
// ChaseService::AiCarDestroyed() alone (or not at all when there is no chase).
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace flow {

class ChaseWrecks {
 public:
  virtual ~ChaseWrecks() = default;
  /// `wreck` replaced a live police car; `value` wrecks are counted at `contactPoint`.
  virtual void AiCarDestroyed(cc::GameObject& wreck, int value, const cc::Vec3& contactPoint) = 0;
};

}  // namespace flow
