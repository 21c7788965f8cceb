#pragma once
// A prop group: watches the player's car four times a second and places the group's props
// while the car is within the group's visibility radius, removing them again once it has
// driven out of it. Works with the CreateInstance on the same object.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

class CreateInstance;

class PoolPrefabHandler : public cc::Component {
 public:
  /// Size class of the group; it sets the visibility radius.
  enum class Objecttype { RigidBody = 0, NonRigidBodyFar = 1, NonRigidBodyNear = 2, NonRigidBodyBig = 3 };

  Objecttype objectType_ = Objecttype::NonRigidBodyFar;
  /// Barrels stand kinematic while the group is placed (until a wall's fourth brick hit).
  bool iskinematic = false;
  /// Spheres keep to vertical motion while the group is placed.
  bool isFreezeConstraints = false;
  /// Brick hits counted by the group's walls since the group was placed.
  int crackerCollisionCount_ = 0;

  /// Visibility radius of a size class, metres (300 for a value outside the list).
  static float RadiusFor(Objecttype type);

  void Awake() override;
  void Start() override;

  /// Waits for the player's car (tag "Car"), then checks the distance every 0.25 s.
  cc::Sequence FindCar();
  /// The switching rule: on inside the radius, off outside it, unchanged exactly on it.
  void PoolObjectsHandler();
  void CheckDistance();
  /// Places (true) or removes (false) the group's props.
  void HandleTransform(bool value_);
  /// Physics settings of the placed props while the group is on.
  void DisableRigidBody();
  /// Releases the placed props (group switched off, or a wall broken for the fourth time).
  void EnableRigidBody();

  float visibleRadius() const { return radius; }
  float distance() const { return lastDistance; }
  bool transformHandled() const { return handled; }
  bool canCheckDistance() const { return checking; }

 private:
  cc::Ref<cc::GameObject> car_;
  float lastDistance = 0;
  float radius = 300;
  bool handled = false;
  bool checking = false;
  cc::Ref<CreateInstance> createInstance_;
};
