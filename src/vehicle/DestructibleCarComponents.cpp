/*
 * Answers a ram in the collision callback: sparks first, then, for a hard enough hit, the swap for
 * a wreck, then the lockout. componentStates lets the swap happen once; after it, or after a joint
 * has broken, a hard hit only unparents the loose pieces. The wreck takes over pose and velocities
 * from the live car, so it is created before that car is switched off.
 */
#include "vehicle/DestructibleCarComponents.h"

#include "flow/AccessPoints.h"
#include "flow/ChaseWrecks.h"
#include "flow/Tags.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "vehicle/VehicleHealth.h"

using namespace cc;

void DestructibleCarComponents::Awake() { componentStates = ComponentStates::ComponentNotAdded; }

void DestructibleCarComponents::OnCollisionEnter(const Collision& collision) {
  if (isTriggered) return;
  const GameObject* other = collision.gameObject.Get();
  if (!other || !other->CompareTag(flow::tags::kCar)) return;
  SparksParticles(collision);
  // The comparison is strict, so exactly 50 m/s does not wreck. Soft contacts start the lockout
  // too, and a hard one within the next second is ignored.
  if (Magnitude(collision.relativeVelocity) > kWreckSpeed) AddRequiredComponents(collision);
  isTriggered = true;
  // After a swap this object is inactive and no coroutine is started; isTriggered then stays true
  // for the second the object has left.
  if (gameObject().activeInHierarchy()) StartCoroutine(Collided());
}

void DestructibleCarComponents::OnJointBreak(float) { componentStates = ComponentStates::ComponentAdded; }

Sequence DestructibleCarComponents::Collided() {
  co_await WaitForSeconds(kLockout);
  isTriggered = false;
}

void DestructibleCarComponents::AddRequiredComponents(const Collision& collision) {
  if (componentStates == ComponentStates::ComponentNotAdded) {
    InitDCCar(collision);
    gameObject().SetActive(false);
    // SetActive takes the car out of the scene at once; the object itself lives one second longer.
    Destroy(&gameObject(), 1);
    componentStates = ComponentStates::ComponentAdded;
    GameObject* wreck = AiCar.Get();
    const Vec3 at = wreck ? wreck->transform().position() : transform().position();
    // At most one of the two receives the report. ChaseWrecks needs the wreck object, so when the
    // template yields none the loss goes to the chase service instead.
    if (flow::ChaseWrecks* wrecks = flow::Access<flow::ChaseWrecks>::Get(); wrecks && wreck)
      wrecks->AiCarDestroyed(*wreck, 1, at);
    else if (flow::ChaseService* chase = flow::Access<flow::ChaseService>::Get())
      chase->AiCarDestroyed();
  } else {
    UnParentDestruableObjects();
  }
}

void DestructibleCarComponents::InitDCCar(const Collision& collision) {
  GameObject* wreck = Resources::Instantiate(destructableCar, transform().position(), transform().rotation());
  AiCar = wreck;
  if (!wreck) return;
  Rigidbody* own = gameObject().GetComponent<Rigidbody>();
  Rigidbody* body = wreck->GetComponent<Rigidbody>();
  // Velocities are handed over before the push below, which then adds to the motion instead of
  // being overwritten by it.
  if (own && body) {
    body->SetVelocity(own->velocity());
    body->SetAngularVelocity(own->angularVelocity());
  }
  // The wreck's driver is told to stop: it stands braked.
  if (wreck->GetComponent<CarController>() && !wreck->GetComponent<StandBraked>()) wreck->AddComponent<StandBraked>();
  if (GameObject* effect = Resources::Instantiate(VehicleHealth::kWreckEffect)) {
    effect->transform().SetParent(&wreck->transform(), false);
    effect->transform().SetLocalPosition(Vec3(0));
  }
  // Without contact points the push acts at the car's own position.
  const Vec3 point = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
  if (body) body->AddForceAtPosition(kWreckPush, point);
  collisionContactPoint = point;
}

// The pieces become scene roots and keep their world pose, so they stay put when they leave the
// car.
void DestructibleCarComponents::UnParentDestruableObjects() {
  for (const Ref<GameObject>& ref : destrubableObjects)
    if (GameObject* piece = ref.Get()) piece->transform().SetParent(nullptr, true);
}

// Hangs each piece on this car's rigid body by a freely spinning hinge with an upper limit of 50,
// which gives way at a force or torque of 100.
void DestructibleCarComponents::InitHingeJoints() {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  for (const Ref<GameObject>& ref : destrubableObjects) {
    GameObject* piece = ref.Get();
    if (!piece) continue;
    piece->AddComponent<BoxCollider>();
    auto* joint = piece->AddComponent<HingeJoint>();
    joint->SetConnectedBody(body);
    JointMotor motor;
    motor.freeSpin = true;
    joint->SetMotor(motor);
    joint->SetUseLimits(true);
    JointLimits limits;
    limits.max = 50;
    joint->SetLimits(limits);
    joint->SetBreakForce(100);
    joint->SetBreakTorque(100);
  }
}

// One particle system serves every contact: it is moved to the first contact point and replayed.
void DestructibleCarComponents::SparksParticles(const Collision& collision) {
  ParticleSystem* burst = sparks.Get();
  if (!burst || collision.contacts.empty()) return;
  const Vec3 point = collision.contacts.front().point;
  burst->transform().SetPositionAndRotation(point, LookRotation(Normalized(collision.relativeVelocity), Normalized(point)));
  burst->Play();
}

// Gives the wreck push to this object's own body, and does nothing without a contact point.
void DestructibleCarComponents::AddforceOnPoint(const Collision& collision) {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (!body || collision.contacts.empty()) return;
  body->AddForceAtPosition(kWreckPush, collision.contacts.front().point);
}

void StandBraked::FixedUpdate() {
  // The controller is looked up on every step, so a wreck that loses it is simply no longer held.
  if (auto* controller = gameObject().GetComponent<CarController>()) controller->Move(0, 0, -1, 1);
}
