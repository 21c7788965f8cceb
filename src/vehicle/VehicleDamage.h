#pragma once
// The per-car damage model. Collisions turn into visible damage: each accepted collision
// runs a damage pass (at most one at a time per car) that filters the contacts, plays one
// crash sound and one spark burst, reports chassis hits to the car's hit points in the
// police chase, and deforms the car once per accepted contact: glass shatters, render and
// collision meshes dent around the impact, panels are pushed, hang or tear off, corners
// bend and jam, wheels come off. A finalisation then writes the changed vertices into the
// meshes and collision meshes, one mesh per physics step. Repair puts everything back.
//
// `damageCompleteState` is the gate: −10 is idle (collisions accepted); a pass sets it to
// its number of contacts and every finished deformation lowers it by one; the finalisation
// sets it back to −10. Scripted damage (ApplyDamage) lowers it below −10 until its own
// finalisation ends.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/vehicle/ShatterPart.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/DamageMath.h"

class VehicleHealth;

class VehicleDamage : public cc::Component {
 public:
  using meshVerts = vehicle::meshVerts;
  /// Most entries `deformMeshes` may hold.
  static constexpr int kMaxDeformMeshes = 100;
  static constexpr int kIdle = -10;

  cc::Ref<cc::Transform> tr;
  cc::Ref<cc::Rigidbody> rb;
  cc::Ref<cc::VehicleController> vp;
  int damageCompleteState = kIdle;
  /// Resistance 0..1: damage is scaled by (1 − strength); 1 or more takes no collision damage.
  float strength = 0;
  /// Overall damage multiplier; raised back to 0 if it ever goes negative.
  float damageFactor = 1;
  /// Cap on the collision speed that counts (m/s), and the force limit of each contact.
  float maxCollisionMagnitude = 100;
  /// Most contacts of one collision turned into damage.
  int maxCollisionPoints = 2;
  /// Contacts at or below this height in the car's own frame are ground scrapes, metres.
  float collisionIgnoreHeight = 0;
  /// Corners whose wheel touches the ground are neither bent nor damaged.
  bool ignoreGroundedWheels = false;
  /// Cooldown after an accepted collision, and what is left of it, seconds.
  float collisionTimeGap = 0.1f;
  float hitTime = 0;
  bool seamlessDeform = false;
  bool usePerlinNoise = true;
  bool calculateNormals = true;
  /// The motor's and the transmission's objects; repair gives them full health.
  std::vector<cc::Ref<cc::Transform>> damageParts;
  /// Every visible mesh that may be damaged (glass carries a shatter part).
  std::vector<cc::Ref<cc::MeshFilter>> deformMeshes;
  std::vector<cc::Ref<cc::MeshFilter>> deformAbleMeshes;
  std::vector<cc::Ref<cc::ShatterPart>> shatterParts_;
  std::vector<bool> damagedMeshes;
  /// The car's own copies of the render meshes that are written back.
  std::vector<std::shared_ptr<cc::Mesh>> tempMeshes;
  std::vector<meshVerts> meshVertices;
  /// Collision meshes that dent with the body.
  std::vector<cc::Ref<cc::MeshCollider>> deformColliders;
  std::vector<bool> damagedCols;
  std::vector<std::shared_ptr<cc::CollisionMesh>> tempCols;
  std::vector<meshVerts> colVertices;
  /// Parts pushed as a whole: detachable parts, suspensions, hover wheels.
  std::vector<cc::Ref<cc::Transform>> displaceParts;
  std::vector<cc::Vec3> initialPartPositions;
  /// Stands in for a contact when damage is applied at a bare point.
  cc::ContactPoint nullContact;
  cc::Ref<VehicleHealth> vehicleHealth_;

  // Scripted damage: a deformation and then a finalisation.
  void ApplyDamage(const cc::ContactPoint& contact, const cc::Vec3& colVel);
  void ApplyDamage(const cc::ContactPoint& contact, const cc::Vec3& colVel, float damageForceLimit);
  void ApplyDamage(const cc::Vec3& damagePoint, const cc::Vec3& damageForce);
  void ApplyDamage(const cc::Vec3& damagePoint, const cc::Vec3& damageForce, float damageForceLimit);
  void ApplyDamage(const std::vector<cc::Vec3>& damagePoints, const cc::Vec3& damageForce);
  void ApplyDamage(const std::vector<cc::Vec3>& damagePoints, const cc::Vec3& damageForce, float damageForceLimit);
  /// Starts the write-back of the changed vertices, one mesh per physics step.
  void FinalizeDamage();
  /// Restores the car to how it was built, at once.
  void Repair();
  /// Removes the parts that came off and lie in the world.
  void On_Destroy();

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const cc::Collision& collision) override;

  /// One deformation at once, without waiting: what the deformation sequence does at the
  /// end of its physics step (the benchmark and tests call it directly). Does not touch the gate.
  void Deform(cc::Vec3 damagePoint, cc::Vec3 damageForce, float damageForceLimit, cc::Vec3 surfaceNormal,
              const cc::ContactPoint& colPoint, bool useContactPoint);
  /// Writes every changed mesh and collider at once (what the finalisation spreads over steps).
  void WriteBackAll();

 private:
  // Collisions waiting for their damage pass, copied into storage kept between impacts so an
  // impact does not allocate, with the car's pose when each was found. Every pass resumes at
  // the end of the physics step it was started in, and the one that goes on to deform closes
  // the gate (damageCompleteState) until it ends: the slots of an earlier step are therefore
  // free again.
  struct PendingHit {
    cc::Collision collision;
    cc::Vec3 position{0, 0, 0};
    cc::Quat rotation = cc::kQuatIdentity;
  };
  std::vector<PendingHit> pendingHits;
  size_t pendingHitCount = 0;
  double pendingHitStep = -1;  // Time::fixedTime() of the step the slots hold

  cc::Sequence DamagePass(size_t hit);
  cc::Sequence DeformSequence(cc::Vec3 damagePoint, cc::Vec3 damageForce, float damageForceLimit,
                              cc::Vec3 surfaceNormal, cc::ContactPoint colPoint, bool useContactPoint);
  cc::Sequence Finalize();
  void WriteMesh(size_t i);
  void WriteCollider(size_t i);
  void DisplaceParts(const cc::Vec3& damagePoint, const cc::Vec3& force, float k, float surface, float mass,
                     float shatterForce);
};
