#pragma once
// The police car's side of a ram. Every contact with the player's car throws sparks (then
// a one-second lockout); a contact above 50 m/s relative speed swaps the live car for its
// wreck twin in the same pose and motion, gives the wreck the "DestoryVehicle" effect,
// throws it by a push at the contact point and counts it for the chase. Cars without the
// tag "Car" (other AI cars) never spark or wreck it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"

class DestructibleCarComponents : public cc::Component {
 public:
  enum class ComponentStates { ComponentAdded = 0, ComponentNotAdded = 1 };
  /// Relative speed above which a ram wrecks the car, m/s.
  static constexpr float kWreckSpeed = 50;
  /// The push given to the wreck at the contact point, newtons on each world axis.
  static inline const cc::Vec3 kWreckPush{1400000, 1400000, 1400000};
  /// Seconds of the contact lockout.
  static constexpr float kLockout = 1;

  std::vector<cc::Ref<cc::GameObject>> destrubableObjects;
  cc::Ref<cc::ParticleSystem> sparks;
  cc::Vec3 collisionContactPoint{0, 0, 0};
  ComponentStates componentStates = ComponentStates::ComponentNotAdded;
  bool isTriggered = false;
  /// Template of the wreck version of this car.
  std::string destructableCar;
  cc::Ref<cc::GameObject> AiCar;

  void Awake() override;
  void OnCollisionEnter(const cc::Collision& collision) override;
  void OnJointBreak(float breakForce) override;

  void AddRequiredComponents(const cc::Collision& collision);
  void InitDCCar(const cc::Collision& collision);
  void UnParentDestruableObjects();
  void InitHingeJoints();
  void SparksParticles(const cc::Collision& collision);
  void AddforceOnPoint(const cc::Collision& collision);
  cc::Sequence Collided();
};

/// Holds a wheel-collider car standing braked (foot brake and handbrake, no throttle) every
/// physics step: what a wreck's AI driver does once told to stop driving.
class StandBraked : public cc::Component {
 public:
  void FixedUpdate() override;
};
