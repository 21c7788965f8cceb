/*
 * Update picks the target, then LateUpdate moves the arrow to the car and turns it from that new
 * place.
 */
#include "flow/DirectionalArrowScript.h"

#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace cc;

void DirectionalArrowScript::Start() {
  Scene* scene = SceneManager::GetActiveScene();
  const int index = scene ? scene->buildIndex() : -1;
  if (index == flow::kFreeMode || index == flow::kWelcomeLevel || index == flow::kPoliceChase) gameObject().SetActive(false);
}

void DirectionalArrowScript::Update() {
  // With nothing tagged, the previous target stays.
  if (GameObject* due = GameObject::FindWithTag(flow::tags::kPickUp)) Target = &due->transform();
}

void DirectionalArrowScript::LateUpdate() {
  if (!car)
    if (GameObject* go = GameObject::FindWithTag(flow::tags::kCar)) car = &go->transform();
  if (Transform* c = car.Get()) transform().SetPosition(c->position() + carOffset);
  Transform* target = Target.Get();
  if (!target) return;
  const Vec3 to = target->position() - transform().position();
  // A near-zero direction gives no heading to look along.
  if (SqrMagnitude(to) < 1e-6f) return;
  // At 60 frames per second the factor is 6/60, a tenth of the remaining turn per frame.
  transform().SetRotation(Slerp(transform().rotation(), LookRotation(to), Time::deltaTime() * damping));
}
