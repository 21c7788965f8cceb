/*
 * Switches a prop group on and off by the car's distance. Start launches FindCar, which waits for
 * the car and then repeats PoolObjectsHandler; that compares the distance with the radius and
 * calls HandleTransform only when the state changes. HandleTransform drives the CreateInstance on
 * the same object and sets the physics of its placed props, found by matching layout records to
 * items_loaded by index.
 */
#include "world/PoolPrefabHandler.h"

#include <algorithm>
#include <string>

#include "flow/Tags.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "world/BrickBreak.h"
#include "world/CreateInstance.h"
#include "world/PropNames.h"

using namespace cc;

float PoolPrefabHandler::RadiusFor(Objecttype type) {
  switch (type) {
    case Objecttype::RigidBody: return 100;
    case Objecttype::NonRigidBodyFar: return 300;
    case Objecttype::NonRigidBodyNear: return 200;
    case Objecttype::NonRigidBodyBig: return 400;
  }
  return 300;
}

void PoolPrefabHandler::Awake() {
  radius = RadiusFor(objectType_);
  OnMessage("PoolObjectsHandler", [this](const MessageArg&) { PoolObjectsHandler(); });
}

void PoolPrefabHandler::Start() {
  // The size class may be set after the component was added: take the radius again.
  radius = RadiusFor(objectType_);
  createInstance_ = gameObject().GetComponent<CreateInstance>();
  StartCoroutine(FindCar());
}

Sequence PoolPrefabHandler::FindCar() {
  co_await WaitEndOfFrame();
  while (!car_) {
    car_ = GameObject::FindWithTag(flow::tags::kCar);
    co_await WaitEndOfFrame();
  }
  checking = true;
  InvokeRepeating("PoolObjectsHandler", 0.25f, 0.25f);
}

void PoolPrefabHandler::CheckDistance() {
  // If the car is gone the last distance stays, so the group keeps its present state.
  if (GameObject* car = car_.Get()) lastDistance = Distance(transform().position(), car->transform().position());
}

void PoolPrefabHandler::PoolObjectsHandler() {
  // The message can arrive before the car is found. lastDistance is then still 0, which would
  // count as inside the radius and place the props too early.
  if (!checking) return;
  CheckDistance();
  // `handled` makes each crossing act once. With a radius of 200, a car at 150 places the props,
  // further checks at 180 do nothing, and 210 removes them.
  if (lastDistance > radius && handled) {
    HandleTransform(false);
    handled = false;
  } else if (lastDistance < radius && !handled) {
    HandleTransform(true);
    handled = true;
  }
}

void PoolPrefabHandler::HandleTransform(bool value_) {
  CreateInstance* instance = createInstance_.Get();
  if (!instance) return;
  if (value_) {
    // The props must be placed first: DisableRigidBody reaches them through items_loaded.
    instance->InitItem();
    DisableRigidBody();
  } else {
    // Must run before Disable_, which empties items_loaded; afterwards the barrels and spheres
    // could no longer be found and would return to the pool still held.
    EnableRigidBody();
    instance->Disable_();
  }
}

namespace {

// Calls `apply(record name, placed prop)` for each placed prop and its layout record.
template <class Apply>
void ForEachPlaced(CreateInstance* instance, Apply apply) {
  if (!instance) return;
  const ParkingData* layout = instance->SelectedLayout();
  if (!layout) return;
  // items_loaded is shorter than the layout when nothing was placed, for example without a pool;
  // the smaller size keeps both indexes in range.
  const size_t count = std::min(layout->itemList.size(), instance->items_loaded.size());
  for (size_t j = 0; j < count; ++j)
    if (GameObject* prop = instance->items_loaded[j].Get()) apply(layout->itemList[j].objectName, *prop);
}

}  // namespace

void PoolPrefabHandler::DisableRigidBody() {
  ForEachPlaced(createInstance_.Get(), [this](const std::string& name, GameObject& prop) {
    if (name == world::kCrackerItem) {
      if (auto* wall = prop.GetComponent<BrickBreak>()) wall->SetPoolhandlerRef_(this);
    } else if (name == world::kBarrelItem) {
      if (iskinematic)
        if (auto* body = prop.GetComponent<Rigidbody>()) body->SetKinematic(true);
    } else if (name == world::kSphereItem) {
      if (isFreezeConstraints)
        if (auto* body = prop.GetComponent<Rigidbody>())
          body->SetConstraints(RigidbodyConstraints::kFreezeRotation | RigidbodyConstraints::kFreezePositionX |
                               RigidbodyConstraints::kFreezePositionZ);
    }
  });
}

void PoolPrefabHandler::EnableRigidBody() {
  ForEachPlaced(createInstance_.Get(), [this](const std::string& name, GameObject& prop) {
    if (name == world::kBarrelItem) {
      // Barrels are released whatever `iskinematic` says, while spheres are released only if this
      // group froze them.
      if (auto* body = prop.GetComponent<Rigidbody>()) body->SetKinematic(false);
    } else if (name == world::kSphereItem) {
      if (isFreezeConstraints)
        if (auto* body = prop.GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::kNone);
    }
  });
}
