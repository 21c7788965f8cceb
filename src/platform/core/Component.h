#pragma once
// A behaviour attached to a GameObject. The engine calls the virtual callbacks in the
// order: Awake, OnEnable, Start (before the first update), then per physics step
// FixedUpdate, per frame Update and LateUpdate; OnDisable and OnDestroy at the end.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Message.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace cc {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Which of FixedUpdate, Update and LateUpdate a component type implements (bit flags).
using UpdatePhases = uint8_t;
inline constexpr UpdatePhases kFixedUpdatePhase = 1;
inline constexpr UpdatePhases kUpdatePhase = 2;
inline constexpr UpdatePhases kLateUpdatePhase = 4;
inline constexpr UpdatePhases kAllUpdatePhases = 7;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner; }
  Transform& transform() const { return *ownerTransform; }

  /// Behaviours can be switched off; a disabled one gets no updates or contacts.
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  /// Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contacts (sent by the physics layer after each physics step).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  /// A joint on this object broke under `breakForce` newtons.
  virtual void OnJointBreak(float) {}
  virtual void OnApplicationPause(bool) {}

  // Sequences.
  Coroutine StartCoroutine(Sequence sequence);
  void StopCoroutine(Coroutine coroutine);
  void StopAllCoroutines();

  // Named messages and scheduled calls.
  using Handler = std::function<void(const MessageArg&)>;
  /// Registers the handler that SendMessage(name) and Invoke(name) reach on this component.
  void OnMessage(std::string messageName, Handler handler);
  bool HandleMessage(const std::string& messageName, const MessageArg& arg);
  /// Calls the handler registered as `methodName` after `delay` seconds of game time.
  void Invoke(const std::string& methodName, float delay);
  void Invoke(const std::string& methodName, float delay, std::function<void()> call);
  void InvokeRepeating(const std::string& methodName, float delay, float rate);
  void InvokeRepeating(const std::string& methodName, float delay, float rate,
                       std::function<void()> call);
  void CancelInvoke(const std::string& methodName);
  void CancelInvoke();
  bool IsInvoking(const std::string& methodName) const;

  bool HasStarted() const { return started; }

  /// A copy of this component with its field values, attached to nothing, for copying a
  /// live object (Instantiate). AddComponent<T> makes it copy through T's copy constructor;
  /// a type that is not copy-constructible gives null. A type whose plain copy would share
  /// engine state (a physics body, a registration) gives itself a copy constructor that
  /// starts that state afresh: the engine runs Awake and OnEnable on the copy as on any new
  /// component. Pointers and Refs in fields are copied as they are (they still name what
  /// the original names).
  virtual std::unique_ptr<Component> Clone() const;

 protected:
  /// The copy keeps the name and the enabled flag. It is attached to nothing, has not
  /// awoken and has no message handlers: Awake registers them again on the copy, and a
  /// handler of the original would call the original.
  Component(const Component& other);

 private:
  friend class GameObject;
  friend class Engine;
  using Copier = std::unique_ptr<Component> (*)(const Component&);
  Copier copier = nullptr;  // set by AddComponent<T>
  GameObject* owner = nullptr;
  Transform* ownerTransform = nullptr;  // the owner's, kept here so transform() is one load
  bool enabled = true;
  bool awoken = false;
  bool enabledCalled = false;  // OnEnable ran and OnDisable has not
  bool started = false;
  bool startQueued = false;
  std::vector<std::pair<std::string, Handler>> handlers;
};

namespace detail {
/// The copy AddComponent<T> gives a component: T's copy constructor when it has one.
template <class T>
std::unique_ptr<Component> CopyComponent(const Component& original) {
  if constexpr (std::is_copy_constructible_v<T>)
    return std::make_unique<T>(static_cast<const T&>(original));
  else
    return nullptr;
}
}  // namespace detail

}  // namespace cc
