/*
 * Stores each transform's local pose as the source and derives its world pose on demand.
 * World-space setters convert their input into the parent's space and go through the local
 * setters, which call Touch to count the change and mark the subtree's cached poses dirty; the
 * next read rebuilds them. Hierarchy edits must keep two links in step: the child's parent pointer
 * and the parent's ordered child list.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cc {

namespace {
// Undoes a scale component by component; a zero scale has no inverse, so it yields 0.
Vec3 Unscale(const Vec3& v, const Vec3& scale) {
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z)};
}
}  // namespace

void Transform::SetLocalPosition(const Vec3& p) {
  localPos = p;
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRot = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScl = s;
  Touch();
}

void Transform::MarkWorldDirty() {
  if (worldDirty) return;
  worldDirty = true;
  for (Transform* child : children) child->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
  // Translation × rotation × scale, built directly rather than as three matrix products.
  Mat4 local = glm::mat4_cast(localRot);
  local[0] *= localScl.x;
  local[1] *= localScl.y;
  local[2] *= localScl.z;
  local[3] = glm::vec4(localPos, 1.0f);
  if (parentTransform) {
    // World() refreshes a dirty parent first, so the recursion climbs to the nearest clean
    // ancestor and leaves the whole chain clean.
    const WorldPose& up = parentTransform->World();
    world.matrix = up.matrix * local;
    world.rotation = glm::normalize(up.rotation * localRot);
    world.scale = up.scale * localScl;
  } else {
    world.matrix = local;
    world.rotation = localRot;
    world.scale = localScl;
  }
  worldDirty = false;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  // Solves parent * local = q for local: under a parent yawed 90 degrees, a world yaw of 120
  // becomes a local yaw of 30.
  SetLocalRotation(parentTransform ? Inverse(parentTransform->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(World().matrix * glm::vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  // Undoes the outermost ancestor first, then translation, rotation and scale at each level, the
  // reverse of UpdateWorld. Going level by level instead of inverting the matrix lets Unscale turn
  // a zero scale into 0 on that axis.
  Vec3 inParent = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
  return Unscale(Inverse(localRot) * (inParent - localPos), localScl);
}

Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(World().matrix * glm::vec4(v, 0.0f)); }

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
  Vec3 inParent = parentTransform ? parentTransform->InverseTransformVector(v) : v;
  return Unscale(Inverse(localRot) * inParent, localScl);
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  // TransformDirection applies rotation only, so a local move of 2 covers 2 world units even on a
  // scaled object.
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  Quat q = Euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own.
  if (worldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(localRot * q);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 d = target - position();
  // The limit is on the squared length, so a target within about 1e-6 units leaves the rotation
  // unchanged.
  if (SqrMagnitude(d) > 1e-12f) SetRotation(LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parentTransform || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Captured before the relink, because a dirty pose read later would be computed through the new
  // parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parentTransform) std::erase(parentTransform->children, this);
  parentTransform = newParent;
  if (newParent) {
    newParent->children.push_back(this);
    if (newParent->gameObject().scene() != gameObject().scene() && newParent->gameObject().scene())
      Engine::Get().MoveToScene(gameObject(), *newParent->gameObject().scene());
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 parentScale = newParent ? newParent->lossyScale() : kVecOne;
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    // Divides out the new parent's scale: world 2 under parent 4 gives local 0.5. A zero parent
    // component leaves the world value as the local one. This direct write relies on the Touch
    // below.
    localScl = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                safeDiv(worldScale.z, parentScale.z)};
  }
  Touch();
  gameObject().RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children[index];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    // Takes the first match at each level and does not back up to try a same-named sibling if the
    // rest of the path fails.
    for (Transform* c : current->children)
      if (!c->gameObject().IsDestroying() && c->gameObject().name == part) {
        next = c;
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::FindDeep(std::string_view childName) const {
  for (Transform* c : children) {
    if (c->gameObject().name == childName && !c->gameObject().IsDestroying()) return c;
    if (Transform* t = c->FindDeep(childName)) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parentTransform) t = t->parentTransform;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parentTransform) return 0;
  auto& s = parentTransform->children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parentTransform) return;
  auto& s = parentTransform->children;
  // Removal comes first, so the index counts the remaining siblings: moving A to 2 in A, B, C
  // gives B, C, A.
  std::erase(s, this);
  index = Clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parentTransform)
    if (t == other) return true;
  return false;
}

}  // namespace cc
