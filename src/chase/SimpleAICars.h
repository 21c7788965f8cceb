#pragma once
// The smaller AI and scenery cars: a pursuit level's fixed pack of chasers, a bare chaser
// on raw wheel colliders, and a parked car whose brake lights flash once it has been hit.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

/// Spawns every template of `aiCars` at its own pose, chasing the player, in the frame the
/// player's car first exists.
class PursuitLevel : public cc::Component {
 public:
  std::vector<std::string> aiCars;
  void Start() override;
  cc::Sequence InitAiCars();
  /// The copies made so far.
  const std::vector<cc::Ref<cc::GameObject>>& spawned() const { return copies; }

 private:
  cc::Ref<cc::GameObject> playerCar;
  std::vector<cc::Ref<cc::GameObject>> copies;
};

/// Constant torque on the rear wheels, the front wheels steered toward the target (at most
/// 30 degrees): it never brakes.
class RearWheelDrive : public cc::Component {
 public:
  float maxTorque = 300;
  cc::Ref<cc::Transform> target;
  bool foundTarget = false;
  bool isManualTarget = false;
  std::string wheelShape;

  void Start() override;
  void Update() override;
  cc::Sequence FindTarget();
  /// Signed steer angle toward the target, degrees (positive: target on the right).
  float ChasePlayer();

 private:
  std::vector<cc::Ref<cc::WheelCollider>> wheels;
  cc::Vec3 targetDirection{0, 0, 0};
};

/// A parked car: quiet until the player's car hits it, then its brake lights flash (a
/// triangle wave, one flash a second) for good.
class IdleCar : public cc::Component {
 public:
  cc::Ref<cc::MeshRenderer> brakeLight;
  std::shared_ptr<cc::AudioClip> alarmClip;
  std::array<cc::Ref<cc::WheelCollider>, 4> wheelCollider;
  std::array<cc::Ref<cc::Transform>, 4> wheels;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const cc::Collision& collision) override;
  void PlayAudio();
  bool collisionState() const { return collided; }

 private:
  cc::Ref<cc::AudioSource> audioSource;
  bool collided = false;
};
