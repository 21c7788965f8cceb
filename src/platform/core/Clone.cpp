// Copying live objects: Component::Clone and Instantiate of an object or a component.
#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace cc {

Component::Component(const Component& other) : Object(other), copier(other.copier), enabled(other.enabled) {}

std::unique_ptr<Component> Component::Clone() const { return copier ? copier(*this) : nullptr; }

namespace {

std::string TypeName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return out;
}

struct CopiedComponent {
  const Component* original;
  Ref<Component> copy;  // Awake on the copy may destroy it
};

// Depth first, a parent's components before its children's: the order Awake later runs in,
// as for a template built in code.
GameObject* CopyTree(const GameObject& original, Transform* parent, std::vector<CopiedComponent>& copied) {
  GameObject* copy = GameObject::Create(original.name, parent);
  copy->tag = original.tag;
  copy->layer = original.layer;
  const Transform& from = original.transform();
  Transform& to = copy->transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  copied.push_back({&from, &to});
  // Before any component is attached, so an inactive copy's components wait for activation.
  if (!original.activeSelf()) copy->SetActive(false);

  for (const auto& component : original.Components()) {
    if (component.get() == &from || component->IsDestroying()) continue;
    std::unique_ptr<Component> clone = component->Clone();
    if (!clone) {
      Log::Error("{} on '{}' cannot be copied; the copy is made without it", TypeName(*component),
                 original.name);
      continue;
    }
    Component* raw = clone.get();
    Engine::Get().AttachComponent(*copy, std::move(clone));
    copied.push_back({component.get(), raw});
  }
  // A copy of the list: the copy may be parented into the original's subtree later, never
  // during the walk, but the walk must not depend on that.
  std::vector<Transform*> children = from.Children();
  for (Transform* child : children)
    if (!child->gameObject().IsDestroying()) CopyTree(child->gameObject(), &to, copied);
  return copy;
}

struct Placement {
  const Vec3* position = nullptr;
  const Quat* rotation = nullptr;
  Transform* parent = nullptr;
  bool worldPositionStays = true;  // with a parent and no position: keep the world pose
};

GameObject* CopyPlaced(const GameObject& original, const Placement& place, std::vector<CopiedComponent>& copied) {
  Ref<GameObject> copyRef;
  BuildDeferred([&]() -> GameObject* {
    GameObject* copy = CopyTree(original, nullptr, copied);
    copyRef = copy;
    Transform& t = copy->transform();
    if (place.position) {
      if (place.parent) t.SetParent(place.parent, false);
      t.SetPositionAndRotation(*place.position, *place.rotation);
    } else {
      // The copy starts where the original is in the world; under a new parent it keeps
      // either that world pose or the original's local one.
      t.SetPositionAndRotation(original.transform().position(), original.transform().rotation());
      if (place.parent) {
        t.SetParent(place.parent, place.worldPositionStays);
        if (!place.worldPositionStays) {
          t.SetLocalPosition(original.transform().localPosition());
          t.SetLocalRotation(original.transform().localRotation());
        }
      }
    }
    return copy;
  });
  return copyRef.Get();  // Awake may have destroyed it
}

}  // namespace

GameObject* Instantiate(const GameObject* original) {
  if (!original) {
    Log::Error("Instantiate was given no object to copy");
    return nullptr;
  }
  std::vector<CopiedComponent> copied;
  return CopyPlaced(*original, {}, copied);
}

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  if (!original) {
    Log::Error("Instantiate was given no object to copy");
    return nullptr;
  }
  std::vector<CopiedComponent> copied;
  return CopyPlaced(*original, {&position, &rotation, parent, false}, copied);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate was given no object to copy");
    return nullptr;
  }
  std::vector<CopiedComponent> copied;
  return CopyPlaced(*original, {nullptr, nullptr, parent, worldPositionStays}, copied);
}

namespace detail {

Component* InstantiateComponent(const Component* component, const Vec3* position, const Quat* rotation,
                                Transform* parent) {
  if (!component) {
    Log::Error("Instantiate was given no object to copy");
    return nullptr;
  }
  std::vector<CopiedComponent> copied;
  Placement place{position, rotation, parent, position == nullptr};
  if (!CopyPlaced(component->gameObject(), place, copied)) return nullptr;
  for (const CopiedComponent& c : copied)
    if (c.original == component) return c.copy.Get();
  return nullptr;
}

}  // namespace detail
}  // namespace cc
