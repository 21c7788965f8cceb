#pragma once
// What the world-object tests share: a stand-in for the player's car that a test moves by
// hand (a body tagged "Car" with a box collider, no gravity), and counters over the scene.
#include <string>

#include "flow/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameHarness.h"

namespace cc::test {

/// A harness with the game's content registered and no scene loaded: a test builds its own.
inline HarnessOptions BareWithContent() {
  HarnessOptions o;
  o.startScene = -1;
  return o;
}

/// A body tagged "Car" that the test places; it touches triggers like the player's car.
inline GameObject* MakeTestCar(const Vec3& at, const Vec3& size = {1.8f, 1.2f, 4.2f}) {
  GameObject* car = GameObject::Create("TestCar");
  car->tag = flow::tags::kCar;
  car->transform().SetPosition(at);
  car->AddComponent<BoxCollider>()->SetSize(size);
  auto* body = car->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(1200);
  return car;
}

/// Puts the car at `at` at rest and runs `frames` frames (enough for a physics step).
inline void PlaceCar(GameHarness& h, GameObject& car, const Vec3& at, int frames = 3) {
  car.transform().SetPosition(at);
  if (auto* body = car.GetComponent<Rigidbody>()) {
    body->SetPosition(at);
    body->SetVelocity({0, 0, 0});
  }
  h.Frames(frames);
}

/// Active objects named `name` in the scene.
inline int CountActive(const std::string& name) {
  int n = 0;
  for (GameObject* go : AllGameObjects())
    if (go->name == name && go->activeInHierarchy() && !go->IsDestroying()) ++n;
  return n;
}

}  // namespace cc::test
