/*
 * Turns props placed in a scene into layout data and sorts them for that work. FindItems splits
 * the meshes under parentObj into one group per name prefix and gives each group its own builder.
 * On such a builder Renametems renames that group's meshes, and SetChildsTransform appends them to
 * the layout asset it shares with its siblings.
 */
#include "flow/CreateLevelNew.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

using namespace cc;

namespace {

// Searching backwards from position 0 can match at the very start alone: "Tree_02" passes for
// "Tree", "OldTree" does not. An empty prefix matches every name.
bool StartsWith(const std::string& name, const std::string& prefix) { return name.rfind(prefix, 0) == 0; }

// Every transform at or under `root` that carries a mesh renderer and whose name starts
// with `prefix`, collected before anything moves.
std::vector<Transform*> MeshesNamed(GameObject& root, const std::string& prefix) {
  std::vector<Transform*> found;
  for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true))
    if (StartsWith(renderer->gameObject().name, prefix)) found.push_back(&renderer->transform());
  return found;
}

}  // namespace

void CreateLevelNew::SetChildsTransform() {
  GameObject* parent = parentObj.Get();
  if (!parent || !item_list) return;
  for (Transform* child : parent->transform().Children()) {
    ScriptableItem record;
    record.pos = child->position();
    record.rot = child->eulerAngles();
    record.scale_ = child->lossyScale();
    record.objectName = child->gameObject().name;
    Log::Info("{}", record.objectName);
    item_list->itemList.push_back(std::move(record));
  }
}

void CreateLevelNew::FindItems() {
  GameObject* parent = parentObj.Get();
  if (!parent) return;
  for (const std::string& prefix : itemName) {
    GameObject* group = GameObject::Create(prefix);
    auto* builder = group->AddComponent<CreateLevelNew>();
    builder->item_list = item_list;
    builder->parentObj = group;
    builder->item = prefix;
    // Meshes leave the parent as they are grouped, so with overlapping prefixes the one listed
    // first takes them.
    for (Transform* mesh : MeshesNamed(*parent, prefix)) mesh->SetParent(&group->transform(), true);
  }
}

void CreateLevelNew::Renametems() {
  GameObject* parent = parentObj.Get();
  if (newName.empty() || !parent) return;
  for (Transform* mesh : MeshesNamed(*parent, item)) mesh->gameObject().name = newName;
}
