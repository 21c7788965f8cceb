#include "platform/core/GameObject.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace cc {

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine& e = Engine::Get();
  Scene* scene = parent && parent->gameObject().scene() ? parent->gameObject().scene() : e.BuildTarget();
  GameObject* go = e.NewObject(std::move(name), scene);
  if (parent) go->transform().SetParent(parent, false);
  return go;
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transformComponent->parent();
  activeHierarchy = active && (!parent || parent->gameObject().activeHierarchy);
  for (Transform* child : transformComponent->Children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) { Engine::Get().SetObjectActive(*this, value); }

void GameObject::Attach(std::unique_ptr<Component> component, UpdatePhases phases) {
  Engine::Get().AttachComponent(*this, std::move(component), phases);
}

namespace {
// Messages are sent on the main thread only. Filled before main, so the first message of a
// run does not grow them in the middle of a frame.
constexpr int kSendDepths = 8;
std::array<std::vector<Ref<Component>>, kSendDepths> MakeSendTargets() {
  std::array<std::vector<Ref<Component>>, kSendDepths> lists;
  for (auto& list : lists) list.reserve(64);
  return lists;
}
std::array<std::vector<Ref<Component>>, kSendDepths> gSendTargets = MakeSendTargets();
int gSendDepth = 0;
}  // namespace

void GameObject::SendMessage(const std::string& messageName, const MessageArg& arg) {
  bool handled = false;
  if (activeInHierarchy()) {
    // Copy: a handler may add components to this object. The copy lives in a list kept per
    // nesting depth (a handler may send a message itself), so a message allocates nothing.
    std::vector<Ref<Component>> deeper;
    std::vector<Ref<Component>>& targets =
        gSendDepth < kSendDepths ? gSendTargets[static_cast<size_t>(gSendDepth)] : deeper;
    targets.clear();
    for (auto& c : components) targets.emplace_back(c.get());
    ++gSendDepth;
    for (size_t i = 0; i < targets.size(); ++i)
      if (Component* c = targets[i].Get(); c && !c->IsDestroying())
        handled = c->HandleMessage(messageName, arg) || handled;
    --gSendDepth;
    targets.clear();
  }
  if (!handled) Log::Error("SendMessage {} has no receiver on {}", messageName, name);
}

namespace {
// Walks the active scene, then the persistent one, without copying either list: finding
// by name or tag is common enough in game code that it must not allocate.
template <class Visit>
GameObject* FirstLoaded(Visit&& accept) {
  Engine& e = Engine::Get();
  for (Scene* scene : {e.ActiveScene(), e.Persistent()})
    for (auto& go : scene->Objects())
      if (!go->IsDestroying() && accept(*go) && go->activeInHierarchy()) return go.get();
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& objectName) {
  return FirstLoaded([&](const GameObject& go) { return go.name == objectName; });
}

GameObject* GameObject::FindWithTag(const std::string& tagName) {
  return FirstLoaded([&](const GameObject& go) { return go.tag == tagName; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tagName) {
  std::vector<GameObject*> out;
  FirstLoaded([&](const GameObject& go) {
    if (go.tag == tagName && go.activeInHierarchy()) out.push_back(const_cast<GameObject*>(&go));
    return false;  // visit every object
  });
  return out;
}

void Destroy(Object* object, float delay) {
  if (object) Engine::Get().DestroyLater(object, delay);
}
void DestroyImmediate(Object* object) {
  if (object) Engine::Get().DestroyNow(object);
}
void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Engine& e = Engine::Get();
  e.MoveToScene(object->transform().root()->gameObject(), *e.Persistent());
}

void detail::VisitLoadedObjects(bool (*visit)(GameObject&, void*), void* context) {
  Engine& e = Engine::Get();
  for (Scene* scene : {e.ActiveScene(), e.Persistent()})
    for (auto& go : scene->Objects())
      if (visit(*go, context)) return;
}

std::vector<GameObject*> AllGameObjects() { return Engine::Get().LoadedObjects(); }

}  // namespace cc
