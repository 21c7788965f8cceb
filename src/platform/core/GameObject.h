#pragma once
// An object in a scene: a name, a tag, a layer, an active flag, a Transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace cc {

class Scene;

class GameObject : public Object {
 public:
  ~GameObject() override;

  /// Creates an empty object in the active scene (or the scene being built).
  static GameObject* Create(std::string name, Transform* parent = nullptr);

  Transform& transform() { return *transformComponent; }
  const Transform& transform() const { return *transformComponent; }
  Scene* scene() const { return ownerScene; }

  std::string tag = "Untagged";
  int layer = 0;
  bool CompareTag(const std::string& t) const { return tag == t; }

  bool activeSelf() const { return active; }
  /// Active itself and every parent active; kept current by SetActive and SetParent.
  bool activeInHierarchy() const { return activeHierarchy; }
  void SetActive(bool value);

  /// Adds a component; outside a scene build its Awake and OnEnable run at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->copier = &detail::CopyComponent<T>;
    T* raw = component.get();
    Attach(std::move(component), UpdatePhasesOf<T>());
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    return out;
  }
  /// This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transformComponent->Children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object first, then up the parent chain.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transformComponent; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  /// Calls every handler registered under `messageName` on this object's components.
  /// Logs an error when nothing handles it.
  void SendMessage(const std::string& messageName, const MessageArg& arg = {});

  // Finding in the active scene and the persistent one (active objects only).
  static GameObject* Find(const std::string& objectName);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> component, UpdatePhases phases);
  /// Recomputes the cached hierarchy flag of this object and its descendants.
  void RefreshActiveInHierarchy();

  // A phase is skipped for a type whose callback is still Component's empty one. A callback
  // that cannot be named from here (private, overloaded) counts as overridden.
  template <class T>
  static constexpr UpdatePhases UpdatePhasesOf() {
    using Empty = void (Component::*)();
    UpdatePhases phases = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Empty>; })
      phases |= kFixedUpdatePhase;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Empty>; })
      phases |= kUpdatePhase;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Empty>; })
      phases |= kLateUpdatePhase;
    return phases;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    for (Transform* child : transformComponent->Children())
      child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> components;
  Transform* transformComponent = nullptr;
  Scene* ownerScene = nullptr;
  bool active = true;
  bool activeHierarchy = true;
};

/// Destroys an object or component at the end of the frame (or after `delay` game seconds).
void Destroy(Object* object, float delay = 0);
/// Destroys at once. Never call on an object whose callback is running higher up the stack.
void DestroyImmediate(Object* object);
/// Moves a root object and its children to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

/// First component of type T on an active object (or any object) of the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

/// Every object of the active and the persistent scene, in creation order.
std::vector<GameObject*> AllGameObjects();

namespace detail {
/// Calls `visit(object, context)` for every object of the active scene, then the persistent
/// one, in creation order, until it returns true; the scenes are not copied.
void VisitLoadedObjects(bool (*visit)(GameObject&, void*), void* context);
}  // namespace detail

template <class T>
T* FindObjectOfType(bool includeInactive) {
  struct Search {
    bool includeInactive;
    T* found = nullptr;
  } search{includeInactive};
  detail::VisitLoadedObjects(
      [](GameObject& go, void* context) {
        auto& s = *static_cast<Search*>(context);
        if (go.IsDestroying() || (!s.includeInactive && !go.activeInHierarchy())) return false;
        s.found = go.GetComponent<T>();
        return s.found != nullptr;
      },
      &search);
  return search.found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* go : AllGameObjects()) {
    if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace cc
