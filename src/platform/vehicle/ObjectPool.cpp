/*
 * Keeps one list of every copy it has built, each marked as spawned or idle, and moves copies
 * between the two states instead of destroying them. Start fills the list with idle copies, Spawn
 * takes the first idle match or builds another, and Despawn hands one back. Idle copies are
 * inactive children of the pool. Entries stay in the list even when their object is gone, so
 * searches and counts check the reference.
 */
#include "platform/vehicle/ObjectPool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace cc {
// Objects are searched in creation order, so the first pool created is the one found.
ObjectPool* ObjectPool::Current() { return FindObjectOfType<ObjectPool>(true); }

void ObjectPool::Start() {
  for (const Item& item : items) {
    for (int i = 0; i < item.preload; ++i) {
      GameObject* go = Build(item);
      // A template that failed once is not tried again for this item; the remaining items still
      // load.
      if (!go) break;
      go->SetActive(false);
      go->transform().SetParent(&transform(), true);
      copies.push_back({item.name, go, false});
    }
  }
}

const ObjectPool::Item* ObjectPool::FindItem(const std::string& itemName) const {
  for (const Item& item : items)
    if (item.name == itemName) return &item;
  return nullptr;
}

GameObject* ObjectPool::Build(const Item& item) {
  // The copy is recorded under the item's name, not the template's, so two items can share a
  // template and still be kept apart.
  const std::string& prefab = item.prefab.empty() ? item.name : item.prefab;
  return Resources::Instantiate(prefab);
}

Transform* ObjectPool::Spawn(const std::string& itemName, const Vec3& position, const Vec3& eulerRotation,
                             const Vec3& scale) {
  GameObject* go = nullptr;
  for (Copy& copy : copies) {
    GameObject* candidate = copy.object.Get();
    // A copy destroyed elsewhere, or about to be, must not be handed out again.
    if (!copy.spawned && candidate && !candidate->IsDestroying() && copy.item == itemName) {
      copy.spawned = true;
      go = candidate;
      break;
    }
  }
  if (!go) {
    // A name that is not listed but matches a template is served as an item without preload; its
    // empty prefab makes Build use the name itself.
    Item adHoc{itemName, "", 0};
    const Item* item = FindItem(itemName);
    if (!item) {
      if (!Resources::HasPrefab(itemName)) {
        Log::Error("object pool: no item named \"{}\"", itemName);
        return nullptr;
      }
      item = &adHoc;
    }
    go = Build(*item);
    if (!go) return nullptr;
    copies.push_back({itemName, go, true});
  }
  Transform& t = go->transform();
  // Leave the pool's parent first, so that the local scale set below is not multiplied by the
  // pool's own.
  t.SetParent(nullptr, true);
  t.SetPositionAndRotation(position, Euler(eulerRotation));
  t.SetLocalScale(scale);
  // Activate last: enable callbacks then see the final position, rotation and scale.
  go->SetActive(true);
  return &t;
}

bool ObjectPool::Despawn(Transform* spawned) {
  if (!spawned) return false;
  for (Copy& copy : copies) {
    if (copy.object.Get() != &spawned->gameObject()) continue;
    // Returning the same copy twice is refused without an error line, unlike an object the pool
    // does not know.
    if (!copy.spawned) return false;
    copy.spawned = false;
    GameObject& go = spawned->gameObject();
    go.SetActive(false);
    go.transform().SetParent(&transform(), true);
    return true;
  }
  Log::Error("object pool: {} was not spawned by the pool", spawned->gameObject().name);
  return false;
}

bool ObjectPool::IsSpawned(const Transform* t) const {
  if (!t) return false;
  for (const Copy& copy : copies)
    if (copy.spawned && copy.object.Get() == &t->gameObject()) return true;
  return false;
}

int ObjectPool::SpawnedCount(const std::string& itemName) const {
  int n = 0;
  for (const Copy& copy : copies)
    if (copy.spawned && copy.item == itemName && copy.object) ++n;
  return n;
}

int ObjectPool::IdleCount(const std::string& itemName) const {
  int n = 0;
  for (const Copy& copy : copies)
    if (!copy.spawned && copy.item == itemName && copy.object) ++n;
  return n;
}

}  // namespace cc
