#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class Transform : public Component {
 public:
  // Local pose.
  const Vec3& localPosition() const { return localPos; }
  const Quat& localRotation() const { return localRot; }
  const Vec3& localScale() const { return localScl; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerAngles(localRot); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

  // World pose, cached: recomputed on the first read after this transform or a parent moved.
  Vec3 position() const { return Vec3(World().matrix[3]); }
  Quat rotation() const { return World().rotation; }
  Vec3 lossyScale() const { return World().scale; }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

  Vec3 forward() const { return rotation() * kVecForward; }
  Vec3 right() const { return rotation() * kVecRight; }
  Vec3 up() const { return rotation() * kVecUp; }
  /// Turns the object so its forward points along `direction`.
  void SetForward(const Vec3& direction) { SetRotation(LookRotation(direction, kVecUp)); }

  Mat4 localToWorldMatrix() const { return World().matrix; }
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return Inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;
  Vec3 InverseTransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, bool worldSpace = false);
  /// Rotates by Euler degrees about the local axes (or world axes).
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& worldUp = kVecUp);

  // Hierarchy.
  Transform* parent() const { return parentTransform; }
  /// Re-parents; keeps the world pose unless `worldPositionStays` is false.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  /// Child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  /// First descendant with that name, depth first.
  Transform* FindDeep(std::string_view childName) const;
  Transform* root();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* other) const;
  const std::vector<Transform*>& Children() const { return children; }

  /// Grows whenever this transform's local pose or parent changes.
  uint64_t ChangeCount() const { return changeCount; }

 private:
  friend class GameObject;
  friend class Engine;
  struct WorldPose {
    Mat4 matrix{1.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };
  void Touch() {
    ++changeCount;
    MarkWorldDirty();
  }
  /// Marks this transform and everything below it for recomputation. A dirty transform's
  /// descendants are always dirty too (a clean one was computed from clean parents), so the
  /// walk stops at the first dirty one: a body written twice a step walks its subtree once.
  void MarkWorldDirty();
  const WorldPose& World() const {
    if (worldDirty) UpdateWorld();
    return world;
  }
  void UpdateWorld() const;

  Vec3 localPos{0, 0, 0};
  Quat localRot{1, 0, 0, 0};
  Vec3 localScl{1, 1, 1};
  Transform* parentTransform = nullptr;
  std::vector<Transform*> children;
  uint64_t changeCount = 0;
  mutable WorldPose world;
  mutable bool worldDirty = true;
};

}  // namespace cc
