/*
 * Holds three separate pieces: a spawner that sends a list of cars after the player, a simple car
 * that steers with its front wheels and drives with its rear ones, and a parked car that flashes
 * its light once the player's car hits it. The first two wait in coroutines for the player's
 * vehicle, which VehicleMenu publishes in newVehicle. Both car types copy wheel collider poses
 * onto visible wheels every frame.
 */
#include "chase/SimpleAICars.h"

#include <algorithm>

#include "chase/CarAIControl.h"
#include "flow/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "vehicle/VehicleMenu.h"

using namespace cc;

void PursuitLevel::Start() { StartCoroutine(InitAiCars()); }

// Waiting for the player's vehicle first means that each copy can be given its target as soon as
// it is made.
Sequence PursuitLevel::InitAiCars() {
  while (!VehicleMenu::newVehicle) co_await WaitEndOfFrame();
  playerCar = VehicleMenu::newVehicle.Get();
  for (const std::string& name : aiCars) {
    GameObject* copy = Resources::Instantiate(name);
    // A template that yields no copy is skipped, and the rest of the list still spawns.
    if (!copy) continue;
    copies.emplace_back(copy);
    if (auto* driver = copy->GetComponent<CarAIControl>())
      if (GameObject* player = playerCar.Get()) driver->SetTarget(&player->transform());
  }
}

void RearWheelDrive::Start() {
  for (WheelCollider* wheel : gameObject().GetComponentsInChildren<WheelCollider>()) {
    wheels.emplace_back(wheel);
    // The shape is parented without keeping its world pose, so it sits at the wheel; Update later
    // moves the wheel's first child.
    if (!wheelShape.empty())
      if (GameObject* shown = Resources::Instantiate(wheelShape)) shown->transform().SetParent(&wheel->transform(), false);
  }
  StartCoroutine(FindTarget());
}

Sequence RearWheelDrive::FindTarget() {
  co_await WaitEndOfFrame();
  // A target set beforehand is kept.
  if (!target)
    if (GameObject* car = VehicleMenu::newVehicle.Get()) target = &car->transform();
  // Raised even when no car was found; the car then drives straight on, as ChasePlayer returns 0
  // without a target.
  foundTarget = true;
}

// Returns the steering angle in degrees, limited to 30 either way. A target 10 degrees to the
// right gives 10, one 50 degrees to the left gives -30, and one straight ahead gives 0.
float RearWheelDrive::ChasePlayer() {
  Transform* aim = target.Get();
  if (!aim) return 0;
  targetDirection = aim->position() - transform().position();
  const float angle = std::min(AngleBetween(targetDirection, transform().forward()), 30.0f);
  // The side is the target's bearing: to the right of the car steers right.
  const float side = Dot(targetDirection, transform().right()) >= 0 ? 1.0f : -1.0f;
  const float value = angle * side;
  Log::Info("Value Of TempAngle : {}", value);
  return value;
}

void RearWheelDrive::Update() {
  if (!foundTarget && !isManualTarget) return;
  for (const Ref<WheelCollider>& ref : wheels) {
    WheelCollider* wheel = ref.Get();
    if (!wheel) continue;
    // The wheel's place along the car decides its job: ahead of the origin it steers, behind it
    // drives, and exactly at zero it does neither.
    const float z = wheel->transform().localPosition().z;
    if (z > 0) wheel->steerAngle = ChasePlayer();
    else if (z < 0) wheel->motorTorque = maxTorque;
    if (!wheelShape.empty() && wheel->transform().childCount() > 0) {
      Vec3 position;
      Quat rotation;
      // The collider's own transform does not show suspension travel, steering or spin, so the
      // simulated pose is copied to the shape.
      wheel->GetWorldPose(position, rotation);
      wheel->transform().GetChild(0)->SetPositionAndRotation(position, rotation);
    }
  }
}

void IdleCar::Awake() {
  collided = false;
  audioSource = gameObject().GetComponent<AudioSource>();
}

void IdleCar::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject.Get();
  // The part that hit may be a child, so the tag is read from its root. Once set, the flag stays
  // up and the light keeps flashing.
  if (other && other->transform().root()->gameObject().CompareTag(flow::tags::kCar)) collided = true;
}

void IdleCar::PlayAudio() {
  if (AudioSource* source = audioSource.Get(); source && alarmClip) source->PlayOneShot(alarmClip);
}

void IdleCar::Update() {
  if (collided)
    if (MeshRenderer* light = brakeLight.Get()) {
      // Brightness rises from 0 to 1 and falls back once a second: 0.5 at 0.25 s, 1 at 0.5 s and 0
      // again at 1 s.
      const float b = PingPong(2 * static_cast<float>(Time::time()), 1);
      if (Material* m = light->material())
        m->SetColor("_EmissionColor", Color(1 * b, 0, 0, 1 * b));
    }
  for (size_t i = 0; i < wheels.size(); ++i) {
    // The two lists are paired by index, so wheelCollider needs at least as many entries as
    // wheels.
    WheelCollider* collider = wheelCollider[i].Get();
    Transform* wheel = wheels[i].Get();
    if (!collider || !wheel) continue;
    Vec3 position;
    Quat rotation;
    collider->GetWorldPose(position, rotation);
    wheel->SetPositionAndRotation(position, rotation);
  }
}
