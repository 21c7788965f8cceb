// The damage model on a real car: which collisions and contacts turn into damage, the gate
// and the write-back, the forms of deformation, and repair.
#include <gtest/gtest.h>

#include <limits>

#include "flow/Keys.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/DetachablePart.h"
#include "platform/vehicle/FlipControl.h"
#include "platform/vehicle/ShatterPart.h"
#include "platform/vehicle/Suspension.h"
#include "platform/vehicle/VehicleFixture.h"
#include "platform/vehicle/Wheel.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/VehicleHealth.h"

namespace cc {
namespace {

using test::VehicleWorld;

// A car parked on the ground with a wall far off whose collider stands in as what it hits.
struct DamageRig {
  // Declared first so that the world is there before the constructor body puts anything into it,
  // and is destroyed last.
  VehicleWorld w;
  GameObject* car = nullptr;
  VehicleDamage* damage = nullptr;
  BoxCollider* wall = nullptr;

  DamageRig() {
    w.Ground();
    GameObject* wallObject = GameObject::Create("Wall");
    wallObject->transform().SetPosition(Vec3(0, 1.5f, 80));
    wall = wallObject->AddComponent<BoxCollider>();
    wall->SetSize(Vec3(8, 3, 1));
    car = w.Car("Cruiser");
    damage = car->GetComponent<VehicleDamage>();
    // The car needs this second to come to rest on its wheels; the test of spared wheels relies on
    // them being grounded.
    w.Seconds(1);
  }
  // A point on the car, in its own frame.
  Vec3 At(const Vec3& local) const { return car->transform().TransformPoint(local); }
  // Half the car's length, so +Nose() is the front end in the car's frame and −Nose() the tail.
  float Nose() const { return content::FindCar("Cruiser")->length * 0.5f; }
  // A collision at `points` (car frame) with velocity `v` (world) pushing into the car.
  Collision Hit(const Vec3& v, const std::vector<Vec3>& points, Collider* other = nullptr) const {
    // The points become world positions here, at the pose the car has now; moving the car
    // afterwards leaves the contacts behind. Each normal runs along v, so the push meets the
    // surface squarely at full strength.
    Collision c;
    c.relativeVelocity = v;
    c.collider = other ? other : wall;
    for (const Vec3& p : points) {
      ContactPoint contact;
      contact.point = At(p);
      contact.normal = Normalized(v);
      contact.otherCollider = other ? other : wall;
      c.contacts.push_back(contact);
    }
    return c;
  }
  // Vertices of the render meshes away from where the car was built.
  int Moved() const {
    // Compares the working vertices with the built ones exactly, so a repair that comes back
    // merely close still counts as moved. It does not look at the meshes on display, which may lag
    // behind during the write-back.
    int n = 0;
    for (const vehicle::meshVerts& m : damage->meshVertices)
      for (size_t i = 0; i < m.verts.size(); ++i) n += m.verts[i] != m.initialVerts[i];
    return n;
  }
  // Vertices moved within `radius` of a point in the car's frame.
  int MovedNear(const Vec3& local, float radius) const {
    // Distance is measured from where a vertex was built, not from where the dent pushed it, so a
    // deep dent cannot move vertices out of the radius. meshVertices and deformAbleMeshes are read
    // by the same index and must stay parallel.
    int n = 0;
    const Vec3 world = At(local);
    for (size_t k = 0; k < damage->meshVertices.size(); ++k) {
      const Transform& t = damage->deformAbleMeshes[k]->transform();
      const vehicle::meshVerts& m = damage->meshVertices[k];
      for (size_t i = 0; i < m.verts.size(); ++i)
        if (m.verts[i] != m.initialVerts[i] && Distance(t.TransformPoint(m.initialVerts[i]), world) < radius) ++n;
    }
    return n;
  }
  // Sixty steps give a pass time to deform and then write back its meshes and colliders one frame
  // at a time; the gate is expected to be idle again afterwards.
  void Settle() { w.Steps(60); }
};

TEST(VehicleDamage, CollisionsAtOrBelowOneMetrePerSecondDoNothing) {
  struct Case {
    float speed;
    bool starts;
  } cases[] = {{0.9f, false}, {1.0f, false}, {1.1f, true}};
  for (const Case& c : cases) {
    // Each speed gets a fresh rig, since the cooldown and the shut gate of one pass would
    // otherwise swallow the next collision. 1.0 itself is on the harmless side of the limit.
    DamageRig r;
    r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, -c.speed), {{0, 0.4f, r.Nose()}}));
    // Two steps are enough for a pass to start and too few for it to finish, so the gate is read
    // while still shut.
    r.w.Steps(2);
    // A pass that starts takes the cooldown, shuts the gate and plays the crash sound.
    EXPECT_EQ(r.damage->hitTime > 0, c.starts) << c.speed;
    EXPECT_EQ(r.damage->damageCompleteState != VehicleDamage::kIdle, c.starts) << c.speed;
    EXPECT_EQ(r.damage->vp->crashSnd->VoiceCount(), c.starts ? 1 : 0) << c.speed;
    r.Settle();
    EXPECT_EQ(r.damage->damageCompleteState, VehicleDamage::kIdle);
  }
}

TEST(VehicleDamage, FullStrengthNeitherDeformsNorPlaysTheCrashSound) {
  DamageRig r;
  // A 30 m/s blow on the nose dents a car of ordinary strength, as the hit point test shows; here
  // strength alone has to stop it.
  r.damage->strength = 1;
  r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, -30), {{0, 0.4f, r.Nose()}}));
  r.Settle();
  EXPECT_EQ(r.Moved(), 0);
  EXPECT_EQ(r.damage->vp->crashSnd->VoiceCount(), 0);
}

TEST(VehicleDamage, OneCrashSoundPerPassLoudAtTenMetresPerSecond) {
  for (float speed : {5.0f, 10.0f, 25.0f}) {
    DamageRig r;
    // Two qualifying contacts go in and one voice is expected, so the sound belongs to the pass
    // and not to the contact.
    r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, -speed), {{-0.6f, 0.4f, r.Nose()}, {0.6f, 0.4f, r.Nose()}}));
    r.w.Steps(2);
    const auto& voices = r.damage->vp->crashSnd->voices();
    ASSERT_EQ(voices.size(), 1u) << speed;
    // Volume is a tenth of the speed, capped at 1: 5 m/s gives 0.5, 10 gives 1, and 25 gives 1
    // instead of 2.5.
    EXPECT_NEAR(voices[0].volumeScale, std::min(speed * 0.1f, 1.0f), 1e-5f);
  }
}

TEST(VehicleDamage, OnlyTheFirstTwoQualifyingContactsDeform) {
  DamageRig r;
  const float z = r.Nose(), y = 0.4f;
  // Five corners of the car, far enough apart that each dent is its own.
  const std::vector<Vec3> points = {{-0.8f, y, z}, {0.8f, y, z}, {-0.8f, y, -z}, {0.8f, y, -z}, {0, 1.1f, 0}};
  // Order decides which contacts count: the two at the nose come first and use up the quota, so
  // the two at the tail and the one on the roof must leave no mark.
  r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, -25), points));
  r.Settle();
  EXPECT_GT(r.MovedNear(points[0], 0.3f), 0);
  EXPECT_GT(r.MovedNear(points[1], 0.3f), 0);
  for (size_t i = 2; i < points.size(); ++i) EXPECT_EQ(r.MovedNear(points[i], 0.3f), 0) << "contact " << i;
}

TEST(VehicleDamage, ScrapesAndContactsOffTheDamageMaskDoNotCount) {
  DamageRig r;
  const float z = r.Nose();
  GameObject* ghost = GameObject::Create("Ghost");
  ghost->layer = 9;
  ghost->transform().SetPosition(Vec3(40, 0, 40));
  auto* ghostCollider = ghost->AddComponent<BoxCollider>();
  // The mask is shared by every vehicle in the process, so it is saved here and put back before
  // the checks; otherwise layer 9 would stay harmless for later tests.
  const uint32_t mask = VehicleGlobals::damageMask;
  VehicleGlobals::damageMask = mask & ~(1u << 9);
  // The first contact lies 1 cm under the ignore height and the second is handed to the ghost
  // below. The two at the tail qualify, and they dent just if the skipped ones were not counted
  // against the limit of two.
  Collision hit = r.Hit(Vec3(0, 0, -25), {{-0.8f, r.damage->collisionIgnoreHeight - 0.01f, z}, {0.8f, 0.4f, z}, {-0.8f, 0.4f, -z}, {0.8f, 0.4f, -z}});
  hit.contacts[1].otherCollider = ghostCollider;  // a layer that cannot damage the car
  r.damage->OnCollisionEnter(hit);
  r.Settle();
  VehicleGlobals::damageMask = mask;
  EXPECT_EQ(r.MovedNear({-0.8f, 0, z}, 0.25f), 0) << "ground scrape";
  EXPECT_EQ(r.MovedNear({0.8f, 0.4f, z}, 0.25f), 0) << "outside the damage mask";
  EXPECT_GT(r.MovedNear({-0.8f, 0.4f, -z}, 0.3f), 0) << "skipped contacts do not use up the two";
  EXPECT_GT(r.MovedNear({0.8f, 0.4f, -z}, 0.3f), 0);
}

TEST(VehicleDamage, TwoCollisionsInOneStepDeformOnce) {
  DamageRig r;
  const float z = r.Nose();
  r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, -20), {{0, 0.4f, z}}));
  // No step runs between the two calls, so the second arrives before the pass of the first has
  // begun. It hits the opposite end, which shows which of the two was kept.
  r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, 20), {{0, 0.4f, -z}}));
  r.Settle();
  EXPECT_GT(r.MovedNear({0, 0.4f, z}, 0.4f), 0);
  EXPECT_EQ(r.MovedNear({0, 0.4f, -z}, 0.6f), 0);
}

TEST(VehicleDamage, AHitDentsWhereTheCarWasStruckThoughTheCarMovesOnBeforeTheDent) {
  // A slow frame runs several physics steps after the one that found the hit, before the
  // pass at its end, and more before the dent at the end of the next frame: by then a fast
  // car is metres on and may have turned.
  DamageRig r;
  const float z = r.Nose();
  const Vec3 nose(0, 0.4f, z), tail(0, 0.4f, -z);
  // Teleports the car by a world offset and turns it about the vertical, standing in for the
  // motion between hit and dent without letting physics change anything else.
  auto moveOn = [&](const Vec3& by, float turn) {
    Transform& t = r.car->transform();
    t.SetPositionAndRotation(t.position() + by, AngleAxis(turn, kVecUp) * t.rotation());
  };
  r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, -20), {nose}));
  // The car advances by its full length. With a nose at z = 2 it moves 4 m, and the struck point
  // is then at z = −2 in its frame, exactly the tail. A contact converted to the car's frame too
  // late would dent there.
  moveOn(Vec3(0, 0, 2 * z), 0);  // where it was struck is now behind its tail
  // One step starts the pass, and the check after it makes sure the second move falls between that
  // start and the dent.
  r.w.Steps(1);
  ASSERT_NE(r.damage->damageCompleteState, VehicleDamage::kIdle);
  moveOn(Vec3(3, 0, 0), 90);
  r.Settle();
  EXPECT_GT(r.MovedNear(nose, 0.4f), 0);
  EXPECT_EQ(r.MovedNear(tail, 0.6f), 0);
}

TEST(VehicleDamage, WriteBackTakesAFrameEachAndIgnoresCollisionsMeanwhile) {
  DamageRig r;
  const size_t meshes = r.damage->deformAbleMeshes.size(), colliders = r.damage->deformColliders.size();
  ASSERT_GE(meshes, 10u);
  // Both counts feed the frame bounds below, so they are pinned first: with few meshes, a
  // write-back done in a single frame could pass for one spread out.
  ASSERT_EQ(colliders, 8u);
  const float z = r.Nose();
  r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, -20), {{0, 0.4f, z}}));
  // Count the frames the gate stays shut, poking it with a new collision in every one.
  int closed = 0;
  // The limit of 200 ends the loop if the gate never reopens, and the upper bound below then
  // fails. The state is tested before the poke, because a collision sent through an open gate
  // would start a fresh pass.
  for (int frame = 0; frame < 200; ++frame) {
    r.w.Steps(1);
    if (r.damage->damageCompleteState == VehicleDamage::kIdle) break;
    ++closed;
    r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, 20), {{0, 0.4f, -z}}));
  }
  // One frame goes to each mesh and each collider, plus one to three around them. Ten meshes and
  // eight colliders would keep the gate shut for 19 to 21 frames.
  EXPECT_GE(closed, static_cast<int>(1 + meshes + colliders));
  EXPECT_LE(closed, static_cast<int>(3 + meshes + colliders));
  r.Settle();
  EXPECT_EQ(r.MovedNear({0, 0.4f, -z}, 0.6f), 0) << "collisions during the write-back are dropped";
  // The render meshes now show the working positions.
  for (size_t i = 0; i < meshes; ++i) EXPECT_EQ(r.damage->tempMeshes[i]->vertices, r.damage->meshVertices[i].verts);
}

TEST(VehicleDamage, ABlowAgainstTheSurfaceChangesNothingButPartHealth) {
  DamageRig r;
  Transform* hood = r.car->transform().FindDeep("Hood");
  auto* part = hood->gameObject().GetComponent<DetachablePart>();
  const float health = part->health;
  // The force points out of the car along the normal: s = 0, F = 0.
  ContactPoint contact;
  contact.point = hood->position();
  contact.normal = -r.car->transform().forward();
  contact.otherCollider = r.wall;
  // Calls ApplyDamage directly with a force exactly opposite to the contact normal. Even at 40
  // nothing may bend, come off or shatter; the hood just loses one point of health for being
  // touched.
  r.damage->ApplyDamage(contact, r.car->transform().forward() * 40.0f);
  r.Settle();
  EXPECT_EQ(r.Moved(), 0);
  EXPECT_FALSE(part->detached);
  EXPECT_EQ(part->health, health - 1);
  for (const Ref<ShatterPart>& pane : r.damage->shatterParts_) EXPECT_FALSE(pane->shattered);
  EXPECT_EQ(r.damage->damageCompleteState, VehicleDamage::kIdle);
}

TEST(VehicleDamage, LooseForceMinusOneIsNeverLoosenedOnlyTornOff) {
  // The push is 40, so a breakForce of 1000 holds the door and one of 1 tears it off. With
  // looseForce at −1 there is no hanging stage in between, hence no hinge in either case.
  for (float breakForce : {1000.0f, 1.0f}) {
    DamageRig r;
    auto* door = r.car->transform().FindDeep("DoorFL")->gameObject().GetComponent<DetachablePart>();
    door->looseForce = -1;
    door->breakForce = breakForce;
    // The point lies 5 cm outside the left door and the force runs along +x, into the car.
    r.damage->ApplyDamage(door->transform().position() + Vec3(-0.05f, 0, 0), Vec3(40, 0, 0));
    r.Settle();
    EXPECT_EQ(door->detached, breakForce < 40) << breakForce;
    EXPECT_FALSE(door->hinge) << "never left hanging";
  }
}

TEST(VehicleDamage, AHitOnAHangingDoorShiftsItsHingeAnchor) {
  DamageRig r;
  Transform* doorTransform = r.car->transform().FindDeep("DoorFL");
  auto* door = doorTransform->gameObject().GetComponent<DetachablePart>();
  GameObject* handle = GameObject::Create("Handle", doorTransform);
  handle->transform().SetLocalPosition(Vec3(-0.05f, 0, 0));
  // Entering the handle in displaceParts makes it a part the damage pass can push. As it sits
  // under the door, pushing it has to carry over to the door's hinge.
  r.damage->displaceParts.emplace_back(&handle->transform());
  // true leaves the door hanging on a hinge, where false would drop it. It has to hang before the
  // blow, since the anchor shift concerns a door already loose.
  door->Detach(true);
  ASSERT_TRUE(door->hinge);
  r.damage->ApplyDamage(handle->transform().position(), Vec3(10, 0, 0));
  r.Settle();
  EXPECT_TRUE(door->hinge) << "hangs on, not detached again";
  EXPECT_GT(Magnitude(door->displacedAnchor), 0.0f);
}

TEST(VehicleDamage, GroundedWheelsAreSparedWhenAsked) {
  for (bool ignore : {true, false}) {
    DamageRig r;
    r.damage->ignoreGroundedWheels = ignore;
    auto* corner = r.car->transform().FindDeep("Suspension FL")->gameObject().GetComponent<Suspension>();
    // Without a wheel on the ground the ignoring case would prove nothing, so this is required
    // before the hit.
    ASSERT_TRUE(corner->wheel->grounded);
    const Quat before = corner->transform().localRotation();
    // Strikes 0.3 m outboard of the corner, a little above and ahead of it, pushing inward. The
    // same blow must bend the corner and hurt the wheel when grounded wheels are not ignored.
    r.damage->ApplyDamage(corner->transform().position() + Vec3(-0.3f, 0.1f, 0.2f), Vec3(30, 0, 0));
    r.w.Steps(3);
    EXPECT_EQ(corner->wheel->damage > 0, !ignore) << ignore;
    EXPECT_EQ(corner->transform().localRotation() != before, !ignore) << ignore;
  }
}

TEST(VehicleDamage, RepairAfterHeavyDamageRestoresEverything) {
  DamageRig r;
  // The car stands on its wheels, which would be spared by default rules of this kind; the test
  // needs one knocked off.
  r.damage->ignoreGroundedWheels = false;
  const float z = r.Nose();
  std::vector<Vec3> points;
  // Three positions across by three along make nine blows: at the nose, a metre behind it and at
  // the tail, which reaches the corners as well as the panels.
  for (float x : {-0.9f, 0.0f, 0.9f})
    for (float zz : {z, z - 1.0f, -z}) points.push_back(r.At({x, 0.3f, zz}));
  r.damage->ApplyDamage(points, -r.car->transform().forward() * 60.0f);
  r.Settle();
  auto* vc = r.car->GetComponent<VehicleController>();
  bool wheelOff = false, jammed = false;
  for (const Ref<Wheel>& wheel : vc->wheels) wheelOff |= !wheel->connected();
  for (const Ref<Suspension>& s : vc->suspensions) jammed |= s->jammed;
  ASSERT_GT(r.Moved(), 0);
  ASSERT_TRUE(wheelOff && jammed) << "heavy enough to knock a wheel off and jam a corner";
  // Pressure is lowered by hand so that its return to the initial value is the repair's doing,
  // whatever the crash did to the tyres.
  for (const Ref<Wheel>& wheel : vc->wheels) wheel->tyrePressure = 0.2f;

  // No step runs between the repair and the checks that follow, so it has to take effect within
  // the call, displayed meshes and collision meshes included, without the frame-by-frame
  // write-back.
  r.damage->Repair();
  EXPECT_EQ(r.Moved(), 0);
  for (size_t i = 0; i < r.damage->tempMeshes.size(); ++i)
    EXPECT_EQ(r.damage->tempMeshes[i]->vertices, r.damage->meshVertices[i].initialVerts);
  for (size_t i = 0; i < r.damage->tempCols.size(); ++i)
    EXPECT_EQ(r.damage->tempCols[i]->vertices, r.damage->colVertices[i].initialVerts);
  for (const Ref<Wheel>& wheel : vc->wheels) {
    EXPECT_TRUE(wheel->connected());
    EXPECT_EQ(wheel->tyrePressure, wheel->initialTyrePressure);
    EXPECT_EQ(wheel->damage, 0);
    EXPECT_FALSE(wheel->popped);
  }
  for (const Ref<Suspension>& s : vc->suspensions) {
    EXPECT_FALSE(s->jammed);
    EXPECT_EQ(s->transform().localRotation(), s->initialRotation);
  }
  // Parts and their initial positions are matched by index. Equality is exact, so repair must put
  // the stored position back instead of undoing the shift.
  for (size_t i = 0; i < r.damage->displaceParts.size(); ++i) {
    const Transform* t = r.damage->displaceParts[i].Get();
    EXPECT_EQ(t->localPosition(), r.damage->initialPartPositions[i]) << t->gameObject().name;
    if (auto* part = t->gameObject().GetComponent<DetachablePart>()) {
      EXPECT_FALSE(part->detached);
    }
  }
  for (const Ref<ShatterPart>& pane : r.damage->shatterParts_) EXPECT_FALSE(pane->shattered);
  r.w.Seconds(2);
  EXPECT_GT(r.car->transform().position().y, 0.1f) << "drives on its wheels again";
}

TEST(VehicleDamage, CrashesCostHitPointsOnlyInTheChase) {
  for (const char* mode : {flow::modes::kCareer, flow::modes::kPoliceCarChase}) {
    DamageRig r;
    // The mode is set after the car is built and before it is hit, so the damage code has to
    // consult it at the time of the crash.
    flow::keys::Mode.Set(mode);
    auto* health = r.car->GetComponent<VehicleHealth>();
    const float before = health->currentHealth;
    r.damage->OnCollisionEnter(r.Hit(Vec3(0, 0, -30), {{0.5f, 0.4f, r.Nose()}}));
    r.Settle();
    EXPECT_GT(r.Moved(), 0) << mode;
    // The comparison goes through std::string because two const char* would be compared by
    // address. The dent above is expected in both modes; the loss of health in the chase alone.
    EXPECT_EQ(health->currentHealth < before, std::string(mode) == flow::modes::kPoliceCarChase) << mode;
  }
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// Counts the collisions that begin on the object it sits on.
struct EnterCounter : Component {
  // Rises when a contact begins, not while it lasts, so a resting object leaves the number alone.
  int enters = 0;
  void OnCollisionEnter(const Collision&) override { ++enters; }
};

TEST(VehicleDamage, ADentedHullKeepsItsDentsRestingContactsAndCentreOfMass) {
  DamageRig r;
  // A crate resting on the roof.
  GameObject* crate = GameObject::Create("Crate");
  crate->transform().SetPosition(r.At(Vec3(0, 1.6f, -0.3f)));
  crate->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f, 0.3f, 0.5f));
  crate->AddComponent<Rigidbody>()->SetMass(5);
  auto* counter = crate->AddComponent<EnterCounter>();
  // Two seconds let the crate land and come to rest; any bounces are included in landed, which is
  // then the baseline for the rebuild.
  r.w.Seconds(2);
  const int landed = counter->enters;
  ASSERT_GE(landed, 1) << "landed on the roof";
  const Vec3 centre = r.car->GetComponent<Rigidbody>()->centerOfMass();

  // Dent the nose deeply, through the collision pieces.
  r.damage->ApplyDamage(r.At(Vec3(0, 0.3f, r.Nose())), -r.car->transform().forward() * 80.0f);
  r.Settle();
  EXPECT_EQ(counter->enters, landed) << "rebuilding the hull starts no new contact with what rests on it";
  // The centre must be exactly the one noted before the blow: swapping the hull's shape may not
  // let physics derive a new centre of mass, which would change how the car handles.
  EXPECT_EQ(r.car->GetComponent<Rigidbody>()->centerOfMass(), centre);
  bool dented = false;
  for (size_t i = 0; i < r.damage->deformColliders.size(); ++i)
    dented |= r.damage->deformColliders[i]->mesh()->vertices != r.damage->colVertices[i].initialVerts;
  EXPECT_TRUE(dented);
  // A ray along the car's length meets the nose further back than before.
  RaycastHit hit;
  // The ray starts 2 m ahead of the nose and runs back at the height of the dent. An undented nose
  // would be met at about 2 m, so more than 2.05 means the hull has given way by over 5 cm.
  const Vec3 from = r.At(Vec3(0, 0.3f, r.Nose() + 2));
  ASSERT_TRUE(Physics::Raycast(from, -r.car->transform().forward(), hit, 4));
  EXPECT_GT(hit.distance, 2.05f) << "the dent is in the shape the world collides with";
}

TEST(VehicleDamage, OnDestroyRemovesPartsLeftLyingInTheWorld) {
  DamageRig r;
  auto* door = r.car->transform().FindDeep("DoorFL")->gameObject().GetComponent<DetachablePart>();
  auto* hood = r.car->transform().FindDeep("Hood")->gameObject().GetComponent<DetachablePart>();
  door->Detach(false);
  // The door is dropped free with false and gets two steps in the world, so On_Destroy has to find
  // a part that has left the car.
  r.w.Steps(2);
  r.damage->On_Destroy();
  // Destruction takes effect at the end of the frame, so one step must pass before looking the
  // door up by name.
  r.w.Steps(1);
  EXPECT_EQ(GameObject::Find("DoorFL"), nullptr);
  EXPECT_NE(GameObject::Find("Hood"), nullptr) << "parts still on the car stay";
  EXPECT_FALSE(hood->detached);
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// The same crash played at three frame rates (a step per frame, two per frame, one every
// other frame) dents the car in the same physics steps, so its colliders change in the same
// steps and the car ends exactly where it ended before: a replay at another frame rate
// does not drift away from the run it recorded.
TEST(VehicleDamage, ACrashPlaysOutTheSameAtAnyFrameRate) {
  struct Outcome {
    Vec3 position;
    Quat rotation;
    std::vector<Vec3> dents;
    int dented = 0;
  };
  auto crash = [](float frameTime) {
    VehicleWorld w;
    w.Ground();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition(Vec3(0, 1.5f, 12));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(8, 3, 1));
    GameObject* car = w.Car("Cruiser");
    const int64_t start = PhysicsWorld::Get().stats().steps;
    auto runTo = [&](int64_t steps) {
      while (PhysicsWorld::Get().stats().steps - start < steps) w.harness.engine().Frame(frameTime);
    };
    runTo(30);
    car->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 22));
    runTo(110);
    Outcome out;
    out.position = car->transform().position();
    out.rotation = car->transform().rotation();
    for (const vehicle::meshVerts& m : car->GetComponent<VehicleDamage>()->colVertices) {
      out.dents.insert(out.dents.end(), m.verts.begin(), m.verts.end());
      for (size_t i = 0; i < m.verts.size(); ++i) out.dented += m.verts[i] != m.initialVerts[i];
    }
    return out;
  };
  const Outcome reference = crash(0.02f);
  ASSERT_GT(reference.dented, 0) << "the car hit the wall hard enough to dent";
  for (float frameTime : {0.04f, 0.01f}) {
    SCOPED_TRACE(frameTime);
    const Outcome o = crash(frameTime);
    EXPECT_EQ(o.position, reference.position);
    EXPECT_EQ(o.rotation, reference.rotation);
    EXPECT_TRUE(o.dents == reference.dents) << "the dents differ";
  }
}

}  // namespace
}  // namespace cc
