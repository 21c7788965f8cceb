#pragma once
// A behaviour attached to a GameObject. The engine calls the virtual callbacks in the
// order: Awake, OnEnable, Start (before the first update), then per physics step
// FixedUpdate, per frame Update and LateUpdate; OnDisable and OnDestroy at the end.
#include <cstdint>
#include <functional>
#include <string>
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

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner = nullptr;
  Transform* ownerTransform = nullptr;  // the owner's, kept here so transform() is one load
  bool enabled = true;
  bool awoken = false;
  bool enabledCalled = false;  // OnEnable ran and OnDisable has not
  bool started = false;
  bool startQueued = false;
  std::vector<std::pair<std::string, Handler>> handlers;
};

}  // namespace cc
