/*
 * Placing and removing run through two lists. InitItem appends template copies to
 * items_Instantiated and pooled props to items_loaded; RemoveItems, reached from Disable_ and
 * OnDisable, empties both. InitItem never clears what is already there, so a removal must come
 * between two calls, or entry j no longer belongs to record j. Copies pass through `leaving`,
 * which CleanUp drains.
 */
#include "world/CreateInstance.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/ObjectPool.h"

using namespace cc;

const ParkingData* CreateInstance::SelectedLayout() const {
  // The signed check comes before the cast: -1 turned into size_t would be a huge index.
  if (itemNumner < 0 || itemNumner >= static_cast<int>(itemsList.size())) return nullptr;
  return itemsList[static_cast<size_t>(itemNumner)].get();
}

void CreateInstance::Start() {
  if (const ParkingData* layout = SelectedLayout()) items_loaded.reserve(layout->itemList.size());
  items_Instantiated.reserve(load_ByName.size());
  leaving.reserve(load_ByName.size());
}

void CreateInstance::InitItem() {
  for (const std::string& name : load_ByName)
    if (GameObject* copy = Resources::Instantiate(name, transform().position(), transform().rotation(), &transform()))
      items_Instantiated.emplace_back(copy);

  const ParkingData* layout = SelectedLayout();
  // With an empty itemsList a missing layout is normal and stays silent; an index out of range or
  // a null entry is logged.
  if (!layout) {
    if (!itemsList.empty())
      Log::Error("CreateInstance {}: no layout {} among {}", gameObject().name, itemNumner, itemsList.size());
    return;
  }
  ObjectPool* pool = ObjectPool::Current();
  if (!pool) {
    Log::Error("CreateInstance {}: the object pool was not found in the scene", gameObject().name);
    return;
  }
  items_loaded.reserve(layout->itemList.size());
  for (const ScriptableItem& record : layout->itemList) {
    Transform* spawned = pool->Spawn(record.objectName, record.pos, record.rot, record.scale_);
    if (spawned && setParent) {
      Log::Info("Object With Custom Parent : {}", gameObject().name);
      spawned->SetParent(&transform(), true);
    }
    // An unknown item keeps its place in the list, so entry j still belongs to record j.
    items_loaded.emplace_back(spawned ? &spawned->gameObject() : nullptr);
  }
}

void CreateInstance::Disable_() { RemoveItems(true); }

void CreateInstance::RemoveItems(bool reportMissingPool) {
  if (!items_loaded.empty()) {
    ObjectPool* pool = ObjectPool::Current();
    // Without a pool the entries stay listed, so a later call can still return them.
    if (!pool) {
      if (reportMissingPool)
        Log::Error("CreateInstance {}: the object pool was not found in the scene", gameObject().name);
    } else {
      while (!items_loaded.empty()) {
        GameObject* prop = items_loaded.front().Get();
        items_loaded.erase(items_loaded.begin());
        if (prop) pool->Despawn(&prop->transform());
      }
    }
  }
  if (items_Instantiated.empty()) return;
  for (Ref<GameObject>& copy : items_Instantiated) leaving.push_back(copy);
  items_Instantiated.clear();
  if (IsActiveAndEnabled()) {
    StartCoroutine(CleanUp());
  } else {
    // A disabled group runs no sequences: its copies go with this frame.
    for (Ref<GameObject>& copy : leaving)
      if (GameObject* go = copy.Get()) Destroy(go);
    leaving.clear();
  }
}

Sequence CreateInstance::CleanUp() {
  co_await WaitEndOfFrame();
  while (!leaving.empty()) {
    // Held by value, since the erase below ends the life of the front element. Two clean-ups may
    // overlap when the group is switched on and off quickly; each takes its own front entry, so no
    // copy is handled twice.
    Ref<GameObject> copy = leaving.front();
    leaving.erase(leaving.begin());
    if (GameObject* go = copy.Get()) {
      Destroy(go);
      // Only a real destruction costs a frame; entries already gone are skipped at once.
      co_await WaitEndOfFrame();
    }
  }
}

void CreateInstance::MoveItemsToFloor(float dir) {
  // The move is relative and adds up: dir 2 raises the props by 13.1984 m, and a later -2 brings
  // them back.
  for (Ref<GameObject>& prop : items_loaded)
    if (GameObject* go = prop.Get()) go->transform().Translate(Vec3(0, floorDifference * dir, 0), true);
}

// When the scene closes, the pool may go first: the props go with the scene anyway.
void CreateInstance::OnDisable() { RemoveItems(false); }
