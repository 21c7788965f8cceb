/*
 * Turns the repeated stay reports of a car's colliders into one push per physics step, by
 * remembering which bodies were already pushed at the current fixed time.
 */
#include "world/hazards/AddForce.h"

#include <algorithm>

#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/hazards/HazardMotion.h"

using namespace cc;

void AddForce::Start() {
  if (forceType_ != onStay)
    Log::Info("AddForce on '{}' is an {} field: it pushes nothing", gameObject().name,
              forceType_ == onEnter ? "onEnter" : "OnExit");
}

void AddForce::OnTriggerStay(Collider& other) {
  if (forceType_ != onStay || !world::RootTagged(other, flow::tags::kCar)) return;
  Rigidbody* body = world::RootOf(other).GetComponent<Rigidbody>();
  if (!body) return;
  const double step = Time::fixedTime();
  // A changed fixed time marks a new step and empties the list; the initial -1 makes the first
  // report do so too.
  if (step != pushStep) {
    pushStep = step;
    pushedThisStep.clear();
  }
  // With three car colliders inside, the first report pushes and the other two return here.
  if (std::find(pushedThisStep.begin(), pushedThisStep.end(), body) != pushedThisStep.end()) return;
  pushedThisStep.emplace_back(body);
  body->AddForce(transform().up() * forceAmout);
}
