/*
 * Gathers the car's driving components once, in Awake, and after the delay destroys them list by
 * list, last entry first. The typed lists go first and MB_, which takes every component that
 * passes IsBehaviour, goes last. A component can sit in a typed list and in MB_; the IsDestroying
 * check keeps it from being destroyed twice. Components added after Awake are in no list and stay
 * on the car.
 */
#include "vehicle/CarDestroy.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "vehicle/VehicleDamage.h"

using namespace cc;

namespace {

// What makes the car a body rather than a vehicle: its shape, its looks and its physics stay.
bool IsBehaviour(const Component& c) {
  return !dynamic_cast<const Transform*>(&c) && !dynamic_cast<const Renderer*>(&c) &&
         !dynamic_cast<const MeshFilter*>(&c) && !dynamic_cast<const Collider*>(&c) &&
         !dynamic_cast<const Rigidbody*>(&c) && !dynamic_cast<const Joint*>(&c) &&
         !dynamic_cast<const ParticleSystem*>(&c);
}

// Takes an object's own components before those of its children, so the backward pass over the
// list strips children before their parents.
void CollectBehaviours(const GameObject& go, std::vector<Ref<Component>>& out) {
  for (const auto& c : go.Components())
    if (!c->IsDestroying() && IsBehaviour(*c)) out.emplace_back(c.get());
  for (Transform* child : go.transform().Children()) CollectBehaviours(child->gameObject(), out);
}

template <class T>
void StripLastToFirst(std::vector<Ref<T>>& list) {
  // The index is tested before it is lowered: three entries are visited as 2, 1, 0, and an empty
  // list never enters the loop, although size_t cannot go below zero.
  for (size_t i = list.size(); i-- > 0;) {
    T* c = list[i].Get();
    if (c && !c->IsDestroying()) Destroy(c);
  }
}

template <class T>
std::vector<Ref<T>> Gather(const GameObject& go) {
  std::vector<Ref<T>> out;
  for (T* c : go.GetComponentsInChildren<T>(true)) out.emplace_back(c);
  return out;
}

}  // namespace

void CarDestroy::Awake() {
  damageScript_ = gameObject().GetComponent<VehicleDamage>();
  tiremarkScript_ = Gather<TireMarkCreate>(gameObject());
  suspensionScript_ = Gather<cc::Suspension>(gameObject());
  wheelScript_ = Gather<cc::Wheel>(gameObject());
  GBTScript_ = Gather<GearboxTransmission>(gameObject());
  GMScript_ = Gather<CombustionMotor>(gameObject());
  MB_.clear();
  CollectBehaviours(gameObject(), MB_);
}

void CarDestroy::DestoryAllScripts() { Invoke("DestoryAllScripts_", kDelay, [this] { DestoryAllScripts_(); }); }

void CarDestroy::DestoryAllScripts_() {
  TireMark();
  Suspension();
  Wheel();
  GBT();
  GM();
  DestoryVehicle();
}

void CarDestroy::TireMark() { StripLastToFirst(tiremarkScript_); }
void CarDestroy::Suspension() { StripLastToFirst(suspensionScript_); }
void CarDestroy::Wheel() { StripLastToFirst(wheelScript_); }
void CarDestroy::GBT() { StripLastToFirst(GBTScript_); }
void CarDestroy::GM() { StripLastToFirst(GMScript_); }

void CarDestroy::DestoryVehicle() {
  for (size_t i = MB_.size(); i-- > 0;) {
    Component* c = MB_[i].Get();
    if (!c || c->IsDestroying()) continue;
    const std::string& name = c->gameObject().name;
    // Behaviours on objects with these names survive this pass; a wheel or suspension component
    // there has already gone with its typed list.
    if (name == "Suspension" || name == "Wheel" || name == "DriveForce") continue;
    Destroy(c);
  }
}
