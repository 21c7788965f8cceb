#pragma once
// A breakable brick wall ("CRACKER") and its bricks: the wall stands whole, its bricks
// kinematic triggers, until the player's car touches one; then every brick turns into a
// loose body and the wall collapses. Spawned again from the pool, the wall is whole again.
// The same component sits on the wall (with its bricks listed) and on each brick.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

class PoolPrefabHandler;

class BrickBreak : public cc::Component {
 public:
  /// A brick's pose in the wall when the wall was first set up.
  struct childTransform {
    cc::Vec3 position_{0, 0, 0};
    cc::Quat rotation_;
  };

  /// The wall's bricks; each carries its own BrickBreak.
  std::vector<cc::Ref<cc::Rigidbody>> breakableRB;
  /// Bodies of the wall frame, released with the bricks when `isParentRB`.
  std::vector<cc::Ref<cc::Rigidbody>> parentRB;
  /// Colliders of the wall frame, made solid with the bricks when `isParentMeshCol`.
  std::vector<cc::Ref<cc::Collider>> parentMeshCol;
  bool isParentRB = false;
  bool isParentMeshCol = false;
  /// Recorded brick poses, in the order of `breakableRB`.
  std::vector<childTransform> childsTransforms_;

  /// The group that placed this wall; restarts the group's brick-hit count.
  void SetPoolhandlerRef_(PoolPrefabHandler* handler);
  /// Records the bricks' poses and ties each brick back to this wall.
  void InitChilds();
  /// Collapses the wall: every brick becomes a solid loose body.
  void DisableIsKinematic();

  void Start() override;
  void OnEnable() override;
  void OnTriggerEnter(cc::Collider& other) override;
  void OnCollisionEnter(const cc::Collision& collision) override;

  /// Whether the wall's bricks stand whole (kinematic).
  bool IsWhole() const;

 private:
  /// Puts every brick back in its recorded place as a kinematic trigger.
  void RestoreBricks();

  cc::Ref<PoolPrefabHandler> poolPrefabhandler_;
  bool isTriggerEnable = true;
  bool recorded = false;
  cc::Ref<BrickBreak> BB_;
};
