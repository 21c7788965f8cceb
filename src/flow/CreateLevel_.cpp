/*
 * Edits a level's ring course through marker objects. CreateOldPoints lays out a cube per ring,
 * the cubes can then be moved, and SetCheckPoints reads them back in child order, so reordering
 * children reorders the rings. The other methods strip rigid bodies and add or remove a dressing
 * copy per marker.
 */
#include "flow/CreateLevel_.h"

#include <vector>

#include "flow/LevelManager.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/primitives/Primitives.h"

using namespace cc;

void CreateLevel_::CreateOldPoints() {
  LevelManager* level = levelmanager_.Get();
  if (!level) return;
  for (const Vec3& at : level->ringPosition) {
    GameObject* marker = CreatePrimitive(PrimitiveType::Cube);
    marker->transform().SetPosition(at);
    // Keeping the world position leaves the cube on its ring even when this object is moved,
    // turned or scaled.
    marker->transform().SetParent(&transform(), true);
  }
}

void CreateLevel_::SetCheckPoints() {
  LevelManager* level = levelmanager_.Get();
  if (!level) return;
  std::vector<Vec3> course;
  course.reserve(static_cast<size_t>(transform().childCount()));
  for (Transform* marker : transform().Children()) {
    course.push_back(marker->position());
    marker->gameObject().SetActive(false);
  }
  // The new list replaces the whole course; without children the course ends up empty.
  level->ringPosition = std::move(course);
}

void CreateLevel_::RemoveRigidbody() {
  for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(true)) DestroyImmediate(body);
}

void CreateLevel_::InitRandomObjs() {
  // Copy the list: the copies are added under the children while it is walked.
  const std::vector<Transform*> children = transform().Children();
  for (Transform* child : children)
    if (GameObject* copy = Resources::Instantiate(obj_, child->position(), child->rotation(), child))
      copy->transform().SetLocalPosition({0, 0, 0});
}

void CreateLevel_::DestroyrandomObj() {
  const std::vector<Transform*> children = transform().Children();
  // One child goes per run, so a marker dressed twice needs two runs.
  for (Transform* child : children)
    if (child->childCount() > 0) DestroyImmediate(&child->GetChild(0)->gameObject());
}
