/*
 * Dents a car's meshes, colliders and parts where it is struck, and restores them on repair.
 * OnCollisionEnter stores each hit and starts a DamagePass, which awaits one DeformSequence per
 * damaging contact; ApplyDamage starts DeformSequence directly. Deform moves parts at once but
 * changes only the working vertices of meshes and colliders, flagging what it touched, and
 * Finalize later copies the flagged ones to the render meshes and physics shapes.
 * damageCompleteState is the gate that turns new collisions away until Finalize sets it back to
 * kIdle. Awake must come first: it builds the arrays that share their indexes with the mesh,
 * collider and part lists.
 */
#include "vehicle/VehicleDamage.h"

#include <cmath>
#include <limits>

#include "flow/Keys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/DetachablePart.h"
#include "platform/vehicle/HoverWheel.h"
#include "platform/vehicle/Motor.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/SuspensionPart.h"
#include "platform/vehicle/Transmission.h"
#include "platform/vehicle/VehicleGlobals.h"
#include "platform/vehicle/Wheel.h"
#include "vehicle/VehicleHealth.h"

using namespace cc;
using vehicle::Falloff;

namespace {
// Largest turn, in degrees, that one hit gives a suspension.
constexpr float kMaxBend = 45;

// Carries world points and directions given on the car as it stood at one moment to
// where they are on it now. A car that has not moved keeps them exactly.
class CarryAlong {
 public:
  // The present pose is read here, once, so the object must be built after the wait whose movement
  // it is to make up for.
  CarryAlong(const Vec3& thenPosition, const Quat& thenRotation, const Transform& now)
      : from_(thenPosition),
        to_(now.position()),
        turn_(now.rotation() * Inverse(thenRotation)),
        moved_(thenPosition != now.position() || thenRotation != now.rotation()) {}
  Vec3 Point(const Vec3& p) const { return moved_ ? to_ + turn_ * (p - from_) : p; }
  Vec3 Direction(const Vec3& d) const { return moved_ ? turn_ * d : d; }

 private:
  Vec3 from_, to_;
  Quat turn_;
  bool moved_;
};
}  // namespace

void VehicleDamage::Awake() {
  // Glass is shattered, not dented: split it off the meshes that deform. The split keeps
  // to two buffers of kMaxDeformMeshes entries.
  deformAbleMeshes.clear();
  shatterParts_.clear();
  // The limit counts entries of deformMeshes, so empty references and glass panes use up places
  // too.
  for (size_t i = 0; i < deformMeshes.size() && i < static_cast<size_t>(kMaxDeformMeshes); ++i) {
    MeshFilter* filter = deformMeshes[i].Get();
    if (!filter) continue;
    if (auto* pane = filter->gameObject().GetComponent<ShatterPart>()) shatterParts_.emplace_back(pane);
    else deformAbleMeshes.emplace_back(filter);
  }
  tr = &transform();
  rb = gameObject().GetComponent<Rigidbody>();
  vp = gameObject().GetComponent<VehicleController>();
  if (VehicleController* controller = vp.Get()) {
    // DamagePass plays the crash sound and the sparks itself, at most once per pass, so the
    // controller's own are switched off.
    controller->playCrashSounds = false;
    controller->playCrashSparks = false;
  }

  tempMeshes.clear();
  meshVertices.clear();
  for (const Ref<MeshFilter>& ref : deformAbleMeshes) {
    MeshFilter* filter = ref.Get();
    filter->mesh();  // the car's own copy from now on
    // Taken after mesh() above, so that later dents are written to this car's copy and not to a
    // mesh other cars may share.
    tempMeshes.push_back(filter->sharedMesh());
    meshVertices.emplace_back(filter->sharedMesh()->vertices);
  }
  damagedMeshes.assign(deformAbleMeshes.size(), false);

  tempCols.clear();
  colVertices.clear();
  for (const Ref<MeshCollider>& ref : deformColliders) {
    const MeshCollider* collider = ref.Get();
    // A copy is made even for a missing collider: the empty shape keeps tempCols and colVertices
    // in step with deformColliders. The collider itself goes on using its first mesh until
    // WriteCollider hands it the copy.
    auto copy = std::make_shared<CollisionMesh>();
    if (collider && collider->mesh()) *copy = *collider->mesh();
    colVertices.emplace_back(copy->vertices);
    tempCols.push_back(std::move(copy));
  }
  damagedCols.assign(deformColliders.size(), false);

  initialPartPositions.clear();
  // A missing part gets a zero position as a placeholder, so index i means the same part in both
  // lists.
  for (const Ref<Transform>& t : displaceParts) initialPartPositions.push_back(t ? t->localPosition() : Vec3(0));

  vehicleHealth_ = gameObject().GetComponent<VehicleHealth>();
  damageCompleteState = kIdle;
  // The collisions of one physics step, each with a handful of contact points (4 per
  // touching pair of shapes); more still grow the storage once.
  pendingHits.resize(16);
  for (PendingHit& hit : pendingHits) hit.collision.contacts.reserve(16);
  pendingHitCount = 0;
}

void VehicleDamage::FixedUpdate() {
  // The clamp makes the countdown end at exactly 0, which DamagePass relies on when it tests
  // hitTime != 0.
  hitTime = std::max(0.0f, hitTime - Time::fixedDeltaTime());
  damageFactor = std::max(0.0f, damageFactor);
}

void VehicleDamage::OnCollisionEnter(const Collision& collision) {
  if (damageCompleteState != kIdle) return;
  // The first collision of a new physics step starts again at slot 0 and reuses the storage of
  // earlier steps.
  if (Time::fixedTime() != pendingHitStep) {
    pendingHitStep = Time::fixedTime();
    pendingHitCount = 0;
  }
  if (pendingHitCount == pendingHits.size()) pendingHits.emplace_back();
  PendingHit& pending = pendingHits[pendingHitCount];
  pending.collision = collision;  // fits the contacts kept from earlier hits
  pending.position = transform().position();
  pending.rotation = transform().rotation();
  // The pass gets an index rather than a reference, because a later collision in the same step may
  // grow pendingHits and move its elements.
  StartCoroutine(DamagePass(pendingHitCount++));
}

Sequence VehicleDamage::DamagePass(size_t hit) {
  // Damage runs on physics steps, not frames: a replay played at another frame rate dents
  // the car in the same steps, so its colliders change in the same steps and the run plays
  // out the same. The pass resumes at the end of the step that found the hit, once every
  // collision of that step has been heard.
  co_await WaitFixedStep();
  // Should the car have moved on since the hit was found (at 50 m/s a metre a step), the
  // contacts and the hit's direction are taken along with it, so they stay where the car
  // was struck.
  {
    PendingHit& pending = pendingHits[hit];
    const CarryAlong carry(pending.position, pending.rotation, transform());
    pending.collision.relativeVelocity = carry.Direction(pending.collision.relativeVelocity);
    for (ContactPoint& contact : pending.collision.contacts) {
      contact.point = carry.Point(contact.point);
      contact.normal = carry.Direction(contact.normal);
    }
  }
  // Several collisions in one step each start a pass. The first to get beyond these checks sets
  // hitTime before it waits again, so with a collisionTimeGap above zero the others end here.
  if (hitTime != 0) co_return;
  const Vec3 v = pendingHits[hit].collision.relativeVelocity;
  // With damageFactor 1, a relative speed of 1 gives 1 and is ignored, while 2 gives 4 and goes
  // on. A strength of 1 or more makes the car immune.
  if (SqrMagnitude(v) * damageFactor <= 1 || strength >= 1) co_return;
  const Vec3 direction = Normalized(v);
  const float speed = Magnitude(v);
  int used = 0;
  bool soundPlayed = false, sparksPlayed = false;
  hitTime = collisionTimeGap;
  const int n = pendingHits[hit].collision.contactCount();
  damageCompleteState = n;
  int outstanding = n;
  const bool chase = flow::keys::Mode.Get() == flow::modes::kPoliceCarChase;
  for (int i = 0; i < n; ++i) {
    // Looked up again on every round: the deformation below waits for a physics step.
    const ContactPoint& contact = pendingHits[hit].collision.contacts[static_cast<size_t>(i)];
    const Collider* other = contact.otherCollider.Get();
    // The height is measured in the car's own space, so low contacts stay ignored when the car is
    // tilted or on its roof.
    const bool high = tr && tr->InverseTransformPoint(contact.point).y > collisionIgnoreHeight;
    // Each layer owns one bit of the mask: with mask 8, layer 3 gives (8 >> 3) & 1 = 1 and
    // damages, while layer 2 gives (8 >> 2) & 1 = 0 and does not.
    const bool damaging = other && ((VehicleGlobals::damageMask >> other->gameObject().layer) & 1u) != 0;
    if (high && damaging) {
      if (chase)
        if (VehicleHealth* health = vehicleHealth_.Get()) health->ChassisDamage(contact, speed);
      ++used;
      VehicleController* controller = vp.Get();
      if (controller && !soundPlayed) {
        AudioSource* source = controller->crashSnd.Get();
        if (source && !controller->crashClips.empty()) {
          const int pick = Random::Range(0, static_cast<int>(controller->crashClips.size()));
          // The volume grows with speed up to full: 5 plays at 0.5, and 10 or more at 1.
          source->PlayOneShot(controller->crashClips[static_cast<size_t>(pick)], Clamp(speed * 0.1f, 0.0f, 1.0f));
          soundPlayed = true;
        }
      }
      if (controller && !sparksPlayed) {
        if (ParticleSystem* sparks = controller->sparks.Get()) {
          // The sparks point along the relative velocity, with the contact normal as their up
          // direction.
          sparks->transform().SetPositionAndRotation(contact.point, LookRotation(direction, contact.normal));
          sparks->Play();
          sparksPlayed = true;
        }
      }
      --outstanding;
      // Awaiting the deformation runs it to its end, which lowers the gate to `outstanding`:
      // contacts are deformed one after the other, never two at once.
      co_await DeformSequence(contact.point, v, maxCollisionMagnitude, contact.normal, contact, true);
    }
    // Only damaging contacts count towards the limit. The test comes after the work, so the first
    // contact is handled whatever the limit is.
    if (used >= maxCollisionPoints) break;
  }
  // Started even when no contact did damage, because Finalize is what opens the gate again. It is
  // not awaited, so PartDamage runs without waiting for the meshes to be written.
  StartCoroutine(Finalize());
  if (VehicleHealth* health = vehicleHealth_.Get()) health->PartDamage();
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references to a caller's contact or point could dangle after the wait.
Sequence VehicleDamage::DeformSequence(Vec3 damagePoint, Vec3 damageForce, float damageForceLimit, Vec3 surfaceNormal,
                                       ContactPoint colPoint, bool useContactPoint) {
  const Vec3 givenPosition = transform().position();
  const Quat givenRotation = transform().rotation();
  co_await WaitFixedStep();
  // The point was given on the car as it stood then; the step has moved it since.
  const CarryAlong carry(givenPosition, givenRotation, transform());
  damagePoint = carry.Point(damagePoint);
  damageForce = carry.Direction(damageForce);
  surfaceNormal = carry.Direction(surfaceNormal);
  colPoint.point = carry.Point(colPoint.point);
  colPoint.normal = carry.Direction(colPoint.normal);
  Deform(damagePoint, damageForce, damageForceLimit, surfaceNormal, colPoint, useContactPoint);
  --damageCompleteState;
}

void VehicleDamage::Deform(Vec3 damagePoint, Vec3 damageForce, float damageForceLimit, Vec3 surfaceNormal,
                           const ContactPoint& colPoint, bool useContactPoint) {
  // Sets the reach of the dent: with damageFactor 1, a force of 20 below maxCollisionMagnitude and
  // strength 0.25, it is 1 × 20 × 0.75 = 15. damageForceLimit has no part in it and only shortens
  // the push.
  const float magnitude = damageFactor * std::min(Magnitude(damageForce), maxCollisionMagnitude) * (1 - strength);
  const Falloff falloff = Falloff::ForMagnitude(magnitude);
  const float k = falloff.k;
  const Vec3 limited = ClampMagnitude(damageForce, damageForceLimit);
  const Vec3 direction = Normalized(damageForce);
  float mass = 1;
  if (useContactPoint) {
    damagePoint = colPoint.point;
    surfaceNormal = colPoint.normal;
    const Collider* other = colPoint.otherCollider.Get();
    const Rigidbody* otherBody = other ? other->attachedRigidbody() : nullptr;
    const Rigidbody* own = rb.Get();
    // A lighter body dents less: 750 against an own mass of 1500 gives 0.5. A heavier one is held
    // at 1, and something without a rigid body, such as a wall, keeps the 1 set above.
    if (otherBody && own && own->mass() > 0) mass = Clamp(otherBody->mass() / own->mass(), 0.0f, 1.0f);
  }
  const Vec3 carPosition = tr ? tr->position() : transform().position();
  // A hit along the surface normal and straight at the car's centre gives 1 × (1 + 1) × 0.5 = 1;
  // one pointing directly away from the centre gives 0.
  const float surface = vehicle::SurfaceFactor(surfaceNormal, direction, carPosition, damagePoint);
  const float shatterForce = magnitude * surface * mass;

  // Glass: the seam keeper of the last pane still whole shapes the dents below.
  Transform* seam = nullptr;
  for (const Ref<ShatterPart>& ref : shatterParts_) {
    ShatterPart* pane = ref.Get();
    if (!pane || pane->shattered) continue;
    // Set before the pane may shatter, so a pane broken by this very hit still lends its seam
    // keeper to the dents.
    seam = pane->seamKeeper.Get();
    // The pane must be both near and weak enough: a shatterForce of 10 reaches panes closer than 1
    // whose breakForce is under 10.
    if (Distance(pane->transform().position(), damagePoint) < shatterForce * 0.1f && pane->breakForce < shatterForce)
      pane->Shatter();
  }

  const bool dents = SqrMagnitude(limited) > 0 && strength < 1;
  if (dents) {
    vehicle::MeshDent dent;
    dent.direction = direction;
    dent.scale = surface * mass;
    dent.seamless = seamlessDeform;
    dent.perlin = usePerlinNoise;
    const Mat4 seamFromWorld = seam ? seam->worldToLocalMatrix() : Mat4(1.0f);
    // One `dent` serves all meshes: the values set above hold for the whole hit, while point, push
    // and seam are worked out again for each mesh's own space.
    for (size_t i = 0; i < deformAbleMeshes.size(); ++i) {
      MeshFilter* filter = deformAbleMeshes[i].Get();
      if (!filter) continue;
      const Transform& t = filter->transform();
      dent.point = t.InverseTransformPoint(damagePoint);
      dent.push = ClampMagnitude(t.InverseTransformDirection(limited), k);
      dent.useSeam = seam && !seamlessDeform;
      // Read from right to left: mesh space to world, then world to the seam keeper's space.
      if (dent.useSeam) dent.meshToSeam = seamFromWorld * t.localToWorldMatrix();
      // The flag is only ever set here, so a later hit that misses this mesh does not cancel a
      // dent still waiting to be written.
      if (vehicle::DentVertices(meshVertices[i], dent, falloff, false)) damagedMeshes[i] = true;
    }
    // Colliders use the same falloff, so the physics shape follows the visible dent, without the
    // projection and noise.
    for (size_t i = 0; i < deformColliders.size(); ++i) {
      MeshCollider* collider = deformColliders[i].Get();
      if (!collider) continue;
      const Transform& t = collider->transform();
      dent.point = t.InverseTransformPoint(damagePoint);
      dent.push = ClampMagnitude(t.InverseTransformDirection(limited), k);
      if (vehicle::DentVertices(colVertices[i], dent, falloff, true)) damagedCols[i] = true;
    }
    DisplaceParts(damagePoint, limited, k, surface, mass, shatterForce);
  }
}

void VehicleDamage::DisplaceParts(const Vec3& damagePoint, const Vec3& force, float k, float surface, float mass,
                                  float shatterForce) {
  // Only k is filled in; the loop below tests F itself and does not use the squared reach.
  const Falloff falloff = [k] {
    Falloff f;
    f.k = k;
    return f;
  }();
  const Vec3 push = ClampMagnitude(force, k);
  const Vec3 along = Normalized(force);
  for (const Ref<Transform>& ref : displaceParts) {
    Transform* t = ref.Get();
    if (!t) continue;
    const float d = Distance(t->position(), damagePoint);
    float f = falloff.F(d);
    // Written as a negated test so that a falloff that is not a number is skipped too.
    if (!(f > 0.001f)) continue;
    // The weight is at most 0.01 × k, so with k = 2 a part right beside the hit moves at most 2 ×
    // 0.02 = 0.04, before surface and mass reduce it.
    const Vec3 move = push * (surface * falloff.Weight(f) * mass);
    t->SetPosition(t->position() + move);

    GameObject& go = t->gameObject();
    if (auto* part = go.GetComponent<DetachablePart>()) {
      part->health -= 1;
      // Loosening is tried before breaking: with looseForce 5, breakForce 20 and shatterForce 30,
      // the part gets Detach(true). A negative looseForce rules loosening out and leaves only the
      // break test.
      if (part->looseForce >= 0 && part->looseForce < shatterForce) {
        // Taken after the move above, so the stored position includes this hit's displacement.
        part->initialPos = t->localPosition();
        part->Detach(true);
      } else if (part->breakForce < shatterForce) {
        part->Detach(false);
      }
    } else if (Transform* parent = t->parent()) {
      if (auto* parentPart = parent->gameObject().GetComponent<DetachablePart>()) {
        if (!parentPart->detached) {
          if (parentPart->looseForce >= 0 && parentPart->looseForce < shatterForce) {
            parentPart->initialPos = parent->localPosition();
            parentPart->Detach(true);
          } else if (parentPart->breakForce < shatterForce) {
            parentPart->Detach(false);
          }
        } else if (parentPart->hinge) {
          // The parent has already come loose and hangs on its hinge, so the displacement goes
          // into the hinge's anchor, in the parent's own space.
          parentPart->displacedAnchor += parent->InverseTransformVector(move);
        }
      }
    }

    // A part hit right at its origin has an infinite falloff; it bends as if at full weight.
    if (!std::isfinite(f)) f = falloff.Weight(f);
    if (auto* suspension = go.GetComponent<Suspension>()) {
      Wheel* wheel = suspension->wheel.Get();
      // With ignoreGroundedWheels set, a wheel standing on the ground protects its whole
      // suspension: no bend, no damage, no jam.
      if (wheel && (!wheel->grounded || !ignoreGroundedWheels)) {
        // For example, k = 2, surface 0.5, f = 0.02 and mass 1 give g = 0.02, h = 0.2 and a bend
        // of 0.4 degrees.
        const float g = k * surface * f;
        const float h = g * 10 * mass;
        const Vec3 pivot = t->TransformPoint(suspension->damagePivot);
        // The turning axis lies across the force. When the hit is exactly in line with the part,
        // the projection is zero and there is no axis to turn about, hence the length test before
        // RotateAround.
        const Vec3 axis = ProjectOnPlane(damagePoint - t->position(), -along);
        // The unclamped falloff grows without bound next to the hit: a corner struck almost
        // at its pivot would spin through many turns. It bends at most kMaxBend degrees
        // (by then its wheel has long come off).
        const float bend = std::min(g * 20 * mass, kMaxBend);
        if (SqrMagnitude(axis) > 0) t->RotateAround(pivot, Normalized(axis), bend);
        wheel->damage += h;
        // Jamming and detaching depend on this hit's h alone, not on the sum in wheel->damage, and
        // one hit can cause both.
        if (h > suspension->jamForce) suspension->jammed = true;
        if (h > wheel->detachForce) wheel->Detach();
        for (const Ref<SuspensionPart>& partRef : suspension->movingParts) {
          SuspensionPart* moving = partRef.Get();
          if (!moving) continue;
          Transform* connected = moving->connectObj.Get();
          // Hubs, solid axles and links joined to another suspension part keep their connect
          // point; the rest follow the displacement. Repair must skip the same ones.
          if (!connected || moving->isHub || moving->solidAxle) continue;
          if (connected->gameObject().GetComponent<SuspensionPart>()) continue;
          moving->connectPoint += connected->InverseTransformVector(move);
        }
      }
    }
    if (auto* hover = go.GetComponent<HoverWheel>()) {
      // The same strength as h above, tested against the hover wheel's own limit.
      if ((!hover->grounded || !ignoreGroundedWheels) && hover->detachForce < k * surface * f * 10 * mass)
        hover->Detach();
    }
  }
}

// Each entry costs a step whether dented or not: three meshes and two colliders take 1 + 3 + 2 = 6
// waits before the gate opens.
Sequence VehicleDamage::Finalize() {
  // One mesh per physics step, like the rest of the damage work.
  co_await WaitFixedStep();
  for (size_t i = 0; i < deformAbleMeshes.size(); ++i) {
    if (damagedMeshes[i]) WriteMesh(i);
    // Cleared before the wait, so a dent made by ApplyDamage in the meantime sets it again and is
    // left for a later write.
    damagedMeshes[i] = false;
    co_await WaitFixedStep();
  }
  for (size_t i = 0; i < deformColliders.size(); ++i) {
    if (damagedCols[i]) WriteCollider(i);
    damagedCols[i] = false;
    co_await WaitFixedStep();
  }
  damageCompleteState = kIdle;
}

void VehicleDamage::WriteMesh(size_t i) {
  Mesh* mesh = tempMeshes[i].get();
  if (!mesh) return;
  const std::vector<Vec3>& verts = meshVertices[i].verts;
  // Copying in place keeps the mesh's storage; it is replaced only when the vertex counts differ.
  if (mesh->vertices.size() == verts.size()) std::copy(verts.begin(), verts.end(), mesh->vertices.begin());
  else mesh->vertices = verts;
  if (calculateNormals) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  mesh->MarkDirty();
}

void VehicleDamage::WriteCollider(size_t i) {
  CollisionMesh* shape = tempCols[i].get();
  MeshCollider* collider = deformColliders[i].Get();
  if (!shape || !collider) return;
  const std::vector<Vec3>& verts = colVertices[i].verts;
  if (shape->vertices.size() == verts.size()) std::copy(verts.begin(), verts.end(), shape->vertices.begin());
  else shape->vertices = verts;
  // Setting the mesh to none and back makes the physics rebuild the shape.
  collider->SetMesh(nullptr);
  // Passes the shared pointer from tempCols, so from now on the collider uses the very copy that
  // later dents are written into.
  collider->SetMesh(tempCols[i]);
}

// Writes the waiting dents at once instead of one per physics step. It leaves damageCompleteState
// alone, so a Finalize under way still has to open the gate.
void VehicleDamage::WriteBackAll() {
  for (size_t i = 0; i < deformAbleMeshes.size(); ++i) {
    if (damagedMeshes[i]) WriteMesh(i);
    damagedMeshes[i] = false;
  }
  for (size_t i = 0; i < deformColliders.size(); ++i) {
    if (damagedCols[i]) WriteCollider(i);
    damagedCols[i] = false;
  }
}

void VehicleDamage::FinalizeDamage() { StartCoroutine(Finalize()); }

void VehicleDamage::ApplyDamage(const ContactPoint& contact, const Vec3& colVel) {
  // An infinite limit leaves the force whole; Deform still holds the push to length k.
  ApplyDamage(contact, colVel, std::numeric_limits<float>::infinity());
}

void VehicleDamage::ApplyDamage(const ContactPoint& contact, const Vec3& colVel, float damageForceLimit) {
  // The dent comes only after a physics step, so nothing has changed yet when this returns.
  StartCoroutine(DeformSequence(contact.point, colVel, damageForceLimit, contact.normal, contact, true));
  FinalizeDamage();
}

void VehicleDamage::ApplyDamage(const Vec3& damagePoint, const Vec3& damageForce) {
  ApplyDamage(damagePoint, damageForce, std::numeric_limits<float>::infinity());
}

void VehicleDamage::ApplyDamage(const Vec3& damagePoint, const Vec3& damageForce, float damageForceLimit) {
  // Without a contact, the force's own direction serves as the surface normal, which makes the hit
  // count as square on, and no other body's mass can reduce it.
  StartCoroutine(DeformSequence(damagePoint, damageForce, damageForceLimit, Normalized(damageForce), nullContact, false));
  FinalizeDamage();
}

void VehicleDamage::ApplyDamage(const std::vector<Vec3>& damagePoints, const Vec3& damageForce) {
  ApplyDamage(damagePoints, damageForce, std::numeric_limits<float>::infinity());
}

void VehicleDamage::ApplyDamage(const std::vector<Vec3>& damagePoints, const Vec3& damageForce, float damageForceLimit) {
  for (const Vec3& point : damagePoints)
    StartCoroutine(DeformSequence(point, damageForce, damageForceLimit, Normalized(damageForce), nullContact, false));
  // One Finalize serves all the points, so each dented mesh is written once rather than once per
  // point.
  FinalizeDamage();
}

// Works at once, without waiting for physics steps. A mesh still flagged from an earlier dent does
// no harm: a later write copies the restored vertices.
void VehicleDamage::Repair() {
  for (const Ref<Transform>& ref : damageParts) {
    Transform* t = ref.Get();
    if (!t) continue;
    if (auto* motor = t->gameObject().GetComponent<Motor>()) motor->health = 1;
    if (auto* transmission = t->gameObject().GetComponent<Transmission>()) transmission->health = 1;
  }
  for (size_t i = 0; i < deformAbleMeshes.size(); ++i) {
    meshVertices[i].Restore();
    Mesh* mesh = tempMeshes[i].get();
    if (!mesh) continue;
    const std::vector<Vec3>& verts = meshVertices[i].verts;
    if (mesh->vertices.size() == verts.size()) std::copy(verts.begin(), verts.end(), mesh->vertices.begin());
    else mesh->vertices = verts;
    // The normals are recalculated whatever calculateNormals says, unlike in WriteMesh.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->MarkDirty();
  }
  for (const Ref<ShatterPart>& ref : shatterParts_) {
    ShatterPart* pane = ref.Get();
    if (!pane || !pane->shattered) continue;
    pane->shattered = false;
    if (Renderer* r = pane->renderer.Get()) {
      // A pane with a broken material gets its first material back; one without has its renderer
      // switched on again.
      if (pane->brokenMat) r->SetSharedMaterial(pane->initialMat);
      else r->SetEnabled(true);
    }
  }
  for (size_t i = 0; i < deformColliders.size(); ++i) {
    colVertices[i].Restore();
    CollisionMesh* shape = tempCols[i].get();
    MeshCollider* collider = deformColliders[i].Get();
    if (!shape || !collider) continue;
    shape->vertices = colVertices[i].verts;
    collider->SetMesh(nullptr);
    collider->SetMesh(tempCols[i]);
  }
  for (size_t i = 0; i < displaceParts.size(); ++i) {
    Transform* t = displaceParts[i].Get();
    if (!t) continue;
    GameObject& go = t->gameObject();
    auto* part = go.GetComponent<DetachablePart>();
    Transform* parent = t->parent();
    if (part) {
      // A loose part goes back onto the car first, so the local position is the car's.
      part->Reattach(initialPartPositions[i]);
    } else if (parent) {
      if (auto* parentPart = parent->gameObject().GetComponent<DetachablePart>()) parentPart->Reattach();
    }
    // Set after reattaching, because a local position only means the stored place once the part is
    // under its old parent.
    t->SetLocalPosition(initialPartPositions[i]);
    if (auto* suspension = go.GetComponent<Suspension>()) {
      t->SetLocalRotation(suspension->initialRotation);
      suspension->jammed = false;
      for (const Ref<SuspensionPart>& partRef : suspension->movingParts) {
        SuspensionPart* moving = partRef.Get();
        if (!moving) continue;
        Transform* connected = moving->connectObj.Get();
        // The same exceptions as in DisplaceParts, so the connect points that hits can shift are
        // the ones put back.
        if (!connected || moving->isHub || moving->solidAxle) continue;
        if (connected->gameObject().GetComponent<SuspensionPart>()) continue;
        moving->connectPoint = moving->initialConnectPoint;
      }
    }
  }
  if (VehicleController* controller = vp.Get()) {
    // Wheels are reached through the controller, not through displaceParts, so a car without a
    // controller gets none of them repaired.
    for (const Ref<Wheel>& ref : controller->wheels) {
      Wheel* wheel = ref.Get();
      if (!wheel) continue;
      wheel->Reattach();
      wheel->popped = false;
      wheel->airLeakTime = -1;
      wheel->damage = 0;
      wheel->tyrePressure = wheel->initialTyrePressure;
    }
    for (const Ref<HoverWheel>& ref : controller->hoverWheels)
      if (HoverWheel* hover = ref.Get()) hover->Reattach();
  }
}

void VehicleDamage::On_Destroy() {
  for (const Ref<Transform>& ref : displaceParts) {
    Transform* t = ref.Get();
    if (!t) continue;
    // A detachable part without a parent no longer belongs to the car's hierarchy and would stay
    // behind in the world. The branch below does the same for a displaced piece whose parent has
    // come off.
    if (t->gameObject().GetComponent<DetachablePart>() && !t->parent()) {
      Destroy(&t->gameObject());
    } else if (Transform* parent = t->parent()) {
      if (parent->gameObject().GetComponent<DetachablePart>() && !parent->parent()) Destroy(&parent->gameObject());
    }
  }
}
