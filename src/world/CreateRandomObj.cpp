#include "world/CreateRandomObj.h"

#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace cc;

void CreateRandomObj::Awake() {
  OnMessage("InstantiateObj", [this](const MessageArg&) { InstantiateObj(); });
}

void CreateRandomObj::Start() {
  if (maxCopies > 0) {
    // Built while the scene loads, parked out of sight and inactive until their first drop.
    copies.reserve(static_cast<size_t>(maxCopies));
    for (int i = 0; i < maxCopies; ++i)
      if (GameObject* copy = MakeCopy(pos_[0])) copies.emplace_back(copy);
    // Each copy enters the physics world once now, so the world builds its shape and makes
    // room for it while the scene loads rather than on the copy's first drop.
    for (Ref<GameObject>& copy : copies) copy->SetActive(true);
    Physics::CheckSphere(pos_[0], 0.01f);
    for (Ref<GameObject>& copy : copies) copy->SetActive(false);
  }
  InvokeRepeating("InstantiateObj", 1, delay_);
}

GameObject* CreateRandomObj::MakeCopy(const Vec3& at) {
  GameObject* original = Obj_.Get();
  if (!original) return nullptr;
  GameObject* copy = Instantiate(original, at, transform().rotation());
  if (copy) copy->SetActive(false);
  return copy;
}

void CreateRandomObj::InstantiateObj() {
  if (!Obj_) return;
  const float x = Random::Range(pos_[0].x, pos_[1].x);
  const float y = Random::Range(pos_[0].y, pos_[1].y);
  const float z = Random::Range(pos_[0].z, pos_[1].z);
  const Vec3 at{x, y, z};
  if (copies.empty()) {
    if (GameObject* copy = MakeCopy(at)) copy->SetActive(true);
    return;
  }
  Ref<GameObject>& slot = copies[nextCopy];
  nextCopy = (nextCopy + 1) % copies.size();
  // A copy something else destroyed is made again in its place.
  GameObject* copy = slot.Get();
  if (!copy || copy->IsDestroying()) {
    copy = MakeCopy(at);
    if (!copy) return;
    slot = copy;
  }
  // Out of the world and back in: it drops from rest at the new point like a fresh copy.
  copy->SetActive(false);
  copy->transform().SetPositionAndRotation(at, transform().rotation());
  if (auto* body = copy->GetComponent<Rigidbody>()) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  }
  copy->SetActive(true);
}
